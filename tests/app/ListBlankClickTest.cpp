// The main window's two lists clicked with the mouse: an item runs, a click on blank space below the
// items runs nothing and marks nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installed.h"

namespace {

using ui::Button;

// One list of the main window: SQL run first, how to reach the list and its tab page, the item
// clicked first, and the answers to whatever running that item shows.
struct ListCase {
    const char* name;
    std::vector<std::string> setup;  // SQL on the year database
    std::function<QTreeWidget*(TPrincipalPrev&)> list;
    std::function<QWidget*(TPrincipalPrev&)> page;
    int item;                                            // clicked first
    std::function<void(ui::ScriptedDialogs&)> answers;  // what running the item shows
};

class ListBlankClickTest : public testsupport::Installed<::testing::TestWithParam<ListCase>> {};

// Item views take mouse events on their viewport, not on the view itself.
void clickAt(QTreeWidget* list, QPoint at)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_P(ListBlankClickTest, BlankSpaceAfterAnItemRunsNothing)
{
    const ListCase& c = GetParam();
    for (const auto& sql : c.setup) inst.exec(sql);
    // The scripted answers are queued before the program starts, since the click on the item runs
    // it inside the message loop.
    c.answers(dialogs);
    bool ran = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        TPrincipalPrev& w = *PrincipalPrev;
        w.cbBim->setCurrentIndex(2);
        w.PageMain->setCurrentWidget(c.page(w));
        w.show();
        QApplication::setActiveWindow(&w);
        QTreeWidget* list = c.list(w);
        clickAt(list, list->visualItemRect(list->topLevelItem(c.item)).center());
        ASSERT_EQ(dialogs.pendingAnswers(), 0u) << "the item ran";
        EXPECT_EQ(TPrincipalPrev::StateIndex(list->topLevelItem(c.item)), 0);
        // Clearing the mark on the item that ran lets the final loop detect a mark made by the
        // click on blank space.
        TPrincipalPrev::SetStateIndex(list->topLevelItem(c.item), -1);
        const size_t shown = dialogs.shown().size();

        const QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
        // A point halfway across the list, 20 pixels below the last item; the two asserts make
        // sure it lies inside the viewport and hits no item.
        const QPoint blank(list->viewport()->width() / 2, list->visualItemRect(last).bottom() + 20);
        ASSERT_LT(blank.y(), list->viewport()->height());
        ASSERT_EQ(list->itemAt(blank), nullptr);
        clickAt(list, blank);
        EXPECT_EQ(dialogs.shown().size(), shown) << "nothing opens";
        EXPECT_EQ(list->currentItem(), nullptr);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            EXPECT_EQ(TPrincipalPrev::StateIndex(list->topLevelItem(i)), -1) << "item " << i << " is not marked";
        ran = true;
    });
    // ASSERT failures inside the lambda end only the lambda, so ran shows that the body reached
    // its end.
    EXPECT_TRUE(ran);
}

const char* const kFinalizacao =
    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('31.12.2018', 33, 7, '291110101', 10, 0)";

INSTANTIATE_TEST_SUITE_P(
    Lists, ListBlankClickTest,
    ::testing::Values(
        // Annex II: the choice dialog is cancelled.
        ListCase{"Bimonthly", {}, [](TPrincipalPrev& w) { return w.lstBIMESTRAIS; },
                 [](TPrincipalPrev& w) -> QWidget* { return w.TabBIMESTRAL; }, 0,
                 [](ui::ScriptedDialogs& d) { d.answer(Button::Cancel); }},
        // The balance sheet is computed and previewed.
        ListCase{"Annual", {kFinalizacao}, [](TPrincipalPrev& w) { return w.lstANUAIS; },
                 [](TPrincipalPrev& w) -> QWidget* { return w.TabANUAL; }, 3,
                 [](ui::ScriptedDialogs& d) { d.answerPreview(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
