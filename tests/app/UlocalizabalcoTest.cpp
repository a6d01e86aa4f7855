// The account lookup dialog: the plan in code order, searches by code and by words of the title,
// indentation by level, title accounts in red and refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/Ulocalizabalco.h"
#include "app/uPrincipalPrev.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace {

// The plan, inserted out of code order.
const char* const kPlano[] = {
    "INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('2.0.0.0.0.00.00', 'PASSIVO', 'N')",
    "INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('1.1.1.1.1.01.00', 'CAIXA GERAL', 'S')",
    "INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('1.0.0.0.0.00.00', 'ATIVO', 'N')",
    "INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('1.1.1.1.1.00.00', 'CAIXA', 'N')",
    "INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('1.1.1.1.2.01.00', 'BANCO DO BRASIL - CAIXA ECONOMICA', 'S')",
    "INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('1.2.1.1.1.01.00', 'CAIXA D''AGUA DO PARQUE', NULL)",
    "INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('1.2.1.1.1.01.01', 'BANCOS CONTA MOVIMENTO', '')",
};

// Sends the press and then the release straight to the widget through QApplication::sendEvent, so
// key-down and key-up handlers have both run before this returns; the text carries the character
// for widgets that insert what is typed.
void sendKey(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void type(QLineEdit* edit, const QString& text)
{
    // Qt gives a letter key the code of its upper-case form, so a lower-case letter is sent with
    // that code while its text keeps the letter as typed; other characters use their own code.
    for (QChar c : text) sendKey(edit, c.isLetter() ? c.toUpper().unicode() : c.unicode(), QString(c));
}

// Reads BALCO from every record in data-set order, so a comparison checks both which accounts were
// found and their order.
std::vector<std::string> codes(const db::ClientDataSet& ds)
{
    // Starts empty, so a data set with no records gives an empty vector; the empty-result cases
    // expect exactly that.
    std::vector<std::string> r;
    for (int i = 0; i < ds.recordCount(); ++i) r.push_back(ds.valueAt(i, "BALCO").asString());
    return r;
}

// Each test gets freshly created databases, and the plan table is emptied and refilled from
// kPlano. Results therefore never depend on what an earlier test left behind.
class LocalizaBalcoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        inst.createDatabases();
        // The table is emptied before the inserts, so it holds exactly the seven rows of kPlano
        // and the counts of 7, 3 and 2 in the tests hold.
        inst.exec("DELETE FROM CONPLA_PR");
        for (const char* sql : kPlano) inst.exec(sql);
    }

    // Runs `check` on a dialog created while the program runs, activated once.
    void withDialog(const std::function<void(Tfrmlocalizabalco&)>& check)
    {
        bool ran = false;
        testprog::runProgram(testprog::kLauncher, [&] {
            auto dlg = std::make_unique<Tfrmlocalizabalco>(PrincipalPrev);
            EXPECT_EQ(frmlocalizabalco, dlg.get());
            dlg->show();
            QApplication::processEvents();
            // Activation is forced if showing alone did not make the dialog active. The activation
            // handler loads the plan, so check always starts with Query1 filled.
            if (QApplication::activeWindow() != dlg.get()) QApplication::setActiveWindow(dlg.get());
            check(*dlg);
            // The dialog is destroyed while the program still runs, so the cleared global can be
            // checked before runProgram returns.
            dlg.reset();
            EXPECT_EQ(frmlocalizabalco, nullptr);
            ran = true;
        });
        EXPECT_TRUE(ran);
    }

    // Owns the test databases used by SetUp and by tests that change the schema, such as dropping
    // the plan table.
    testdb::Installation inst{"2018"};
    // Records every message box shown and plays back queued answers. Tests that expect a box queue
    // its answer before the dialog opens and read shown() afterwards.
    ui::ScriptedDialogs dialogs;
};

// kPlano inserts the rows out of code order, so this fails if the rows come back in insertion
// order. The seven headers are the three filled columns plus CRED, DEBIT, SALDO and D_C.
TEST_F(LocalizaBalcoTest, ActivationListsTheWholePlanInCodeOrder)
{
    withDialog([](Tfrmlocalizabalco& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Pesquisar Conta do Plano");
        EXPECT_EQ(d.Query1.commandText, "SELECT * FROM CONPLA_PR");
        EXPECT_EQ(codes(d.Query1), (std::vector<std::string>{"1.0.0.0.0.00.00", "1.1.1.1.1.00.00", "1.1.1.1.1.01.00",
                                                              "1.1.1.1.2.01.00", "1.2.1.1.1.01.00", "1.2.1.1.1.01.01",
                                                              "2.0.0.0.0.00.00"}));
        EXPECT_EQ(d.DataSource1->columnCount(), 7);
        std::vector<std::string> titles;
        for (int c = 0; c < 7; ++c) titles.push_back(d.DataSource1->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_EQ(titles, (std::vector<std::string>{"BALCO", "TITCO", "CRED", "DEBIT", "SALDO", "D_C", "TIPO"}));
    });
    // Activation on a good plan must show no message box.
    EXPECT_TRUE(dialogs.shown().empty());
}

// The title is filled first to show that typing a code empties it. The cursor is put at place 0
// because the code box fills fixed places, so the first digit lands in the first one.
TEST_F(LocalizaBalcoTest, TypingACodeSearchesWithWildcardsForTheUnfilledPlacesAndClearsTheTitle)
{
    withDialog([](Tfrmlocalizabalco& d) {
        d.Editnome->setText("caixa");
        d.editcodigo->setFocus();
        d.editcodigo->setCursorPosition(0);
        type(d.editcodigo, "1");
        // Each unfilled place of the code becomes the LIKE wildcard '_', the dots stay, and '%'
        // closes the pattern. One digit "1" gives '1._._._._.__.__%'.
        EXPECT_EQ(d.Query1.commandText, "SELECT * FROM CONPLA_PR WHERE BALCO LIKE '1._._._._.__.__%'");
        EXPECT_TRUE(d.Editnome->text().isEmpty());
        type(d.editcodigo, "2");
        // After "1" and "2" the box reads "1.2. . . .  .  ". Its blanks become '_', so the pattern
        // matches only the two codes beginning with 1.2.
        EXPECT_EQ(d.TextoCodigo(), "1.2. . . .  .  ");
        EXPECT_EQ(d.Query1.commandText, "SELECT * FROM CONPLA_PR WHERE BALCO LIKE '1.2._._._.__.__%'");
        EXPECT_EQ(codes(d.Query1), (std::vector<std::string>{"1.2.1.1.1.01.00", "1.2.1.1.1.01.01"}));
    });
}

// name becomes the test's name; typed is fed key by key; command is the exact SQL expected; found
// lists the codes expected in code order.
struct TitleCase {
    const char* name;
    const char* typed;
    const char* command;
    std::vector<std::string> found;
};

class TitleSearchTest : public LocalizaBalcoTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleSearchTest, TitleWordsMustAllOccurTheFirstAtTheStart)
{
    withDialog([](Tfrmlocalizabalco& d) {
        d.editcodigo->setText("1");
        d.Editnome->setFocus();
        type(d.Editnome, QString::fromUtf8(GetParam().typed));
        EXPECT_EQ(d.Query1.commandText, GetParam().command);
        EXPECT_EQ(codes(d.Query1), GetParam().found);
        EXPECT_EQ(d.TextoCodigo(), " . . . . .  .  ") << "the code box is cleared";
    });
    EXPECT_TRUE(dialogs.shown().empty()) << "no error";
}

// Example: "banco;caixa" becomes 'BANCO%' AND '%CAIXA%' and finds only the Banco do Brasil
// account, while "caixa;banco" finds nothing because no title starting with CAIXA contains BANCO.
// A space does not split words, and every quote is doubled, so even "x' OR '1'='1" stays one
// literal and matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Words, TitleSearchTest,
    ::testing::Values(
        TitleCase{"OneWord", "caixa", "select * from CONPLA_PR where  (Upper(TITCO) like 'CAIXA%')",
                  {"1.1.1.1.1.00.00", "1.1.1.1.1.01.00", "1.2.1.1.1.01.00"}},
        TitleCase{"TwoWords", "caixa;banco",
                  "select * from CONPLA_PR where  (Upper(TITCO) like 'CAIXA%') AND  (Upper(TITCO) like '%BANCO%')",
                  {}},
        TitleCase{"SecondWordAnywhere", "banco;caixa",
                  "select * from CONPLA_PR where  (Upper(TITCO) like 'BANCO%') AND  (Upper(TITCO) like '%CAIXA%')",
                  {"1.1.1.1.2.01.00"}},
        TitleCase{"QuoteIsSearchedNotExecuted", "caixa d'agua",
                  "select * from CONPLA_PR where  (Upper(TITCO) like 'CAIXA D''AGUA%')", {"1.2.1.1.1.01.00"}},
        TitleCase{"QuoteCannotCloseTheLiteral", "x' OR '1'='1",
                  "select * from CONPLA_PR where  (Upper(TITCO) like 'X'' OR ''1''=''1%')", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The key handler is called directly with a key code, and the box text is set beforehand. "caixa"
// with key A finds 3 titles. Return, or a title of only blanks, reruns the lower-case whole-plan
// command with its trailing blank and lists all 7 rows again.
TEST_F(LocalizaBalcoTest, EmptyTitleOrEnterListsTheWholePlanAgain)
{
    withDialog([](Tfrmlocalizabalco& d) {
        d.Editnome->setText("caixa");
        d.EditnomeKeyUp(Qt::Key_A);
        // ASSERT stops the test here, because the relisting checks below mean nothing unless the
        // narrowed search happened first.
        ASSERT_EQ(d.Query1.recordCount(), 3);
        d.EditnomeKeyUp(Qt::Key_Return);
        EXPECT_EQ(d.Query1.commandText, "select * from CONPLA_PR ");
        EXPECT_EQ(d.Query1.recordCount(), 7);
        d.EditnomeKeyUp(Qt::Key_A);
        ASSERT_EQ(d.Query1.recordCount(), 3);
        d.Editnome->setText("   ");
        d.EditnomeKeyUp(Qt::Key_Space);
        EXPECT_EQ(d.Query1.commandText, "select * from CONPLA_PR ");
        EXPECT_EQ(d.Query1.recordCount(), 7);
    });
}

// Return in the code box leaves the activation command untouched. A digit key runs the code
// search, and "2" matches only 2.0.0.0.0.00.00.
TEST_F(LocalizaBalcoTest, EnterInTheCodeBoxDoesNotSearch)
{
    withDialog([](Tfrmlocalizabalco& d) {
        d.editcodigo->setText("2");
        d.editcodigoKeyUp(Qt::Key_Return);
        EXPECT_EQ(d.Query1.commandText, "SELECT * FROM CONPLA_PR");
        d.editcodigoKeyUp(Qt::Key_2);
        EXPECT_EQ(codes(d.Query1), std::vector<std::string>{"2.0.0.0.0.00.00"});
    });
}

// blanks is the indentation expected for balco, which applies to both the code and the title
// texts.
struct LevelCase {
    const char* balco;
    int blanks;
};

// Uses no fixture: Recuo and the two GetText functions are called as static functions and need no
// dialog or database.
class IndentTest : public ::testing::TestWithParam<LevelCase> {};

// Per the cases, the first place alone gives 1 blank and each further non-zero place up to the
// fifth adds one, so level 5 gives 5. Any non-zero sixth part gives 6, and so do a code as short
// as "1.1" and an empty code.
TEST_P(IndentTest, CodeAndTitleAreIndentedByTheAccountsLevel)
{
    const std::string pad(static_cast<size_t>(GetParam().blanks), ' ');
    EXPECT_EQ(Tfrmlocalizabalco::Recuo(GetParam().balco), GetParam().blanks);
    EXPECT_EQ(Tfrmlocalizabalco::Query1BALCOGetText(GetParam().balco), pad + GetParam().balco);
    // The title is indented by its account's code, so the same "CAIXA" gets different padding on
    // different rows.
    EXPECT_EQ(Tfrmlocalizabalco::Query1TITCOGetText(GetParam().balco, "CAIXA"), pad + "CAIXA");
}

// 1.1.1.1.1.01.01 also gives 6, so a non-zero seventh part adds nothing beyond the sixth.
INSTANTIATE_TEST_SUITE_P(Levels, IndentTest,
                         ::testing::Values(LevelCase{"1.0.0.0.0.00.00", 1}, LevelCase{"1.1.0.0.0.00.00", 2},
                                           LevelCase{"1.1.1.0.0.00.00", 3}, LevelCase{"1.1.1.1.0.00.00", 4},
                                           LevelCase{"1.1.1.1.1.00.00", 5}, LevelCase{"1.1.1.1.1.01.00", 6},
                                           LevelCase{"1.1.1.1.1.01.01", 6}, LevelCase{"1.1.1.1.1.10.00", 6},
                                           LevelCase{"1.1", 6}, LevelCase{"", 6}));

// The model shows the indented texts: row 0 ATIVO with 1 blank, row 1 CAIXA with 5 and row 2 CAIXA
// GERAL with 6.
TEST_F(LocalizaBalcoTest, GridShowsIndentedTextsTitlesInRedAndAlternatingRows)
{
    withDialog([](Tfrmlocalizabalco& d) {
        const ui::DataSetModel& m = *d.DataSource1;
        EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString().toStdString(), " 1.0.0.0.0.00.00");
        EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString().toStdString(), " ATIVO");
        EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString().toStdString(), "     CAIXA");
        EXPECT_EQ(m.data(m.index(2, 1), Qt::DisplayRole).toString().toStdString(), "      CAIXA GERAL");
        struct Cell {
            int row;
            ui::CellState state;
            QColor font, background;
        };
        // Rows 0, 2 and 4 take the colour named odd and rows 1 and 5 the one named even.
        // Selection, focus or both replace the background with chosen and keep the font colour.
        const QColor red(255, 0, 0), black(0, 0, 0), odd(239, 239, 230), even(247, 247, 239), chosen(247, 222, 156);
        const Cell cells[] = {
            {0, {}, red, odd},                  // TIPO N
            {1, {}, red, even},                 // TIPO N
            {2, {}, black, odd},                // TIPO S
            {4, {}, black, odd},                // TIPO null
            {5, {}, black, even},               // TIPO empty
            {2, {true, false}, black, chosen},  // selected
            {1, {false, true}, red, chosen},    // focused
            {3, {true, true}, black, chosen},   // both
        };
        for (const Cell& c : cells) {
            // Called statically with Query1 and a row index, so colours are checked without
            // painting the grid.
            const ui::CellColours got = Tfrmlocalizabalco::gridpesquisaDrawColumnCell(d.Query1, c.row, 1, c.state);
            EXPECT_EQ(got.foreground, c.font) << c.row;
            EXPECT_EQ(got.background, c.background) << c.row;
        }
        // The grid has its own base colour, refuses editing and selects whole rows.
        EXPECT_EQ(d.gridpesquisa->palette().color(QPalette::Base), QColor(254, 250, 216));
        EXPECT_EQ(d.gridpesquisa->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(d.gridpesquisa->selectionBehavior(), QAbstractItemView::SelectRows);
    });
}

// accept is the way the user confirms the current row; refused says whether the account is a title
// that must be turned down.
struct AcceptCase {
    const char* name;
    const char* balco;
    std::function<void(Tfrmlocalizabalco&)> accept;
    bool refused;
};

class AcceptTest : public LocalizaBalcoTest, public ::testing::WithParamInterface<AcceptCase> {};

// For a refused account one Ok answer is queued before the dialog opens, so the warning box
// returns at once.
TEST_P(AcceptTest, OnlyPostableAccountsAreAccepted)
{
    if (GetParam().refused) dialogs.answer(ui::Button::Ok);
    withDialog([](Tfrmlocalizabalco& d) {
        const std::vector<std::string> all = codes(d.Query1);
        // The row index is the code's position in the sorted data set. An absent code gives the
        // record count, and the ASSERT on the next check stops the test.
        const int row = static_cast<int>(std::find(all.begin(), all.end(), GetParam().balco) - all.begin());
        // Setting the grid's current index must move the data set's current record, which the
        // ASSERT confirms before the choice is made.
        d.gridpesquisa->setCurrentIndex(d.DataSource1->index(row, 0));
        ASSERT_EQ(d.Query1.fieldByName("BALCO").asString(), GetParam().balco);
        GetParam().accept(d);
        // A refused title leaves ModalResult at None and the dialog open. A postable account
        // closes it as Accepted with the chosen record still current.
        if (GetParam().refused) {
            EXPECT_EQ(d.ModalResult, ui::Button::None);
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        } else {
            EXPECT_EQ(d.ModalResult, ui::Button::Ok);
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.Query1.fieldByName("BALCO").asString(), GetParam().balco) << "the chosen account is current";
        }
    });
    if (GetParam().refused) {
        ASSERT_EQ(dialogs.shown().size(), 1u);
        // The warning is the only box; it tells the user to choose black accounts because red ones
        // are titles.
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Escolha somente as contas da cor preta, pois as de cor vermelha são títulos!");
        EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
        EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Warning);
    } else {
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

void clickOk(Tfrmlocalizabalco& d)
{
    d.btnok->click();
}
void enterInGrid(Tfrmlocalizabalco& d)
{
    // Return with its "\r" text goes straight to the grid, as a key pressed there would.
    sendKey(d.gridpesquisa, Qt::Key_Return, "\r");
}
void doubleClick(Tfrmlocalizabalco& d)
{
    // Calls the double-click handler directly instead of simulating two mouse clicks.
    d.gridpesquisaDblClick();
}
// The dialog has no default button: "Ok" takes Enter where it has the keys.
void enterOnOk(Tfrmlocalizabalco& d)
{
    // Tab focus, asserted next, makes the key click land on the button itself.
    d.btnok->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(d.btnok->hasFocus());
    QTest::keyClick(d.btnok, Qt::Key_Return);
}

// Three titles, all with TIPO 'N', are refused through each of the three ways. Accounts with TIPO
// 'S', NULL or empty are accepted, so only 'N' blocks a choice.
INSTANTIATE_TEST_SUITE_P(
    Choices, AcceptTest,
    ::testing::Values(AcceptCase{"TitleRefusedByOk", "1.1.1.1.1.00.00", clickOk, true},
                      AcceptCase{"TitleRefusedByEnter", "1.0.0.0.0.00.00", enterInGrid, true},
                      AcceptCase{"TitleRefusedByDoubleClick", "2.0.0.0.0.00.00", doubleClick, true},
                      AcceptCase{"PostableByOk", "1.1.1.1.1.01.00", clickOk, false},
                      AcceptCase{"PostableByEnter", "1.1.1.1.2.01.00", enterInGrid, false},
                      AcceptCase{"NullTypeByDoubleClick", "1.2.1.1.1.01.00", doubleClick, false},
                      AcceptCase{"EmptyTypeByOk", "1.2.1.1.1.01.01", clickOk, false},
                      AcceptCase{"TitleRefusedByEnterOnOk", "1.1.1.1.1.00.00", enterOnOk, true},
                      AcceptCase{"PostableByEnterOnOk", "1.1.1.1.1.01.00", enterOnOk, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty list has no current row: its type reads empty, which is no title, so "Ok" closes the
// dialog with OK, clicked or reached by Enter in the grid.
struct EmptyListCase {
    const char* name;
    // accept closes or tries to close the dialog on the empty list.
    std::function<void(Tfrmlocalizabalco&)> accept;
};

class EmptyListTest : public LocalizaBalcoTest, public ::testing::WithParamInterface<EmptyListCase> {};

TEST_P(EmptyListTest, OkClosesWithOk)
{
    // Typed through QTest key clicks; the lower-case letters still produce an upper-cased pattern,
    // which matches no title.
    withDialog([](Tfrmlocalizabalco& d) {
        d.Editnome->setFocus();
        QTest::keyClicks(d.Editnome, "inexistente");
        ASSERT_EQ(d.Query1.commandText, "select * from CONPLA_PR where  (Upper(TITCO) like 'INEXISTENTE%')");
        ASSERT_TRUE(d.Query1.isEmpty());
        GetParam().accept(d);
        EXPECT_EQ(d.ModalResult, ui::Button::Ok);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // An accepted dialog is hidden, unlike a refused one, which stays visible.
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EmptyListTest,
    ::testing::Values(EmptyListCase{"OkClicked", [](Tfrmlocalizabalco& d) { QTest::mouseClick(d.btnok, Qt::LeftButton); }},
                      EmptyListCase{"EnterInTheGrid",
                                    [](Tfrmlocalizabalco& d) {
                                        d.gridpesquisa->setFocus();
                                        QTest::keyClick(d.gridpesquisa, Qt::Key_Return);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// "Cancela" takes Enter where it has the keys: the dialog closes as cancelled.
TEST_F(LocalizaBalcoTest, EnterOnCancelaCancels)
{
    // Tab focus is asserted so that Return reaches the button and not another widget.
    withDialog([](Tfrmlocalizabalco& d) {
        d.btncancel->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(d.btncancel->hasFocus());
        QTest::keyClick(d.btncancel, Qt::Key_Return);
        EXPECT_EQ(d.ModalResult, ui::Button::Cancel);
        // Closing by Cancela gives Cancel as ModalResult and Rejected as the dialog result.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

// Down in the code box moves to the title box and Up moves back. Return in either box moves focus
// to the grid.
TEST_F(LocalizaBalcoTest, KeyboardMovesBetweenTheBoxesAndTheGrid)
{
    withDialog([](Tfrmlocalizabalco& d) {
        d.editcodigo->setFocus();
        sendKey(d.editcodigo, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), d.Editnome);
        sendKey(d.Editnome, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), d.editcodigo);
        sendKey(d.editcodigo, Qt::Key_Return, "\r");
        EXPECT_EQ(QApplication::focusWidget(), d.gridpesquisa);
        d.Editnome->setFocus();
        sendKey(d.Editnome, Qt::Key_Return, "\r");
        EXPECT_EQ(QApplication::focusWidget(), d.gridpesquisa);
        // Return from the title box also relists the whole plan, as in the key-handler test.
        EXPECT_EQ(d.Query1.recordCount(), 7);
    });
}

// A message box owned by the dialog is shown, made active and destroyed at the end of the block.
// Returning from it must keep the "banco" search, whose 2 rows are the two titles starting with
// BANCO.
TEST_F(LocalizaBalcoTest, ClosingAMessageBoxDoesNotActivateTheDialogAnew)
{
    withDialog([](Tfrmlocalizabalco& d) {
        d.Editnome->setText("banco");
        d.EditnomeKeyUp(Qt::Key_O);
        ASSERT_EQ(d.Query1.recordCount(), 2);
        {
            QMessageBox box(QMessageBox::Warning, "Atenção", "aviso", QMessageBox::Ok, &d);
            box.setWindowModality(Qt::ApplicationModal);
            box.show();
            QApplication::setActiveWindow(&box);
            QApplication::processEvents();
        }
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        EXPECT_EQ(d.Query1.recordCount(), 2) << "the search stays";

        // Coming back from an unrelated window runs activation again, and activation reloads all 7
        // rows.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        EXPECT_EQ(d.Query1.recordCount(), 7) << "activated from another window: the whole plan again";
    });
}

TEST_F(LocalizaBalcoTest, MissingPlanIsReportedOnActivation)
{
    // Without the table, the query run on activation fails. The single queued Ok answers the
    // structure-error box, and Query1 stays inactive.
    inst.exec("DROP TABLE CONPLA_PR");
    dialogs.answer(ui::Button::Ok);
    withDialog([](Tfrmlocalizabalco& d) { EXPECT_FALSE(d.Query1.active()); });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "ERRO DE ESTRUTURA");
}

// answerModal replaces the modal run: the callback gets the dialog while it is modal. Activation
// does not happen there, so FormActivate is called by hand, and returning Rejected closes it.
TEST_F(LocalizaBalcoTest, MenuCommandShowsTheDialogWithoutButtonsAndFreesIt)
{
    bool ran = false;
    dialogs.answerModal([](QWidget& w) {
        auto& d = static_cast<Tfrmlocalizabalco&>(w);
        EXPECT_EQ(frmlocalizabalco, &d);
        // Opened from the menu, the dialog shows neither Ok nor Cancela.
        EXPECT_TRUE(d.btnok->isHidden());
        EXPECT_TRUE(d.btncancel->isHidden());
        d.FormActivate();
        EXPECT_EQ(d.Query1.recordCount(), 7);
        return static_cast<int>(QDialog::Rejected);
    });
    testprog::runProgram(testprog::kLauncher, [&] {
        PrincipalPrev->PlanodeContas2Click();
        // Once the menu command returns, the dialog has been freed and the global is cleared.
        EXPECT_EQ(frmlocalizabalco, nullptr);
        ran = true;
    });
    EXPECT_TRUE(ran);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The modal run is recorded as the only dialog, of kind Modal.
    EXPECT_EQ(dialogs.shown()[0].kind, ui::RecordedDialog::Modal);
}

}  // namespace

namespace {

TEST_F(LocalizaBalcoTest, ScreenshotOfTheDialog)
{
    QImage shot;
    withDialog([&](Tfrmlocalizabalco& d) {
        // The third row is made current so the picture shows a selected row; processEvents lets
        // the grid repaint before it is grabbed.
        d.gridpesquisa->setCurrentIndex(d.DataSource1->index(2, 0));
        QApplication::processEvents();
        shot = d.grab().toImage();
    });
    ASSERT_FALSE(shot.isNull());
    // The folder named by the PREV_ARTIFACTS_DIR macro is created if missing. A failed save
    // reports the file's path.
    QDir().mkpath(PREV_ARTIFACTS_DIR);
    const QString file = QString(PREV_ARTIFACTS_DIR) + "/Ulocalizabalco.png";
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
}

}  // namespace
