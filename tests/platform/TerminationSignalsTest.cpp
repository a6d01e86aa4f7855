// SIGTERM, SIGHUP and SIGINT end the program with status 0: with only the main window waiting, as a
// termination request that lets the program block return; with a dialog waiting, at once, so that
// the code behind the dialog never runs on with an answer no one gave. Each case runs in a process
// of its own.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>

#include "platform/ui/Application.h"
#include "platform/ui/TerminationSignals.h"
#include "support/QtApp.h"

namespace {

class TerminationSignalsDeathTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The application as the program starts it, ended by the signals.
void startEndingOnSignals()
{
    testsupport::ensureQtApp();
    ui::resetApplication();
    ui::endOnTerminationSignals();
}

TEST_P(TerminationSignalsDeathTest, MainWindowWaitingEndsAsATerminationRequest)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            startEndingOnSignals();
            QWidget window;
            QTimer::singleShot(0, [signal] { std::raise(signal); });
            ui::application().Run(&window);
            // The message loop returned: the program block goes on to destroy its modules.
            std::_Exit(ui::application().Terminated() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_P(TerminationSignalsDeathTest, DialogWaitingEndsTheProgramBeforeItsAnswerIsUsed)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            startEndingOnSignals();
            QWidget window;
            QTimer::singleShot(0, [&window, signal] {
                QMessageBox box(QMessageBox::Question, "Atenção", "Deseja cancelar as alterações?",
                                QMessageBox::Yes | QMessageBox::No, &window);
                QTimer::singleShot(0, [signal] { std::raise(signal); });
                box.exec();
                std::_Exit(3);  // the answer would be taken for the user's
            });
            ui::application().Run(&window);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsDeathTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
