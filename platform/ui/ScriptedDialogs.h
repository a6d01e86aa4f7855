#pragma once
// Dialogs for tests: each dialog is recorded and answered from a queue; a dialog that
// the test did not script is an error.
#include <deque>
#include <functional>
#include <stdexcept>

#include "platform/ui/Dialogs.h"

namespace ui {

struct RecordedDialog {
    enum Kind { Message, Choice, Modal, Preview } kind;
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
    std::vector<Button> buttons;
    Button defaultButton = Button::None;
    std::vector<ChoiceButton> choiceButtons;  // choice dialogs
    int width = 0;
    std::string formName;                     // modal forms: the widget's object name
};

class UnexpectedDialog : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ScriptedDialogs : public Dialogs {
public:
    // Installs itself; the dialogs installed before are back when it is destroyed.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue answers in the order the dialogs will appear.
    void answer(Button b) { answers_.push_back(Answer{b, {}, {}}); }
    // A modal form: the callback may work on the form; its result is the modal result.
    void answerModal(std::function<int(QWidget&)> f) { answers_.push_back(Answer{Button::None, std::move(f), {}}); }
    void answerPreview(std::function<void(const report::Document&)> f = {})
    {
        answers_.push_back(Answer{Button::None, {}, f ? std::move(f) : [](const report::Document&) {}});
    }

    const std::vector<RecordedDialog>& shown() const { return shown_; }
    size_t pendingAnswers() const { return answers_.size(); }
    const std::vector<Cursor>& cursorStack() const { return cursors_; }
    // Every cursor other than the default ever pushed or set, in order.
    const std::vector<Cursor>& cursorHistory() const { return history_; }

    Button message(const MessageRequest& request) override;
    Button choice(const ChoiceRequest& request) override;
    int showModal(QWidget& form) override;
    void preview(const report::Document& document) override;
    void pushCursor(Cursor cursor) override;
    void popCursor() override;
    void setCursor(Cursor cursor) override;

private:
    struct Answer {
        Button button;
        std::function<int(QWidget&)> modal;
        std::function<void(const report::Document&)> preview;
    };
    Answer next(const std::string& what);

    std::deque<Answer> answers_;
    std::vector<RecordedDialog> shown_;
    std::vector<Cursor> cursors_, history_;
    Dialogs* previous_ = nullptr;
};

}  // namespace ui
