#pragma once
// A plain X server for the tests that need the real window system: Xvfb without a window manager, on a
// display number of its own, with real pointer and key events sent through the XTest extension (xdotool).
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace xtest {

// Starts the server once per process and points DISPLAY at it; the server ends with the process. Returns an
// empty text, or what went wrong (Xvfb or xdotool missing names it). Called before the application object
// exists; a test fails when it does not succeed.
QString startXServer();

// Runs xdotool on the server; fails the test when it does not succeed.
void xdotool(const QStringList& args);
// The real pointer moved to a point of a widget (its own coordinates), then the left button clicked there.
void clickAt(QWidget* widget, QPoint at);
// The real pointer moved to a point of a widget.
void moveTo(QWidget* widget, QPoint at);
// The real pointer moved to a point of the screen.
void moveToScreen(QPoint at);
// Keys pressed and released one after the other, by their X names ("x", "Tab", "ctrl+a", "Down").
void keys(const QStringList& names);
// Whether the window holds the X input focus (where the server sends the keys).
bool holdsInputFocus(QWidget* window);

}  // namespace xtest
