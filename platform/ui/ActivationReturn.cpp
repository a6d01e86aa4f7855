#include "platform/ui/ActivationReturn.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include "platform/ui/Application.h"

namespace ui {

namespace {

// The window the user goes back to: the modal window still open, else the closed window's owner, else the
// main form.
QWidget* windowBack(const QWidget& closed)
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* owner = closed.parentWidget(); owner && owner->window()->isVisible()) return owner->window();
    return application().MainForm();
}

}  // namespace

ActivationReturn::ActivationReturn(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
}

bool ActivationReturn::eventFilter(QObject* watched, QEvent* event)
{
    // Hidden by the program, not minimised by a window manager.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* closed = static_cast<QWidget*>(watched);
    const Qt::WindowType kind = closed->windowType();
    // Another window active, or the user in another program: the closed window did not hold the activation.
    if (!closed->isWindow() || !closed->isModal() || (kind != Qt::Window && kind != Qt::Dialog) ||
        QApplication::activeWindow() || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return QObject::eventFilter(watched, event);
    QWidget* back = windowBack(*closed);
    if (back && back != closed && back->isVisible()) back->activateWindow();
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
