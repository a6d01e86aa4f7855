// Enter on a button that has the keyboard, and cancelling a bimester nobody typed, on a plain X server with the
// real keys and pointer: a button that has the keys is the default meanwhile and Enter presses it; after
// "Importar", whatever its answer, the keys go back to the grid; a new bimester where nothing was done closes on
// "Cancela" or Escape with no question and nothing stored. The tables are read afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <string>
#include <tuple>
#include <utility>

#include "EntryForm.h"
#include "RealUser.h"
#include "XServer.h"
#include "app/UCADGERAL.h"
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

// The form open, active and holding the X input focus, no box over it: the activation handled, so that the keys
// are where the form put them.
bool formWaits(const QPointer<BimonthlyAnnexForm>& form)
{
    return form && form->isVisible() && !visible<QMessageBox>() && QApplication::activeModalWidget() == form &&
           QApplication::activeWindow() == form && holdsInputFocus(form);
}

class ButtonEnterTest : public xtest::EntryFormTest {
protected:
    // Once a box shows with the keys, its text is kept and the button of that answer clicked; nothing when the
    // form closed instead.
    static void answer(User& user, const QPointer<BimonthlyAnnexForm>& form, std::string& text,
                       QMessageBox::StandardButton button)
    {
        user.then(
            "a box, or the form closed",
            [&form] {
                auto* box = visible<QMessageBox>();
                return !form || !form->isVisible() || (box && holdsInputFocus(box));
            },
            [&text, button] {
                auto* box = visible<QMessageBox>();
                if (!box) return;
                text = box->text().toStdString();
                QAbstractButton* b = box->button(button);
                ASSERT_NE(b, nullptr);
                xtest::clickAt(b, middle(b));
            });
    }
};

class AnnexEnterTest : public ButtonEnterTest, public ::testing::WithParamInterface<Annex> {
protected:
    int storedLines() { return ButtonEnterTest::storedLines(GetParam().table); }
};

// "Cancela" has the keys on a new bimester where nothing was typed: it is the default meanwhile, and Enter closes
// the form as "Cancela" does, with no question, storing nothing.
TEST_P(AnnexEnterTest, EnterOnCancelaClosesAsCancela)
{
    const Annex& c = GetParam();
    bool cancelaDefault = false, okDefault = true;
    std::string question;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&] {
                form->BtnCancelar->setFocus(Qt::TabFocusReason);
            },
            c.item);
        user.then(
            "Cancela has the keys", [&] { return form && QApplication::focusWidget() == form->BtnCancelar; },
            [&] {
                cancelaDefault = form->BtnCancelar->isDefault();
                okDefault = form->btnOk->isDefault();
                xtest::keys({"Return"});
            });
        // A question would be answered "Sim", which stores nothing.
        answer(user, form, question, QMessageBox::Yes);
        user.then("closed", [&] { return !form || !form->isVisible(); }, [] {});
    });
    EXPECT_TRUE(cancelaDefault) << "the button that has the keys is the default meanwhile";
    EXPECT_FALSE(okDefault);
    EXPECT_TRUE(!form || !form->isVisible()) << "Enter closed the form";
    EXPECT_EQ(question, "") << "nothing was typed";
    EXPECT_EQ(storedLines(), 0);
}

// "Importar" clicked and answered "Não", or "Sim" and its message closed by Enter: the keys are back in the grid on
// the cell where they were, Enter opens that cell and the form stays open; nothing is stored until "Ok".
class ImportarEnterTest : public ButtonEnterTest, public ::testing::WithParamInterface<std::tuple<Annex, bool>> {};

TEST_P(ImportarEnterTest, EnterAfterTheAnswerOpensACell)
{
    const auto& [c, sim] = GetParam();
    std::string question, message, cellBefore, cellAfter;
    bool gridHasTheKeys = false, editorOpen = false, open = false;
    int storedBeforeOk = -1;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&] {
                cellBefore = currentCell(*form);
                xtest::clickAt(form->BitBtn1, middle(form->BitBtn1));
            },
            c.item);
        answer(user, form, question, sim ? QMessageBox::Yes : QMessageBox::No);
        if (sim)
            user.then(
                "the import's message",
                [&] {
                    auto* box = visible<QMessageBox>();
                    return !form || (box && box->text().startsWith("Calculo") && holdsInputFocus(box));
                },
                [&] {
                    if (auto* box = visible<QMessageBox>()) message = box->text().toStdString();
                    xtest::keys({"Return"});
                });
        user.then(
            "answered", [&] { return !form || formWaits(form); },
            [&] {
                if (!form) return;
                gridHasTheKeys = QApplication::focusWidget() == form->DBGrid1;
                cellAfter = currentCell(*form);
                xtest::keys({"Return"});
            });
        user.then(
            "Enter", [&] { return !form || !form->isVisible() || gridtest::editor(*form); },
            [&] {
                if (!form) return;
                open = form->isVisible();
                editorOpen = gridtest::editor(*form) != nullptr;
                storedBeforeOk = storedLines(c.table);
                xtest::clickAt(form->btnOk, middle(form->btnOk));
            });
        user.then("stored by Ok", [&] { return !form || !form->isVisible(); }, [] {});
    });
    EXPECT_EQ(question, c.question);
    EXPECT_EQ(message, sim ? "Calculo efetuado! Lembrando que as informações podem ser alteradas manualmente!" : "");
    EXPECT_TRUE(gridHasTheKeys) << "the grid has the keys after the answer";
    EXPECT_EQ(cellAfter, cellBefore) << "the keys back on the cell where they were";
    EXPECT_TRUE(open) << "Enter leaves the form open";
    EXPECT_TRUE(editorOpen) << "Enter opens the cell";
    EXPECT_EQ(storedBeforeOk, 0) << "nothing stored before Ok";
    EXPECT_GT(storedLines(c.table), 0) << "Ok stores the bimester";
}

INSTANTIATE_TEST_SUITE_P(Cases, ImportarEnterTest, ::testing::Combine(::testing::ValuesIn(kAnnexes), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Sim" : "Nao");
                         });

// A new bimester where nothing was typed: Escape, or a click on "Cancela", closes with no question and stores
// nothing.
class NothingTypedTest : public ButtonEnterTest, public ::testing::WithParamInterface<std::tuple<Annex, bool>> {};

TEST_P(NothingTypedTest, ClosesWithoutQuestion)
{
    const auto& [c, escape] = GetParam();
    std::string question;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&, escape = escape] {
                if (escape)
                    xtest::keys({"Escape"});
                else
                    xtest::clickAt(form->BtnCancelar, middle(form->BtnCancelar));
            },
            c.item);
        answer(user, form, question, QMessageBox::Yes);
        user.then("closed", [&] { return !form || !form->isVisible(); }, [] {});
    });
    EXPECT_EQ(question, "");
    EXPECT_TRUE(!form || !form->isVisible());
    EXPECT_EQ(storedLines(c.table), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NothingTypedTest, ::testing::Combine(::testing::ValuesIn(kAnnexes), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Escape" : "Cancela");
                         });

// A value typed (and its line left), then Escape: asked as before; "Não" stores it in Annex IV and keeps the form
// open with nothing stored in Annexes II and III.
TEST_P(AnnexEnterTest, ValueTypedThenEscapeAsks)
{
    const Annex& c = GetParam();
    std::string question;
    bool openAfterNo = false;
    int storedAfterNo = -1;
    std::pair<int, int> first;
    QPointer<BimonthlyAnnexForm> form;
    asUser([&](User& user) {
        openEntryForm(
            user, form,
            [&] {
                first = lineOf(*form, 0);
                xtest::keys({"5", "Down", "Escape"});
            },
            c.item);
        answer(user, form, question, QMessageBox::No);
        user.then(
            "answered", [&] { return !form || !form->isVisible() || formWaits(form); },
            [&] {
                openAfterNo = form && form->isVisible();
                storedAfterNo = storedLines();
                if (openAfterNo) form->done(QDialog::Rejected);
            });
    });
    EXPECT_EQ(question, "Deseja cancelar as alterações?");
    EXPECT_EQ(openAfterNo, !c.noStores);
    if (c.noStores) {
        EXPECT_GT(storedAfterNo, 0);
        EXPECT_EQ(storedValue(c.table, first), "5");
    } else {
        EXPECT_EQ(storedAfterNo, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnnexEnterTest, ::testing::ValuesIn(kAnnexes),
                         [](const auto& info) { return std::string(info.param.name); });

// "Informações Gerais": an e-mail of the managing unit typed, Tab to "&Cancela", Enter: the form closes and the
// table keeps what it held.
TEST_F(ButtonEnterTest, GeneralInformationEnterOnCancelaStoresNothing)
{
    const auto storedEmail = [this] {
        const DataPacket p = select("SELECT UNIDADE_EMAIL FROM PREV_RESPONSAVEL");
        return p.rows.size() == 1 ? p.rows[0][0].asString() : "rows: " + std::to_string(p.rows.size());
    };
    bool cancelaDefault = false;
    std::string before, typed;
    QPointer<Tfrmcadgeral> form;
    asUser([&](User& user) {
        user.then(
            "main window shown",
            [] { return PrincipalPrev->isVisible() && holdsInputFocus(PrincipalPrev); },
            [] {
                // From the menu's own turn of the loop: the form's modal loop is not this step's.
                for (QAction* a : PrincipalPrev->findChildren<QAction*>())
                    if (a->text() == "Informações Gerais") QTimer::singleShot(0, a, &QAction::trigger);
            });
        user.then(
            "the form", [&] { return (form = visible<Tfrmcadgeral>()) && holdsInputFocus(form); },
            [&] {
                before = storedEmail();
                QLineEdit* email = form->EditOf("UNIDADE_EMAIL");
                xtest::clickAt(email, middle(email));
                xtest::keys({"ctrl+a", "x", "at", "y", "period", "b", "r", "Tab", "Tab"});
            });
        user.then(
            "Cancela has the keys", [&] { return form && QApplication::focusWidget() == form->BitBtn3; },
            [&] {
                typed = form->EditOf("UNIDADE_EMAIL")->text().toStdString();
                cancelaDefault = form->BitBtn3->isDefault();
                xtest::keys({"Return"});
            });
        user.then("closed", [&] { return !form || !form->isVisible(); }, [] {});
    });
    EXPECT_EQ(typed, "x@y.br");
    EXPECT_TRUE(cancelaDefault);
    EXPECT_TRUE(!form || !form->isVisible());
    EXPECT_EQ(storedEmail(), before) << "nothing stored";
}

}  // namespace
