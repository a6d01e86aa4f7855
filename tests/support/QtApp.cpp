#include "support/QtApp.h"

#include <cstdlib>

#include "platform/ui/Application.h"

namespace testsupport {

void ensureQtApp()
{
    static ui::QtApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "prevtest";
        static char* argv[] = {name, nullptr};
        return new ui::QtApplication(argc, argv);
    }();
    (void)app;
}

}  // namespace testsupport
