#pragma once
// The main window's annual list as the user works it, and the messages a run showed.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ScriptedDialogs.h"

class TPrincipalPrev;

namespace testsupport {

// A click on an item of the annual list, as the user makes it: the item becomes current, the button is released.
void clickAnnual(TPrincipalPrev& w, int index);

// Starts the program, clicks the item, runs whileRunning and ends the program; gives the item's state
// index after the click.
int runClickingAnnual(int index, const std::function<void()>& whileRunning = {});

// The texts of the messages shown, in their order (questions, forms and previews left out).
std::vector<std::string> messageTexts(const ui::ScriptedDialogs& dialogs);

}  // namespace testsupport
