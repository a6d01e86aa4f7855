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

using xtest::holdsInputFocus;
using xtest::middle;
using xtest::visible;
using User = xtest::RealUser;

struct Annex {
    const char* name;
    int item;           // of the bimonthly list
    const char* table;  // where its lines are stored
    const char* five;   // "5" as the first amount shows it once Entered
    const char* seven;  // "7" likewise
};

const Annex kAnnexes[] = {
    {"AnexoII", 0, "PREV_ANEXO4", "5,00", "7,00"},
    {"AnexoIII", 1, "PREV_ANEXO5", "5", "7"},
    {"AnexoIV", 2, "PREV_ANEXO2", "5,00", "7,00"},
};

void PrintTo(const Annex& c, std::ostream* os)
{
    *os << c.name;
}

// The cell the grid is on, as "row FIELD".
std::string currentCell(BimonthlyAnnexForm& form)
{
    const QModelIndex cell = form.DBGrid1->currentIndex();
    if (!cell.isValid()) return "none";
    return std::to_string(cell.row()) + " " + form.DataSource2->column(cell.column()).field;
}

class EntryFormEnterTest : public xtest::EntryFormTest, public ::testing::WithParamInterface<Annex> {
protected:
    // How many lines of the third bimester the annex's table holds.
    int storedLines()
    {
        const DataPacket p = select(std::string("SELECT COUNT(*) FROM ") + GetParam().table + " WHERE BIM = 3");
        return static_cast<int>(p.rows.at(0).at(0).asInteger());
    }

    // The first month's value of a line of the third bimester as stored, as text ("" when there is none).
    std::string storedValue(int grupo, int seq)
    {
        const DataPacket p = select(std::string("SELECT VALOR1 FROM ") + GetParam().table +
                                    " WHERE BIM = 3 AND GRUPO = " + std::to_string(grupo) +
                                    " AND SEQ = " + std::to_string(seq));
        if (p.rows.size() != 1) return "stored " + std::to_string(p.rows.size()) + " times";
        const Value& v = p.rows[0][0];
        if (v.isNull()) return "";
        return std::string(GetParam().table) == "PREV_ANEXO5" ? v.asString() : std::to_string(v.asInteger());
    }

    // GRUPO and SEQ of a line of the grid.
    static std::pair<int, int> lineOf(BimonthlyAnnexForm& form, int row)
    {
        const db::ClientDataSet& mes = form.DataSource2->dataSet();
        return {static_cast<int>(mes.valueAt(row, "GRUPO").asInteger()),
                static_cast<int>(mes.valueAt(row, "SEQ").asInteger())};
    }
};

// A new bimester: Enter at once opens the first amount; 5, Enter writes it and closes the cell; Enter opens
// it again. Nothing is stored until Alt+O.
TEST_P(EntryFormEnterTest, EnterOpensTheCellAndNeverStores)
{
    const Annex& c = GetParam();
    bool openAfterEnter = false, editorAfterEnter = false, openAfterTyping = false, editorAfterTyping = false;
    std::string cellAfterEnter, shownAfterTyping;
    int storedBeforeOk = -1;
    std::pair<int, int> first;
    BimonthlyAnnexForm* opened = nullptr;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, opened,
            [&] {
                form = opened;
                first = lineOf(*form, 0);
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
                xtest::keys({"5", "Return", "Return"});
            });
        user.then(
            "5 Entered, then Enter",
            [&] {
                return !form || !form->isVisible() || (gridtest::editor(*form) && gridtest::shown(*form, 0, 1) == c.five);
            },
            [&] {
                if (!form) return;
                openAfterTyping = form->isVisible();
                editorAfterTyping = gridtest::editor(*form) != nullptr;
                shownAfterTyping = gridtest::shown(*form, 0, 1);
                storedBeforeOk = storedLines();
                xtest::keys({"alt+o"});
            });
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
        user.then(
            "choice dialog",
            [] {
                auto* choice = visible<ui::ChoiceDialog>();
                return choice && holdsInputFocus(choice);
            },
            [] {
                QAbstractButton* b = xtest::buttonOf<QAbstractButton>(visible<ui::ChoiceDialog>(), "&Visualizar");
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
                xtest::keys({"Return"});
            });
        user.then(
            "entry form",
            [&] {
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
                form->done(QDialog::Rejected);
            });
    });
    EXPECT_EQ(message, "Os dados ainda não foram digitados! Digite primeiramente as informações!");
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(editorAfterEnter);
    EXPECT_EQ(storedLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryFormEnterTest, ::testing::ValuesIn(kAnnexes),
                         [](const auto& info) { return std::string(info.param.name); });

// Annexes II and III keep the form open on "Não": the third line's first amount clicked, "&Cancela" clicked,
// "Não" clicked; then 7 and Enter go into that cell, and a click on "&Ok" stores it.
class CancelNaoKeysTest : public EntryFormEnterTest {};

TEST_P(CancelNaoKeysTest, KeysGoBackToTheGridOnTheCellWhereTheyWere)
{
    const Annex& c = GetParam();
    std::string question, cellAfterNo, shownAfterTyping;
    bool gridFocused = false, openAfterTyping = false;
    std::pair<int, int> third;
    BimonthlyAnnexForm* opened = nullptr;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, opened,
            [&] {
                form = opened;
                third = lineOf(*form, 2);
                QTableView* grid = form->DBGrid1;
                xtest::clickAt(grid->viewport(), grid->visualRect(form->DataSource2->index(2, 1)).center());
                xtest::clickAt(form->BtnCancelar, middle(form->BtnCancelar));
            },
            c.item);
        answerNo(user, form, question, [&] {
            if (!form) return;
            gridFocused = QApplication::focusWidget() == form->DBGrid1;
            cellAfterNo = currentCell(*form);
            xtest::keys({"7", "Return"});
        });
        user.then(
            "7 Entered",
            [&] {
                return !form || !form->isVisible() ||
                       (!gridtest::editor(*form) && gridtest::shown(*form, 2, 1) == c.seven);
            },
            [&] {
                if (!form) return;
                openAfterTyping = form->isVisible();
                shownAfterTyping = gridtest::shown(*form, 2, 1);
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

INSTANTIATE_TEST_SUITE_P(Cases, CancelNaoKeysTest, ::testing::ValuesIn(kAnnexes, kAnnexes + 2),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
