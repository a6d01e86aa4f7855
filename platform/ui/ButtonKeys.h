#pragma once
// Enter on a push button that has the keyboard, in a window that has no default button.
class QPushButton;

namespace ui {

// A push button that has the keyboard takes Enter (Return or the keypad's Enter) as it takes Space: it is
// clicked, and the key goes no further. For the buttons of a window without a default button, where
// Enter would otherwise do nothing; a dialog's buttons that may become its default take Enter themselves.
void takeEnterWhenFocused(QPushButton& button);

}  // namespace ui
