/*
 * Each request is first recorded in shown_, then takes the oldest queued answer; if that answer's
 * kind does not match the request, UnexpectedDialog is thrown. Cursors are kept as a stack, plus a
 * history of every cursor other than the default that was pushed.
 */
#include "platform/ui/ScriptedDialogs.h"

#include <QWidget>

namespace ui {

namespace {
std::string describe(const std::string& kind, const std::string& text)
{
    return "unexpected " + kind + ": \"" + text + "\"";
}
}  // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(installedDialogs())
{
    setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogs(previous_);
}

ScriptedDialogs::Answer ScriptedDialogs::next(const std::string& what)
{
    // An empty queue means more dialogs appeared than the test scripted; what names the dialog in
    // the error.
    if (answers_.empty()) throw UnexpectedDialog(what);
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

Button ScriptedDialogs::message(const MessageRequest& r)
{
    RecordedDialog d{RecordedDialog::Message, r.text, r.caption, r.icon, r.buttons, r.defaultButton, {}, 0, {}};
    shown_.push_back(d);
    Answer a = next(describe("message", r.text));
    // A message answer carries only a button, so a queued modal or preview callback means the
    // script's order differs from the dialogs shown.
    if (a.modal || a.preview) throw UnexpectedDialog(describe("message (a form was expected)", r.text));
    return a.button;
}

Button ScriptedDialogs::choice(const ChoiceRequest& r)
{
    RecordedDialog d{RecordedDialog::Choice, r.text, r.caption, r.icon, {}, r.defaultButton, r.buttons, r.width, {}};
    // buttons lists each choice button's result, as message dialogs list theirs.
    for (const auto& b : r.buttons) d.buttons.push_back(b.result);
    shown_.push_back(d);
    Answer a = next(describe("choice", r.text));
    if (a.modal || a.preview) throw UnexpectedDialog(describe("choice (a form was expected)", r.text));
    return a.button;
}

int ScriptedDialogs::showModal(QWidget& form)
{
    RecordedDialog d{RecordedDialog::Modal, {}, form.windowTitle().toStdString(), Icon::None, {}, Button::None, {},
                     0, form.objectName().toStdString()};
    shown_.push_back(d);
    Answer a = next(describe("modal form", d.formName));
    if (!a.modal) throw UnexpectedDialog(describe("modal form (an answer button was queued)", d.formName));
    return a.modal(form);
}

void ScriptedDialogs::preview(const report::Document& document)
{
    shown_.push_back(RecordedDialog{RecordedDialog::Preview, {}, {}, Icon::None, {}, Button::None, {}, 0, {}});
    Answer a = next("unexpected report preview");
    if (!a.preview) throw UnexpectedDialog("unexpected report preview (another dialog was queued)");
    a.preview(document);
}

void ScriptedDialogs::pushCursor(Cursor c)
{
    cursors_.push_back(c);
    history_.push_back(c);
}

void ScriptedDialogs::popCursor()
{
    if (!cursors_.empty()) cursors_.pop_back();
}

void ScriptedDialogs::setCursor(Cursor c)
{
    // Setting a cursor drops the whole stack; the default cursor leaves the stack empty and is
    // kept out of the history.
    cursors_.clear();
    if (c != Cursor::Default) pushCursor(c);
}

}  // namespace ui
