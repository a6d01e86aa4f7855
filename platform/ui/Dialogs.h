#pragma once
// The one seam through which every message box, question, choice dialog, modal form, report
// preview and cursor change goes. The Qt implementation shows real dialogs; the scripted one
// answers from a queue in tests.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace report {
class Document;
}

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };
// Buttons and the modal results they give.
enum class Button { None, Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct MessageRequest {
    std::string text;     // "\r" is a line break
    std::string caption;  // empty: the application's title
    Icon icon = Icon::None;
    std::vector<Button> buttons{Button::Ok};
    Button defaultButton = Button::None;  // None: the first button
};

// A push button of the choice dialog, as adjusted after its creation.
struct ChoiceButton {
    Button result = Button::None;
    std::string caption;
    int width = 75;
    int left = 0;
    bool handCursor = false;
};

struct ChoiceRequest {
    std::string text;
    std::string caption;
    Icon icon = Icon::Question;
    int width = 0;  // 0: the dialog's own
    std::vector<ChoiceButton> buttons;
    Button defaultButton = Button::None;
    Button escapeButton = Button::Cancel;
};

enum class Cursor { Default, Wait, SqlWait, Hand };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Button message(const MessageRequest& request) = 0;
    virtual Button choice(const ChoiceRequest& request) = 0;
    // Shows a form modally; returns its modal result.
    virtual int showModal(QWidget& form) = 0;
    // Previews a report modally (maximised); print and save are offered there.
    virtual void preview(const report::Document& document) = 0;
    // The application-wide cursor; a cursor pushed is popped by the caller.
    virtual void pushCursor(Cursor cursor) = 0;
    virtual void popCursor() = 0;
    // Sets the application-wide cursor outright, dropping the cursors pushed before: Default leaves none.
    virtual void setCursor(Cursor cursor) = 0;
};

// The dialogs in force (Qt by default once the application exists; tests install scripted ones).
Dialogs& dialogs();
void setDialogs(Dialogs* d);  // nullptr restores the default
Dialogs* installedDialogs();  // what setDialogs installed, nullptr for the default
// Replaces the default itself (tests: dialogs that refuse to show anything).
void setDefaultDialogs(Dialogs* d);
// The window a dialog belongs to: the modal window or the active window, else the main form.
QWidget* dialogOwner();
// The Qt implementation, whatever is in force.
Dialogs& qtDialogs();

// Shortcut for a message box.
Button showMessage(const std::string& text, const std::string& caption, Icon icon,
                   std::vector<Button> buttons = {Button::Ok}, Button defaultButton = Button::None);

// Keeps a cursor for the life of the object.
class CursorScope {
public:
    explicit CursorScope(Cursor c) { dialogs().pushCursor(c); }
    ~CursorScope() { dialogs().popCursor(); }
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;
};

}  // namespace ui
