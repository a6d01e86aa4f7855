#pragma once
// Works the modal windows that a user action opens, as a user would: each step waits for the active
// modal window it expects and acts on it. A modal window that no step expects is recorded and
// rejected, so that a test never waits for a user.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace testsupport {

class ModalSteps {
public:
    struct Step {
        std::string name;
        std::function<bool(QWidget&)> expects;
        std::function<void(QWidget&)> act;
    };

    // A step for the first active modal window of class W.
    template <class W>
    void on(std::string name, std::function<void(W&)> act)
    {
        steps_.push_back(Step{std::move(name), [](QWidget& w) { return dynamic_cast<W*>(&w) != nullptr; },
                              [act = std::move(act)](QWidget& w) { act(dynamic_cast<W&>(w)); }});
    }

    // Runs the action (a click of the user) while the steps work the windows it opens. The steps
    // act from the event loop of each modal window, so an action of a step may open another one.
    void run(const std::function<void()>& action);

    // Names of the steps that found no window, and descriptions of the windows no step expected.
    std::vector<std::string> pending() const;
    const std::vector<std::string>& unexpected() const { return unexpected_; }

private:
    void turn();

    std::deque<Step> steps_;
    std::vector<std::string> unexpected_;
    QPointer<QWidget> handled_;  // a window goes once to the steps
    bool running_ = false;
};

// The button of a window whose text is `text` (mnemonic marks included); fails the test when missing.
QAbstractButton* buttonWithText(QWidget& window, const QString& text);
// Clicks it with the mouse.
void clickButton(QWidget& window, const QString& text);
// The texts of a window's buttons, in their order in the widget tree.
std::vector<std::string> buttonTexts(QWidget& window);
// Saves a picture of the window in the artifacts folder.
void saveScreenshot(QWidget& window, const std::string& name);

}  // namespace testsupport
