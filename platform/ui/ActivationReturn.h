#pragma once
// Where no window manager runs, the X input focus stays on the root window when a modal window closes, and
// the keys typed next reach only the window under the pointer. Watching the whole application, this gives
// the activation back to the window the user returns to whenever a modal window that held it closes: the
// program's boxes and forms, the report preview, and Qt's own file and print dialogs alike.
#include <QObject>

namespace ui {

class ActivationReturn : public QObject {
public:
    // Watches the application object's events from now on.
    explicit ActivationReturn(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
