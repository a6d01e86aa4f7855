#include "support/QtApp.h"

#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDialogs.h"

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
    // A test never shows a real dialog: one it did not script fails at once.
    static ui::ScriptedDialogs* refuseAll = [] {
        ui::Dialogs* installed = ui::installedDialogs();
        auto* d = new ui::ScriptedDialogs;  // never destroyed: it stays the default
        ui::setDialogs(installed);
        ui::setDefaultDialogs(d);
        return d;
    }();
    (void)refuseAll;
}

}  // namespace testsupport
