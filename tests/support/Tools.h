#pragma once
// The programs outside the project that tests run: a test that needs one it cannot find fails, naming it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

namespace testsupport {

// Empty when the program is on the PATH; else what is missing, with the package that brings it.
std::string missingTool(const QString& program);

struct ToolRun {
    bool ok = false;  // found, ended within the limit, exit code 0
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end; a program missing, not ending within limitMs or ending with an error fails
// the test, naming it.
ToolRun runTool(const QString& program, const QStringList& args, int limitMs = 60000);

}  // namespace testsupport
