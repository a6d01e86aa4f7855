/*
 * Simulates a user's click on the main window's annual list and reads the result. clickAnnual
 * makes the item current, then sends a left-button release to the list's viewport at the item's
 * centre. runClickingAnnual does the same inside a program run and reads the item's state index
 * there. messageTexts keeps only the message dialogs from a scripted dialog log.
 */
#include "support/AnnualList.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeWidget>

#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"

namespace testsupport {

void clickAnnual(TPrincipalPrev& w, int index)
{
    QTreeWidgetItem* item = w.lstANUAIS->topLevelItem(index);
    w.lstANUAIS->setCurrentItem(item);
    const QPoint at = w.lstANUAIS->visualItemRect(item).center();
    // Only a release is sent, no press; the item was already made current above, so whatever reads
    // the current item sees it.
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.lstANUAIS->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.lstANUAIS->viewport(), &release);
}

int runClickingAnnual(int index, const std::function<void()>& whileRunning)
{
    // -2 is returned unchanged if the run never calls the callback.
    int state = -2;
    testprog::runProgram(testprog::kLauncher, [&] {
        clickAnnual(*PrincipalPrev, index);
        state = TPrincipalPrev::StateIndex(PrincipalPrev->lstANUAIS->topLevelItem(index));
        if (whileRunning) whileRunning();
    });
    return state;
}

std::vector<std::string> messageTexts(const ui::ScriptedDialogs& dialogs)
{
    std::vector<std::string> messages;
    for (const auto& d : dialogs.shown())
        if (d.kind == ui::RecordedDialog::Message) messages.push_back(d.text);
    return messages;
}

}  // namespace testsupport
