#include "app/program/ProgramStart.h"

#include <QLocale>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ConfigPaths.h"
#include "app/Programa.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/ui/Translations.h"
#include "statements/Statements.h"

namespace fs = std::filesystem;

namespace {
// The program file as started: a link to the executable in another folder makes that folder the
// program's folder.
std::string programFile(const char* argv0)
{
    std::string started = argv0 ? argv0 : "";
    if (started.find('/') != std::string::npos) return fs::absolute(started).lexically_normal().string();
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}
}  // namespace

int StartProgram(int argc, char** argv)
{
    // The command line as given, before Qt takes its own options out of it.
    const std::vector<std::string> params(argv, argv + argc);
    SetModulePaths(programFile(argc > 0 ? argv[0] : nullptr));
    ui::QtApplication qtApp(argc, argv);
    ui::endOnTerminationSignals();
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Qt's own dialogs in Portuguese, writing dates, numbers and sizes as in Brazil; the program's amounts
    // keep their own regional settings.
    const ui::QtTranslations qtTexts(brazil);
    report::installPreview();
    RegisterStatements();
    const int exitCode = ProgramBlock(params);
    ClearModulePaths();
    return exitCode;
}
