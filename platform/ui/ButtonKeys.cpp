/*
 * Installs an event filter, parented to the button, that turns Enter on the focused button into a
 * click and consumes the key.
 */
#include "platform/ui/ButtonKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

bool isEnter(const QKeyEvent& key)
{
    // The keypad flag is masked, so keypad Enter counts as plain; any other modifier disqualifies
    // the key.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

class EnterClicks : public QObject {
public:
    explicit EnterClicks(QPushButton& button) : QObject(&button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &button_ || event->type() != QEvent::KeyPress) return false;
        if (!isEnter(*static_cast<QKeyEvent*>(event)) || !button_.hasFocus()) return false;
        if (button_.isEnabled() && button_.isVisible()) button_.click();
        // The key is consumed even when no click happens.
        return true;
    }

private:
    QPushButton& button_;
};

}  // namespace

void takeEnterWhenFocused(QPushButton& button)
{
    button.installEventFilter(new EnterClicks(button));
}

}  // namespace ui
