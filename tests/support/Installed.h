#pragma once
// A test fixture on the program's installation of 2018 with the databases of the default fixtures and
// dialogs answered by script.
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace testsupport {

template <class Base>
class Installed : public Base {
protected:
    void SetUp() override
    {
        ensureQtApp();
        inst.createDatabases();
    }
    testdb::Installation inst{"2018"};
    ui::ScriptedDialogs dialogs;
};

}  // namespace testsupport
