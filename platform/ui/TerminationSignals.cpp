#include "platform/ui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/db/Connection.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler only writes to a pipe; the message loop reads it and ends the program.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void endProgram()
{
    // Only the main window's message loop runs: nothing is under way.
    const bool waitingForUser =
        QApplication::activeModalWidget() == nullptr && QThread::currentThread()->loopLevel() == 1;
    if (waitingForUser) {
        application().Terminate();
        QCoreApplication::exit(0);
        return;
    }
    // A dialog's answer would otherwise be taken for the user's and the work behind it go on.
    db::shutdownClient();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

void endOnTerminationSignals()
{
    if (signalPipe[0] >= 0) return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        endProgram();
    });

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    for (int s : kSignals) sigaction(s, &action, nullptr);
    // The client library, once in use, runs this handler as well as its own; its own shutdown is refused.
    db::keepConnectionsOnSignals();
}

}  // namespace ui
