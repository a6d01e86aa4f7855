#pragma once
// Works the modal windows that a user action opens, as a user would: each step waits for the active
// modal window it expects and acts on it. A modal window that no step expects is recorded and
// rejected, so that a test never waits for a user. A step's window that does not come within the time
// limit, or a window that stays open after its step acted on it (a button not found, say), fails the
// test, and the modal windows still open are then closed, so that the test goes on.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QFileDialog;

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

    static constexpr std::chrono::milliseconds DefaultTimeLimit{30000};
    // The clock the time limit is measured on (a steady clock unless set).
    using Clock = std::function<std::chrono::milliseconds()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Runs the action (a click of the user) while the steps work the windows it opens. The steps
    // act from the event loop of each modal window, so an action of a step may open another one.
    void run(const std::function<void()>& action);

    // Names of the steps that found no window, and descriptions of the windows no step expected.
    std::vector<std::string> pending() const;
    const std::vector<std::string>& unexpected() const { return unexpected_; }

private:
    void turn();
    // Fails the test when nothing has come within the limit while something is awaited.
    void checkTimeLimit(QWidget* open);

    std::deque<Step> steps_;
    std::vector<std::string> unexpected_;
    QPointer<QWidget> handled_;  // a window goes once to the steps
    std::string handledBy_;      // the step that acted on it
    bool running_ = false;
    bool timedOut_ = false;  // from then on every modal window is closed
    Clock clock_;
    std::chrono::milliseconds lastWindowAt_{0};
    QObject alive_;  // the turns still queued go with the object
};

// The button of a window whose text is `text` (mnemonic marks included); fails the test when missing.
QAbstractButton* buttonWithText(QWidget& window, const QString& text);
// Clicks it with the mouse.
void clickButton(QWidget& window, const QString& text);
// The texts of a window's buttons, in their order in the widget tree.
std::vector<std::string> buttonTexts(QWidget& window);
// The steps of saving a previewed report: "Salvar..." in the preview; in the save dialog, which `seen`
// reads first, the file `fileName` saved into `folder` (an empty folder cancels the dialog); "Fechar".
void saveFromPreview(ModalSteps& steps, const QString& folder, const QString& fileName,
                     const std::function<void(QFileDialog&)>& seen);
// Saves a picture of the window in the artifacts folder.
void saveScreenshot(QWidget& window, const std::string& name);

}  // namespace testsupport
