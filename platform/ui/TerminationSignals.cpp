#include "platform/ui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <csignal>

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

// Closes the modal windows, a dialog as its Escape would (a form discards what was not saved).
void closeModalWindows()
{
    QList<QPointer<QWidget>> modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal()) modal.append(w);
    for (const QPointer<QWidget>& w : modal) {
        if (!w || !w->isVisible()) continue;
        if (auto* dialog = qobject_cast<QDialog*>(w.data()))
            dialog->reject();
        else
            w->close();
        if (w && w->isVisible()) w->hide();
    }
}

void endProgram()
{
    application().Terminate();
    closeModalWindows();
    // Ends every message loop, the nested ones of dialogs included; one that starts later (a start-up
    // step's message box) returns at once.
    QCoreApplication::exit(0);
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
