// Enter in an entry grid on a plain X server, as a new user presses it: it opens the current cell for typing
// and closes it again, and never stores the bimester, which "&Ok" does; after "&Cancela" clicked and "Não"
// the keys go back to the grid, on the cell where they were.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <string>
#include <utility>

#include "EntryForm.h"
#include "RealUser.h"
#include "XServer.h"
#include "platform/ui/ChoiceDialog.h"
#include "statements/GridKeys.h"

namespace {

using xtest::Annex;
using xtest::currentCell;
using xtest::holdsInputFocus;
using xtest::lineOf;
using xtest::middle;
using xtest::visible;
using xtest::kAnnexes;
using User = xtest::RealUser;

class EntryFormEnterTest : public xtest::EntryFormTest, public ::testing::WithParamInterface<Annex> {
protected:
    // Binds the base's count to the table of the annex under test, so every check below reads only
    // that annex's lines of the third bimester.
    int storedLines() { return EntryFormTest::storedLines(GetParam().table); }
    // For the integer tables the value comes back through std::to_string, for PREV_ANEXO5 as its
    // text, so the checks below compare both with "5".
    std::string storedValue(int grupo, int seq) { return EntryFormTest::storedValue(GetParam().table, {grupo, seq}); }
};

// A new bimester: Enter at once opens the first amount; 5, Enter writes it and closes the cell; Enter opens
// it again. Nothing is stored until Alt+O.
TEST_P(EntryFormEnterTest, EnterOpensTheCellAndNeverStores)
{
    const Annex& c = GetParam();
    // Every flag starts false and the count at -1, so a step that never runs, because the form
    // closed early or its wait never ended, fails the expectations below instead of passing them.
    bool openAfterEnter = false, editorAfterEnter = false, openAfterTyping = false, editorAfterTyping = false;
    std::string cellAfterEnter, shownAfterTyping;
    int storedBeforeOk = -1;
    std::pair<int, int> first;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&] {
                // GRUPO and SEQ of the first line are kept while the form is alive, because the
                // stored value is looked up only after the form has been freed and `form` is null.
                first = lineOf(*form, 0);
                // Enter at once, with nothing typed, on the cell that holds the focus as the form
                // opens.
                xtest::keys({"Return"});
            },
            c.item);
        user.then(
            "Enter in the grid",
            [&] { return !form || !form->isVisible() || gridtest::editor(*form); },
            [&] {
                if (!form) return;
                openAfterEnter = form->isVisible();
                editorAfterEnter = gridtest::editor(*form) != nullptr;
                cellAfterEnter = currentCell(*form);
                // The 5 goes into the open cell, the first Enter writes it and closes the cell,
                // and the second Enter opens it again.
                xtest::keys({"5", "Return", "Return"});
            });
        user.then(
            "5 Entered, then Enter",
            [&] {
                // The wait ends only with the editor open again and the first amount shown as the
                // annex shows 5, e.g. "5,00" for Annex II and "5" for Annex III.
                return !form || !form->isVisible() || (gridtest::editor(*form) && gridtest::shown(*form, 0, 1) == c.five);
            },
            [&] {
                if (!form) return;
                openAfterTyping = form->isVisible();
                editorAfterTyping = gridtest::editor(*form) != nullptr;
                shownAfterTyping = gridtest::shown(*form, 0, 1);
                // Counted from the database before Alt+O, so a nonzero count here would mean an
                // Enter had stored the bimester.
                storedBeforeOk = storedLines();
                xtest::keys({"alt+o"});
            });
        // The form counts as stored once the dispatch has freed it and the pointer has turned
        // null; nothing else is done.
        user.then("stored by Alt+O", [&] { return !form; }, [] {});
    });
    EXPECT_TRUE(openAfterEnter) << "Enter at once leaves the form open";
    EXPECT_TRUE(editorAfterEnter) << "Enter at once opens the cell";
    EXPECT_EQ(cellAfterEnter, "0 VALOR1");
    EXPECT_TRUE(openAfterTyping) << "5, Enter, Enter leaves the form open";
    EXPECT_TRUE(editorAfterTyping) << "the second Enter opens the cell again";
    EXPECT_EQ(shownAfterTyping, c.five);
    EXPECT_EQ(storedBeforeOk, 0) << "nothing stored before Alt+O";
    EXPECT_GT(storedLines(), 0) << "Alt+O stores the bimester";
    EXPECT_EQ(storedValue(first.first, first.second), "5");
}

// "&Visualizar" on a new bimester: the message that nothing was typed, Enter, the form opens, Enter.
TEST_P(EntryFormEnterTest, VisualizarEnterEnterStoresNothing)
{
    const Annex& c = GetParam();
    std::string message;
    bool openAfterEnter = false, editorAfterEnter = false;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        clickItem(user, c.item);
        // Unlike openEntryForm, this waits for the choice dialog to hold the input focus before
        // clicking, so the click is not lost.
        user.then(
            "choice dialog",
            [] {
                auto* choice = visible<ui::ChoiceDialog>();
                return choice && holdsInputFocus(choice);
            },
            [] {
                QAbstractButton* b = xtest::buttonOf<QAbstractButton>(visible<ui::ChoiceDialog>(), "&Visualizar");
                // A missing button fails the test here instead of a null being clicked.
                ASSERT_NE(b, nullptr);
                xtest::clickAt(b, middle(b));
            });
        user.then(
            "nothing typed yet",
            [] {
                auto* box = visible<QMessageBox>();
                return box && holdsInputFocus(box);
            },
            [&] {
                message = visible<QMessageBox>()->text().toStdString();
                // Enter answers the message with its default button, after which the entry form
                // opens.
                xtest::keys({"Return"});
            });
        user.then(
            "entry form",
            [&] {
                // `form` is set on every poll, so it already points to the form when the step's
                // action runs.
                form = visible<BimonthlyAnnexForm>();
                return form && QApplication::activeModalWidget() == form && holdsInputFocus(form);
            },
            [] { xtest::keys({"Return"}); });
        user.then(
            "Enter in the grid",
            [&] { return !form || !form->isVisible() || gridtest::editor(*form); },
            [&] {
                if (!form) return;
                openAfterEnter = form->isVisible();
                editorAfterEnter = gridtest::editor(*form) != nullptr;
                // Closed as rejected, so the count of zero below shows that neither "&Visualizar"
                // nor Enter stored anything.
                form->done(QDialog::Rejected);
            });
    });
    EXPECT_EQ(message, "Os dados ainda não foram digitados! Digite primeiramente as informações!");
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(editorAfterEnter);
    EXPECT_EQ(storedLines(), 0);
}

// Each case is named after its annex, e.g. AnexoII.
INSTANTIATE_TEST_SUITE_P(Cases, EntryFormEnterTest, ::testing::ValuesIn(kAnnexes),
                         [](const auto& info) { return std::string(info.param.name); });

// Annexes II and III keep the form open on "Não": the third line's first amount clicked, 3 typed, "&Cancela"
// clicked, "Não" clicked; then 7 and Enter go into that cell, and a click on "&Ok" stores it.
class CancelNaoKeysTest : public EntryFormEnterTest {};

TEST_P(CancelNaoKeysTest, KeysGoBackToTheGridOnTheCellWhereTheyWere)
{
    const Annex& c = GetParam();
    std::string question, cellAfterNo, shownAfterTyping;
    bool gridFocused = false, openAfterTyping = false;
    std::pair<int, int> third;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&] {
                // The third line's GRUPO and SEQ, kept for the check on the stored value after the
                // form is freed.
                third = lineOf(*form, 2);
                QTableView* grid = form->DBGrid1;
                // Something typed, so that there is something to cancel.
                xtest::clickAt(grid->viewport(), grid->visualRect(form->DataSource2->index(2, 1)).center());
                xtest::keys({"3"});
                // With 3 typed, "&Cancela" brings up the question that answerNo answers.
                xtest::clickAt(form->BtnCancelar, middle(form->BtnCancelar));
            },
            c.item);
        answerNo(user, form, question, [&] {
            if (!form) return;
            // Checked before the next keys are typed, since keys that reach no focused grid would
            // be lost.
            gridFocused = QApplication::focusWidget() == form->DBGrid1;
            cellAfterNo = currentCell(*form);
            xtest::keys({"7", "Return"});
        });
        user.then(
            "7 Entered",
            [&] {
                // The wait needs the editor closed and row 2 showing the annex's 7, e.g. "7,00"; a
                // closed form also ends it.
                return !form || !form->isVisible() ||
                       (!gridtest::editor(*form) && gridtest::shown(*form, 2, 1) == c.seven);
            },
            [&] {
                if (!form) return;
                openAfterTyping = form->isVisible();
                shownAfterTyping = gridtest::shown(*form, 2, 1);
                // A click on "&Ok", not Enter, stores the bimester and closes the form.
                xtest::clickAt(form->btnOk, middle(form->btnOk));
            });
        user.then("stored by Ok", [&] { return !form; }, [] {});
    });
    EXPECT_EQ(question, "Deseja cancelar as alterações?");
    EXPECT_TRUE(gridFocused) << "the grid holds the focus after \"Não\"";
    EXPECT_EQ(cellAfterNo, "2 VALOR1");
    EXPECT_TRUE(openAfterTyping);
    EXPECT_EQ(shownAfterTyping, c.seven);
    EXPECT_EQ(storedValue(third.first, third.second), "7");
}

// The range covers AnexoII and AnexoIII only, the two annexes whose `noStores` is false.
INSTANTIATE_TEST_SUITE_P(Cases, CancelNaoKeysTest, ::testing::ValuesIn(kAnnexes, kAnnexes + 2),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
