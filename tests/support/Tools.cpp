/*
 * Runs external programs for tests. It first checks that each one is on the PATH, so a missing
 * program fails with a hint of the package that brings it instead of a failed start.
 */
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <map>

namespace testsupport {

std::string missingTool(const QString& program)
{
    if (!QStandardPaths::findExecutable(program).isEmpty()) return {};
    // Only these programs get a package hint; any other missing program is only named.
    static const std::map<QString, const char*> packages = {
        {"Xvfb", "xvfb"}, {"xdotool", "xdotool"}, {"pdftotext", "poppler-utils"}, {"gfix", "firebird3.0-utils"}};
    const auto p = packages.find(program);
    return program.toStdString() + " not found on the PATH" +
           (p == packages.end() ? std::string() : std::string(" (package ") + p->second + ")");
}

ToolRun runTool(const QString& program, const QStringList& args, int limitMs)
{
    ToolRun run;
    if (const std::string missing = missingTool(program); !missing.empty()) {
        // ADD_FAILURE lets the test go on; the run returned has ok false and empty output.
        ADD_FAILURE() << missing;
        return run;
    }
    QProcess p;
    p.start(program, args);
    const bool ended = p.waitForFinished(limitMs);
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    // A timeout leaves ended false, so ok is false whatever the exit status reads.
    run.ok = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    EXPECT_TRUE(run.ok) << program.toStdString() << " " << args.join(' ').toStdString()
                        << (ended ? "" : ": did not end in time") << ": " << run.err.toStdString();
    return run;
}

}  // namespace testsupport
