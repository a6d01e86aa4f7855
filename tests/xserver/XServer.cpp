/*
 * Starts one Xvfb per process and sends real pointer and key input to it through xdotool. launch
 * forks the server with -displayfd, so that it writes its display number into a pipe once it
 * accepts connections; the parent reads that number and sets DISPLAY and QT_QPA_PLATFORM, so the
 * application object made afterwards connects to it. startXServer keeps the outcome in a
 * function-local static, so the tool checks and launch run only on the first call. clickAt goes
 * through moveTo and moveToScreen, and every input helper ends in an xdotool run.
 */
#include "XServer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <string>

#include "support/Tools.h"

namespace xtest {

namespace {

// Generous: a loaded machine starts a server in well under this.
constexpr int kStartLimitMs = 60000;
// Bounds each xdotool run, including the focus query, so that a hung tool cannot stall a step
// forever.
constexpr int kToolLimitMs = 60000;

QString launch()
{
    // fds[1] is the write end, handed to Xvfb by its number; fds[0] stays with the test process
    // for reading.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    // Taken before fork so that the child can tell whether this process already ended before the
    // death signal was set up.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        // The server goes with the test process, however that ends (even before this line).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that ended before prctl never delivers the signal, and getppid then differs, so
        // the child quits instead of leaving a server behind.
        if (getppid() != parent) _exit(0);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails, for example when Xvfb cannot be run.
        _exit(127);
    }
    // With the parent's write end closed, read returns 0 once the child's copy goes too, so a
    // server that dies unannounced ends the loop below.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads until a newline arrives; each poll waits up to kStartLimitMs, and a timeout or error
    // leaves the text as read so far.
    while (number.find('\n') == std::string::npos && poll(&p, 1, kStartLimitMs) > 0) {
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        // End of file or a read error: the server ended or never started.
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    // Covers a timeout, an early end of file and an exec failure alike.
    if (number.empty()) return "Xvfb did not start";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return {};
}

}  // namespace

QString startXServer()
{
    // The lambda runs once; every later call returns the same text, a failure included.
    static const QString outcome = [] {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (const std::string missing = testsupport::missingTool(tool); !missing.empty())
                return QString::fromStdString(missing);
        return launch();
    }();
    return outcome;
}

void xdotool(const QStringList& args)
{
    testsupport::runTool("xdotool", args, kToolLimitMs);
}

bool holdsInputFocus(QWidget* window)
{
    if (!window || !window->isVisible()) return false;
    QProcess tool;
    tool.start("xdotool", {"getwindowfocus", "-f"});
    // A tool that does not finish counts as not holding the focus, so a step's ready check simply
    // retries.
    if (!tool.waitForFinished(kToolLimitMs)) return false;
    // xdotool prints the focused window's id in decimal, which is compared with the widget's
    // native window id.
    return tool.readAllStandardOutput().trimmed().toULong() == window->winId();
}

void moveTo(QWidget* widget, QPoint at)
{
    // Widget coordinates become screen coordinates; with no window manager they equal the root
    // window's.
    moveToScreen(widget->mapToGlobal(at));
}

void moveToScreen(QPoint at)
{
    // --sync waits until the pointer has actually reached the point.
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
}

void clickAt(QWidget* widget, QPoint at)
{
    moveTo(widget, at);
    // Clicks wherever the pointer is, which is why the move comes first.
    xdotool({"click", "1"});
}

void keys(const QStringList& names)
{
    // 50 ms between keys gives the application time to handle each one.
    xdotool(QStringList{"key", "--delay", "50"} + names);
}

}  // namespace xtest
