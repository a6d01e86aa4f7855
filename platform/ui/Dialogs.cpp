/*
 * Implements the Dialogs seam on Qt and decides which implementation is in force. dialogs()
 * prefers what setDialogs installed, then what setDefaultDialogs set, and falls back to a single
 * QtDialogs built on first use. QtDialogs converts the platform's Icon and Button values to
 * QMessageBox ones and back, parents each box to dialogOwner(), and keeps cursors on
 * QApplication's override-cursor stack.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QWidget>

#include "platform/ui/Application.h"
#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/PreviewHook.h"

namespace ui {

namespace {

QMessageBox::Icon qtIcon(Icon i)
{
    switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    // Icon::None, and any value not listed, gives a box without an icon.
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton qtButton(Button b)
{
    switch (b) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
    case Button::Abort: return QMessageBox::Abort;
    case Button::Retry: return QMessageBox::Retry;
    case Button::Ignore: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

// Takes an int because QMessageBox::exec returns the clicked standard button as an int; any code
// not mapped here becomes Button::None.
Button fromQt(int b)
{
    switch (b) {
    case QMessageBox::Ok: return Button::Ok;
    case QMessageBox::Cancel: return Button::Cancel;
    case QMessageBox::Yes: return Button::Yes;
    case QMessageBox::No: return Button::No;
    case QMessageBox::Abort: return Button::Abort;
    case QMessageBox::Retry: return Button::Retry;
    case QMessageBox::Ignore: return Button::Ignore;
    default: return Button::None;
    }
}

QWidget* owner()
{
    return dialogOwner();
}

class QtDialogs : public Dialogs {
public:
    Button message(const MessageRequest& r) override
    {
        QMessageBox box(qtIcon(r.icon), dialogText(r.caption.empty() ? application().Title : r.caption),
                        dialogText(r.text), QMessageBox::NoButton, owner());
        for (Button b : r.buttons) box.addButton(qtButton(b));
        // With no default given, the first listed button is the default: buttons {Yes, No} with
        // None makes Yes the default. An empty list keeps None, so no default is set.
        Button def = r.defaultButton == Button::None && !r.buttons.empty() ? r.buttons.front() : r.defaultButton;
        if (def != Button::None) box.setDefaultButton(qtButton(def));
        return fromQt(box.exec());
    }

    Button choice(const ChoiceRequest& r) override
    {
        ChoiceDialog dialog(r, owner());
        dialog.exec();
        return dialog.answer();
    }

    int showModal(QWidget& form) override
    {
        // A QDialog runs its own exec and returns its result. Any other widget is shown
        // application-modal and events are processed until it is hidden; the result is then always
        // 0.
        if (auto* d = qobject_cast<QDialog*>(&form)) return d->exec();
        form.setWindowModality(Qt::ApplicationModal);
        form.show();
        QEventLoop loop;
        QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
        while (form.isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
        return 0;
    }

    void preview(const report::Document& document) override
    {
        // When no hook has been set, a preview does nothing.
        if (previewHook()) previewHook()(document);
    }

    void pushCursor(Cursor c) override
    {
        // SqlWait shows the same wait cursor as Wait; Default and any other value show the arrow.
        Qt::CursorShape shape = c == Cursor::Wait || c == Cursor::SqlWait ? Qt::WaitCursor
                                : c == Cursor::Hand                     ? Qt::PointingHandCursor
                                                                        : Qt::ArrowCursor;
        QApplication::setOverrideCursor(QCursor(shape));
    }

    void popCursor() override { QApplication::restoreOverrideCursor(); }

    void setCursor(Cursor c) override
    {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        if (c != Cursor::Default) pushCursor(c);
    }
};

Dialogs*& installed()
{
    // Null means nothing is installed, so dialogs() falls through to the default.
    static Dialogs* d = nullptr;
    return d;
}

Dialogs*& defaultOverride();

}  // namespace

std::function<void(const report::Document&)>& previewHook()
{
    static std::function<void(const report::Document&)> hook;
    return hook;
}

namespace {
Dialogs*& defaultOverride()
{
    static Dialogs* d = nullptr;
    return d;
}
}  // namespace

QWidget* dialogOwner()
{
    // The active modal window comes first, so a message raised from a modal form stays above it.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    return application().MainForm();
}

Dialogs& qtDialogs()
{
    static QtDialogs qt;
    return qt;
}

Dialogs& dialogs()
{
    // An installed implementation takes precedence over the replaced default, and that default
    // over the Qt one.
    if (installed()) return *installed();
    return defaultOverride() ? *defaultOverride() : qtDialogs();
}

void setDefaultDialogs(Dialogs* d)
{
    defaultOverride() = d;
}

void setDialogs(Dialogs* d)
{
    installed() = d;
}

Dialogs* installedDialogs()
{
    return installed();
}

Button showMessage(const std::string& text, const std::string& caption, Icon icon, std::vector<Button> buttons,
                   Button defaultButton)
{
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    r.buttons = std::move(buttons);
    r.defaultButton = defaultButton;
    return dialogs().message(r);
}

}  // namespace ui
