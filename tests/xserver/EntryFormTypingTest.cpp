// The entry forms on a plain X server, worked with the real keys and pointer as a new user works them: each
// form opens for typing, the focus on the first line's first amount, Ok still the default button; "&Cancela"
// asks before it drops a value typed, the line still in edit included, and "Não" loses nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <string>
#include <utility>
#include <vector>

#include "EntryForm.h"
#include "RealUser.h"
#include "XServer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translations.h"
#include "statements/GridKeys.h"
#include "statements/Uanexo2.h"

namespace {

using xtest::holdsInputFocus;
using xtest::middle;
using xtest::visible;
using User = xtest::RealUser;

// ---- the form opens for typing ----

struct Opened {
    const char* name;
    int item;           // of the bimonthly list
    const char* shown;  // the first line's first amount once "123" is typed and Entered
};

const Opened kOpened[] = {
    {"AnexoII", 0, "123,00"},
    {"AnexoIII", 1, "123"},
    {"AnexoIV", 2, "123,00"},
};

void PrintTo(const Opened& c, std::ostream* os)
{
    *os << c.name;
}

class EntryFormOpensTest : public xtest::EntryFormTest, public ::testing::WithParamInterface<Opened> {};

TEST_P(EntryFormOpensTest, DigitsTypedAtOnceGoToTheFirstAmount)
{
    const Opened& c = GetParam();
    bool gridFocused = false, okDefault = false, openAfter = false;
    int currentRow = -1;
    std::string currentField, shownAfter;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&] {
                gridFocused = QApplication::focusWidget() == form->DBGrid1;
                okDefault = form->btnOk->isDefault();
                const QModelIndex cell = form->DBGrid1->currentIndex();
                currentRow = cell.row();
                if (cell.isValid()) currentField = form->DataSource2->column(cell.column()).field;
                xtest::keys({"1", "2", "3", "Return"});
            },
            c.item);
        user.then(
            "the amount Entered, or the form closed",
            [&] { return !form || !form->isVisible() || gridtest::shown(*form, 0, 1) == c.shown; },
            [&] {
                if (!form) return;
                openAfter = form->isVisible();
                shownAfter = gridtest::shown(*form, 0, 1);
                form->done(QDialog::Rejected);
            });
    });
    EXPECT_TRUE(gridFocused) << "the grid holds the focus as the form opens";
    EXPECT_EQ(currentRow, 0);
    EXPECT_EQ(currentField, "VALOR1");
    EXPECT_TRUE(okDefault);
    EXPECT_TRUE(openAfter) << "Enter in the open cell writes it and leaves the form open";
    EXPECT_EQ(shownAfter, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryFormOpensTest, ::testing::ValuesIn(kOpened),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- values typed, then "&Cancela" and "Não" ----

struct Cancelled {
    const char* name;
    int item;                     // of the bimonthly list: 0 Annex II, 2 Annex IV
    int clicked;                  // the line clicked, first month
    QStringList keys;             // typed there; the last value is Entered on the line `entered`
    int entered;
    bool openAfterNo;             // the form stays open after "Não" (and "&Ok" is clicked then)
    std::vector<double> stored;   // the first month of the first two lines afterwards
};

const Cancelled kCancelled[] = {
    {"AnexoIILoneValueEntered", 0, 1, {"7", "7", "7", "Return"}, 1, true, {0, 777}},
    {"AnexoIIValueLeftThenValueEntered", 0, 0, {"5", "5", "5", "Down", "7", "7", "7", "Return"}, 1, true, {555, 777}},
    {"AnexoIVLoneValueEntered", 2, 0, {"7", "7", "7", "Return"}, 0, false, {777, 0}},
};

void PrintTo(const Cancelled& c, std::ostream* os)
{
    *os << c.name;
}

class EntryFormCancelTest : public xtest::EntryFormTest, public ::testing::WithParamInterface<Cancelled> {
protected:
    // The bimester stored with its lines as the form reads them, so that nothing is pending as it opens.
    void storeBimester(int item)
    {
        run([item] {
            std::unique_ptr<BimonthlyAnnexForm> form;
            if (item == 0) {
                form = std::make_unique<Tfrmanexo4>(PrincipalPrev);
            } else {
                form = std::make_unique<Tfrmanexo2>(PrincipalPrev);
            }
            form->btnOk->click();
            ASSERT_EQ(form->ModalResult, ui::Button::Ok);
        });
    }

    // The first month of a line of the third bimester as stored.
    double storedValue(int item, const std::pair<int, int>& line)
    {
        const DataPacket p = select(std::string("SELECT VALOR1 FROM ") + (item == 0 ? "PREV_ANEXO4" : "PREV_ANEXO2") +
                                    " WHERE BIM = 3 AND GRUPO = " + std::to_string(line.first) +
                                    " AND SEQ = " + std::to_string(line.second));
        if (p.rows.size() != 1) {
            ADD_FAILURE() << "line " << line.first << "/" << line.second << " stored " << p.rows.size() << " times";
            return -1;
        }
        return p.rows[0][0].asDouble();
    }
};

TEST_P(EntryFormCancelTest, NaoLosesNoValueTyped)
{
    const Cancelled& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeBimester(c.item));
    std::string question;
    bool openAfterNo = false;
    std::vector<std::string> shownAfterNo;
    std::vector<std::pair<int, int>> lines;  // GRUPO and SEQ of the first two lines
    const std::string entered = std::to_string(static_cast<int>(c.stored[static_cast<size_t>(c.entered)])) + ",00";
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&] {
                const db::ClientDataSet& mes = form->DataSource2->dataSet();
                for (int r : {0, 1})
                    lines.emplace_back(mes.valueAt(r, "GRUPO").asInteger(), mes.valueAt(r, "SEQ").asInteger());
                QTableView* grid = form->DBGrid1;
                xtest::clickAt(grid->viewport(), grid->visualRect(form->DataSource2->index(c.clicked, 1)).center());
                xtest::keys(c.keys);
            },
            c.item);
        user.then(
            "the last value Entered",
            [&] { return !gridtest::editor(*form) && gridtest::shown(*form, c.entered, 1) == entered; },
            [&] { xtest::clickAt(form->BtnCancelar, middle(form->BtnCancelar)); });
        answerNo(user, form, question, [&] {
            if (!form) return;
            openAfterNo = true;
            shownAfterNo = {gridtest::shown(*form, 0, 1), gridtest::shown(*form, 1, 1)};
            xtest::clickAt(form->btnOk, middle(form->btnOk));
        });
        user.then("the form closed", [&] { return !form; }, [] {});
    });
    EXPECT_EQ(question, "Deseja cancelar as alterações?");
    EXPECT_EQ(openAfterNo, c.openAfterNo);
    if (c.openAfterNo) {
        const std::vector<std::string> typed = {bimestertest::brl(c.stored[0]), bimestertest::brl(c.stored[1])};
        EXPECT_EQ(shownAfterNo, typed) << "the values typed, shown after \"Não\"";
    }
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(storedValue(c.item, lines[i]), c.stored[i]) << "line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryFormCancelTest, ::testing::ValuesIn(kCancelled),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
