#pragma once
// Starts the program through its program block inside the test process.
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/Programa.h"
#include "platform/ui/Application.h"
#include "statements/Statements.h"

namespace testprog {

struct Start {
    int exitCode = 0;
    bool loopRan = false;  // the message loop turned with the main window shown
};

// Runs the program block with the given parameters after the program file. `whileRunning` runs at the
// first turn of the message loop; the program is then asked to terminate.
inline Start runProgram(const std::vector<std::string>& args, const std::function<void()>& whileRunning = {})
{
    Start start;
    QTimer turn;
    turn.setSingleShot(true);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        start.loopRan = true;
        if (whileRunning) whileRunning();
        ui::application().Terminate();
    });
    turn.start(0);
    RegisterStatements();
    std::vector<std::string> params{"prevcontas"};
    params.insert(params.end(), args.begin(), args.end());
    start.exitCode = ProgramBlock(params);
    turn.stop();
    return start;
}

// The launcher's access code, an unused parameter and the user JOAO DA SILVA.
inline const std::vector<std::string> kLauncher = {"zv", "x", "JOAO", "DA", "SILVA"};

}  // namespace testprog
