/*
 * Tests for the application object that the program's windows run under. SetUp makes sure a Qt
 * application exists and resets the application object before each test. Errors thrown from a
 * button's click handler, or from a creation run through RunCreation, are passed to the installed
 * OnException. Without a handler, HandleException shows the error text in a scripted dialog.
 * Terminate ends Run either at once or from inside the loop.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/QtApp.h"

namespace {

// A click as the user makes it: through the application's event delivery.
void click(QWidget& w)
{
    // Centre of the widget in its own coordinates; mapToGlobal gives the matching screen position
    // for the event.
    QPointF at(w.width() / 2.0, w.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers each event at once, so the click has been handled by the time click
    // returns.
    QCoreApplication::sendEvent(&w, &press);
    QCoreApplication::sendEvent(&w, &release);
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        // Without the reset, a handler, title or termination left by an earlier test would carry
        // into this one.
        ui::resetApplication();
    }
};

TEST_F(UiTest, ErrorsEscapingEventHandlersReachTheInstalledHandler)
{
    std::vector<std::string> seen;
    ui::application().OnException = [&](const std::exception& e) { seen.push_back(e.what()); };
    QPushButton button("x");
    button.resize(80, 30);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // The first click records its text. EAbort from the second click never reaches
        // OnException, so seen holds one entry while clicks reaches 2.
        if (++clicks == 1) throw EDatabaseError("Key violation");
        throw EAbort();  // dropped
    });
    click(button);
    click(button);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Key violation"}));
}

TEST_F(UiTest, CreationHandlersRunInsideTheCatch)
{
    std::string seen;
    ui::application().OnException = [&](const std::exception& e) { seen = e.what(); };
    bool after = false;
    // RunCreation returns false when the creation throws, and true when it completes, as the last
    // line checks.
    EXPECT_FALSE(ui::application().RunCreation([&] {
        throw EConvertError("'x' is not a valid integer value");
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(seen, "'x' is not a valid integer value");
    EXPECT_TRUE(ui::application().RunCreation([] {}));
}

TEST_F(UiTest, WithoutHandlerTheErrorTextIsShown)
{
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Button::Ok);
    ui::application().Title = "Prestação de Contas";
    // The scripted Ok answer lets the error box return.
    ui::application().HandleException(Exception("boom"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "boom");
    EXPECT_EQ(dialogs.shown()[0].caption, "Prestação de Contas");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Error);
}

TEST_F(UiTest, TerminationEndsTheLoopWhenItNextRuns)
{
    QWidget form;
    ui::application().Terminate();
    EXPECT_EQ(ui::application().Run(&form), 0);  // returns at once

    // Reset clears the earlier Terminate, so this Run enters the loop and is ended from inside it
    // by the timer.
    ui::resetApplication();
    QTimer::singleShot(0, [] { ui::application().Terminate(); });
    EXPECT_EQ(ui::application().Run(&form), 0);  // the loop ran and ended
    EXPECT_TRUE(ui::application().Terminated());
}

TEST_F(UiTest, ScriptedDialogsRecordAndRefuseTheUnexpected)
{
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Button::No);
    EXPECT_EQ(ui::showMessage("Deseja?", "Atenção", ui::Icon::Question, {ui::Button::Yes, ui::Button::No},
                              ui::Button::No),
              ui::Button::No);
    // The only scripted answer went to the first message, so this one is refused. Both messages
    // are still recorded, hence a size of 2.
    EXPECT_THROW(ui::showMessage("again", "Atenção", ui::Icon::Warning), ui::UnexpectedDialog);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].defaultButton, ui::Button::No);
    {
        // The cursor is pushed for the scope's lifetime and popped when it ends.
        ui::CursorScope wait(ui::Cursor::SqlWait);
        EXPECT_EQ(dialogs.cursorStack(), std::vector<ui::Cursor>{ui::Cursor::SqlWait});
    }
    EXPECT_TRUE(dialogs.cursorStack().empty());
}

TEST_F(UiTest, ComponentsAreFoundByNameWithoutRegardToCase)
{
    ui::Component dm("DM");
    EXPECT_EQ(ui::application().FindComponent("dm"), &dm);
    EXPECT_EQ(ui::application().FindComponent("dmPrev"), nullptr);
}

}  // namespace
