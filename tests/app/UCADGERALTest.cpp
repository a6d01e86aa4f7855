// The general-information form: the one row of PREV_RESPONSAVEL, seeded from CADCLI when missing,
// stored on "&Ok" and discarded on "&Cancela".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/UCADGERAL.h"
#include "app/udmPrev.h"
#include "app/uPrincipalPrev.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/ModalSteps.h"
#include "support/QtApp.h"

namespace {

using Row = std::map<std::string, std::string>;

// Types a text into an edit key by key, as a user does.
void type(QLineEdit* edit, const QString& text)
{
    // Focus and a full selection make the first key replace whatever the edit holds, so the result
    // is the typed text alone. Letters are sent with the key code of their upper case, as Qt's
    // letter keys are numbered, while the event's text keeps the real case: 'a' goes out as key
    // 0x41 with text "a".
    edit->setFocus();
    edit->selectAll();
    for (QChar c : text) {
        const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Any update of PREV_RESPONSAVEL fails with the RESPONSAVEL_BLOQUEADO exception, whose message is
// "Cadastro bloqueado". Inserts are not touched, so a seed can still be stored.
const char* const kRecusaAlteracao =
    "CREATE TRIGGER PREV_RESPONSAVEL_RECUSA FOR PREV_RESPONSAVEL BEFORE UPDATE AS BEGIN "
    "EXCEPTION RESPONSAVEL_BLOQUEADO; END";

// Each test gets its own installation, built before SetUp runs, and its own scripted dialogs,
// which record every dialog shown in order and give the queued answers.
class CadGeralTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object must exist before any widget or the program is created.
        testsupport::ensureQtApp();
        inst.createDatabases();
        // The program's table exists before the start, so that tests can put triggers on it; the start
        // seeds it.
        inst.exec(TdmPrev::PrevTables().front().createStatement);
        // Public rights on the table let the program's connection read and write it; some tests
        // take part of them back later.
        inst.exec("GRANT ALL ON PREV_RESPONSAVEL TO PUBLIC");
    }
    // The order matters: the trigger refers to the exception, so the exception and its usage right
    // must exist before the trigger is created.
    void refuseUpdates()
    {
        inst.exec("CREATE EXCEPTION RESPONSAVEL_BLOQUEADO 'Cadastro bloqueado'");
        inst.exec("GRANT USAGE ON EXCEPTION RESPONSAVEL_BLOQUEADO TO PUBLIC");
        inst.exec(kRecusaAlteracao);
    }

    // Starts the program (which seeds PREV_RESPONSAVEL), runs `before`, then clicks "Informações Gerais"
    // and works on the form with `onForm`, whose result is the modal result.
    void openForm(const std::function<int(Tfrmcadgeral&)>& onForm, const std::function<void()>& before = {})
    {
        // Set only at the end of the callback, so a run that never reaches the menu command fails
        // the test instead of passing silently.
        bool ran = false;
        testprog::runProgram(testprog::kLauncher, [&] {
            if (before) before();
            // Registered before the trigger, so the modal form opened by the menu command is
            // handed to `onForm`, and its return value becomes the form's modal result.
            dialogs.answerModal([&](QWidget& w) { return onForm(static_cast<Tfrmcadgeral&>(w)); });
            // The menu command runs to its end inside this call, form included; only then is the
            // form's global checked.
            PrincipalPrev->DadosGerais1->trigger();
            EXPECT_EQ(frmcadgeral, nullptr) << "the form is freed when the menu command ends";
            ran = true;
        });
        EXPECT_TRUE(ran);
    }

    // Reads through a fresh owner connection, so the rows show what the database holds, not what
    // the form's data set holds. A NULL becomes "<null>", so it stays distinct from an empty
    // string.
    std::vector<Row> rows()
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        const DataPacket p = c.select("SELECT * FROM PREV_RESPONSAVEL");
        std::vector<Row> result;
        for (const auto& values : p.rows) {
            Row r;
            for (size_t i = 0; i < p.fields.size(); ++i)
                r[p.fields[i].name] = values[i].isNull() ? "<null>" : values[i].asString();
            result.push_back(r);
        }
        return result;
    }

    testdb::Installation inst{"2018"};
    ui::ScriptedDialogs dialogs;
};

// Both openings record the row count while the form is shown. {1, 1} means the row exists by the
// time the form appears and a second opening does not add another.
TEST_F(CadGeralTest, EmptyTableIsSeededFromTheEntityOnceAndShown)
{
    std::vector<size_t> counts;
    auto look = [&](Tfrmcadgeral& f) {
        counts.push_back(rows().size());
        // The CNPJ shows through its mask, with dots, slash and hyphen, while the stored value
        // checked below holds the digits only.
        EXPECT_EQ(f.EditOf("ENTE_NOME")->text().toStdString(), "PREFEITURA MUNICIPAL DE EXEMPLO");
        EXPECT_EQ(f.EditOf("ENTE_UF")->text().toStdString(), "SP");
        EXPECT_EQ(f.EditOf("ENTE_CNPJ")->displayText().toStdString(), "12.345.678/0001-90");
        EXPECT_EQ(f.EditOf("ENTE_ENDER")->text().toStdString(),
                  "Praça da Matriz, 100 - Centro - São José do Exemplo");
        EXPECT_EQ(f.EditOf("UNIDADE_NOME")->text().toStdString(), "");
        EXPECT_EQ(f.CDSGERAL.ChangeCount(), 0);
        // BitBtn3 is "&Cancela". The seeded row stays anyway, so the seed is stored before the
        // form is shown, not on Ok.
        f.BitBtn3->click();
        return f.result();
    };
    // The delete runs after the start has seeded the table, so the first opening exercises the
    // form's own seed.
    openForm(look, [&] { inst.exec("DELETE FROM PREV_RESPONSAVEL"); });
    openForm(look);
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1}));
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("ENTE_NOME"), "PREFEITURA MUNICIPAL DE EXEMPLO");
    EXPECT_EQ(stored[0].at("ENTE_UF"), "SP");
    EXPECT_EQ(stored[0].at("ENTE_CNPJ"), "12345678000190");
    EXPECT_EQ(stored[0].at("ENTE_ENDER"), "Praça da Matriz, 100 - Centro - São José do Exemplo");
    EXPECT_EQ(stored[0].at("UNIDADE_NOME"), "<null>");
    // Two recorded dialogs, the first a modal form: one entry per opening and no messages.
    EXPECT_TRUE(dialogs.shown().size() == 2u && dialogs.shown()[0].kind == ui::RecordedDialog::Modal);
}

// With CADCLI emptied too, the seed has no entity to copy. The name is stored as an empty string
// rather than NULL, and the address as " - ", the join of empty parts.
TEST_F(CadGeralTest, EntityWithoutRowSeedsEmptyValues)
{
    openForm([](Tfrmcadgeral& f) { f.BitBtn2->click(); return f.result(); },
             [&] {
                 inst.exec("DELETE FROM PREV_RESPONSAVEL");
                 inst.exec("DELETE FROM CADCLI");
             });
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("ENTE_ENDER"), " - ");
    EXPECT_EQ(stored[0].at("ENTE_NOME"), "");
}

// Each field of Campos() gets a value chosen by its name's suffix or built from the name.
// "UNIDADE_NOME" becomes "UNIDADE NOME digitado", cut to the field's size so every key fits.
TEST_F(CadGeralTest, EveryFieldTypedIsStoredOnOk)
{
    std::vector<Row> before;
    std::map<std::string, std::string> typed;
    int result = -1;
    openForm([&](Tfrmcadgeral& f) {
        before = rows();
        EXPECT_EQ(before.size(), 1u);
        for (const auto& campo : Tfrmcadgeral::Campos()) {
            const std::string name = campo.name;
            std::string value;
            if (name.ends_with("CNPJ")) value = "98765432000110";
            else if (name.ends_with("CEP")) value = "13560970";
            else if (name.ends_with("UF")) value = "MG";
            else if (name.ends_with("DDD")) value = "016";
            else value = name.substr(0, name.find('_')) + " " + name.substr(name.find('_') + 1) + " digitado";
            // Truncating to `campo.size` keeps the expected value equal to what the edit accepts;
            // a longer text would lose its tail in the edit.
            value = value.substr(0, static_cast<size_t>(campo.size));
            type(f.EditOf(name), QString::fromStdString(value));
            typed[name] = value;
        }
        // Typing only changes the form's data set; the table matches its earlier read until Ok.
        EXPECT_EQ(rows(), before) << "nothing is stored before Ok";
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::Ok);
        return result = f.result();
    });
    // The modal result reaches openForm's caller as QDialog::Accepted.
    EXPECT_EQ(result, QDialog::Accepted);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    // The expected value is the typed one, except where the mask's characters are stored.
    // UNIDADE_CNPJ "98765432000110" is stored as "98.765.432/0001-10", and every CEP "13560970" as
    // "13560-970". ENTE_CNPJ keeps its digits only.
    for (const auto& [name, value] : typed) {
        std::string expected = value;
        if (name == "UNIDADE_CNPJ") expected = "98.765.432/0001-10";
        if (name.ends_with("CEP")) expected = "13560-970";
        EXPECT_EQ(stored[0].at(name), expected) << name;
    }
    EXPECT_EQ(stored[0].at("ENTE_CNPJ"), "98765432000110");
    // ENTE_LEGAL_ENDERECO has no edit among the form's fields, so it stays NULL.
    EXPECT_EQ(stored[0].at("ENTE_LEGAL_ENDERECO"), "<null>") << "the form leaves it alone";
}

// `keys` are typed into `field`. `shown` is the edit's display text afterwards, and `stored` the
// column's value after Ok.
struct MaskCase {
    const char* name;
    const char* field;
    const char* keys;
    const char* shown;
    const char* stored;
};

// Reuses the fixture's openForm and rows() while taking a parameter.
class CadGeralMaskTest : public CadGeralTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(CadGeralMaskTest, MasksAndSizesBoundWhatIsTypedAndStored)
{
    const MaskCase& c = GetParam();
    openForm([&](Tfrmcadgeral& f) {
        type(f.EditOf(c.field), QString::fromUtf8(c.keys));
        EXPECT_EQ(f.EditOf(c.field)->displayText().toStdString(), c.shown);
        f.BitBtn2->click();
        return f.result();
    });
    ASSERT_EQ(rows().size(), 1u);
    // Read after the program has ended, through a fresh connection.
    EXPECT_EQ(rows()[0].at(c.field), c.stored);
}

// Each case traces one rule. The 'a' in "11a222333000144" is refused by the digit places, so the
// remaining fourteen digits fill the mask. "SPX" loses its X to a two-place field. "01699" keeps
// "016".
INSTANTIATE_TEST_SUITE_P(
    Fields, CadGeralMaskTest,
    ::testing::Values(
        MaskCase{"EntityCnpjStoresDigitsOnly", "ENTE_CNPJ", "11222333000144", "11.222.333/0001-44", "11222333000144"},
        MaskCase{"UnitCnpjStoresTheMasksCharacters", "UNIDADE_CNPJ", "11222333000144", "11.222.333/0001-44",
                 "11.222.333/0001-44"},
        MaskCase{"LettersAreRefusedByTheCnpjMask", "UNIDADE_CNPJ", "11a222333000144", "11.222.333/0001-44",
                 "11.222.333/0001-44"},
        MaskCase{"EntityCepStoresTheHyphen", "ENTE_CEP", "01310100", "01310-100", "01310-100"},
        MaskCase{"UnitCepStoresTheHyphen", "UNIDADE_CEP", "01310100", "01310-100", "01310-100"},
        MaskCase{"StateHoldsTwoCharacters", "UNIDADE_UF", "SPX", "SP", "SP"},
        MaskCase{"AreaCodeHoldsThreeCharacters", "ENTE_DDD", "01699", "016", "016"},
        MaskCase{"AccentsAreKept", "ENTE_CARGO", "Prefeito Municipal de São José", "Prefeito Municipal de São José",
                 "Prefeito Municipal de São José"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key pressed on a widget, as a user does.
void press(QWidget* widget, Qt::Key key)
{
    // Unlike `type`, sends no text, only the key itself, as Tab, Return or Escape need.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// The exact message expected when a half-typed masked edit is left.
const char* const kCampoInvalido =
    "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior";

// Each case leaves the CEP edit in a different way; the same refusal must follow from all of them.
struct ShortCepCase {
    const char* name;
    // Leaves the CEP edit, or saves straight from it.
    std::function<void(Tfrmcadgeral&)> leave;
};

class CadGeralShortCepTest : public CadGeralTest, public ::testing::WithParamInterface<ShortCepCase> {};

// "123" typed into a CEP (five digits required) is refused with the translated invalid-input message,
// once; the edit keeps the focus, nothing is stored, Escape takes the typing back and "&Ok" then
// saves the rest.
TEST_P(CadGeralShortCepTest, HalfTypedCepIsRefusedAndNotStored)
{
    // The form is shown and activated for real, so focus moves as it does for a user and the focus
    // checks below mean something.
    std::vector<Row> before;
    openForm([&](Tfrmcadgeral& f) {
        before = rows();
        f.show();
        f.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &f);
        QLineEdit* cep = f.EditOf("ENTE_CEP");
        type(f.EditOf("ENTE_NOME"), "NOVO NOME");
        type(cep, "123");
        // Three digits fill only part of the five required places; the rest show the '_' blank.
        EXPECT_EQ(cep->displayText().toStdString(), "123__-___");

        // Queued before the edit is left, so the invalid-input message is answered when it
        // appears.
        dialogs.answer(ui::Button::Ok);
        GetParam().leave(f);
        QApplication::processEvents();
        // Two entries, the modal form and a single message: leaving the edit does not report
        // twice.
        EXPECT_EQ(dialogs.shown().size(), 2u) << "one message";
        EXPECT_EQ(dialogs.shown().back().text, kCampoInvalido);
        EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
        EXPECT_EQ(dialogs.shown().back().icon, ui::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget(), cep);
        EXPECT_EQ(f.ModalResult, ui::Button::None) << "the form stays open";
        EXPECT_EQ(rows(), before) << "nothing is stored";

        // Escape restores the edit's earlier content instead of closing the form, as the message
        // tells the user.
        press(cep, Qt::Key_Escape);
        EXPECT_EQ(f.ModalResult, ui::Button::None) << "Escape takes the typing back, the form stays open";
        EXPECT_EQ(cep->displayText().toStdString(), "_____-___");
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::Ok);
        return f.result();
    });
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].at("ENTE_NOME"), "NOVO NOME");
    // The CEP column keeps its value from before the form, while the name typed in the same
    // session is stored.
    EXPECT_EQ(rows()[0].at("ENTE_CEP"), before.at(0).at("ENTE_CEP"));
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// Tab moves to the next edit. The click first takes the focus as a mouse would, so the edit is
// left before Ok acts. Return reaches Ok, the default button, from the edit.
INSTANTIATE_TEST_SUITE_P(
    Leaving, CadGeralShortCepTest,
    ::testing::Values(ShortCepCase{"TabToTheNextEdit", [](Tfrmcadgeral& f) { press(f.EditOf("ENTE_CEP"), Qt::Key_Tab); }},
                      ShortCepCase{"ClickOnOk",
                                   [](Tfrmcadgeral& f) {
                                       f.BitBtn2->setFocus(Qt::MouseFocusReason);
                                       f.BitBtn2->click();
                                   }},
                      ShortCepCase{"EnterOnTheEdit", [](Tfrmcadgeral& f) { press(f.EditOf("ENTE_CEP"), Qt::Key_Return); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel drops the pending changes: the change count goes back to zero and the table matches its
// first read.
TEST_F(CadGeralTest, CancelAfterTypingLeavesTheTableUnchanged)
{
    std::vector<Row> before;
    openForm([&](Tfrmcadgeral& f) {
        before = rows();
        type(f.EditOf("ENTE_NOME"), "OUTRO NOME");
        type(f.EditOf("UNIDADE_EMAIL"), "rpps@exemplo.gov.br");
        f.BitBtn3->click();
        EXPECT_EQ(f.ModalResult, ui::Button::Cancel);
        EXPECT_EQ(f.CDSGERAL.ChangeCount(), 0);
        return f.result();
    });
    EXPECT_EQ(rows(), before);
}

// A key press alone, with no release, is enough for Escape to cancel the form.
TEST_F(CadGeralTest, EscapeCancelsLikeTheCancelButton)
{
    std::vector<Row> before;
    openForm([&](Tfrmcadgeral& f) {
        before = rows();
        type(f.EditOf("ENTE_NOME"), "OUTRO NOME");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f.EditOf("ENTE_NOME"), &escape);
        EXPECT_EQ(f.ModalResult, ui::Button::Cancel);
        return f.result();
    });
    EXPECT_EQ(rows(), before);
}

// Every update is refused and reported. A single recorded dialog, the form itself, proves Ok sent
// no update when nothing was changed. Focusing an edit beforehand checks that merely visiting it
// is not a change.
TEST_F(CadGeralTest, OkWithNothingChangedWritesNothing)
{
    // Any update would be refused and reported, which this test does not expect.
    refuseUpdates();
    std::vector<Row> before;
    openForm([&](Tfrmcadgeral& f) {
        before = rows();
        f.EditOf("ENTE_NOME")->setFocus();
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::Ok);
        return f.result();
    });
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(CadGeralTest, RefusedSaveIsReportedAndKeepsTheFormOpenWithWhatWasTyped)
{
    refuseUpdates();
    std::vector<Row> before;
    openForm([&](Tfrmcadgeral& f) {
        before = rows();
        // Answers the error message that the refused update raises.
        dialogs.answer(ui::Button::Ok);  // the report of the refused row
        type(f.EditOf("UNIDADE_LEGAL"), "MARIA DA SILVA");
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::None) << "the form stays open";
        EXPECT_EQ(f.EditOf("UNIDADE_LEGAL")->text().toStdString(), "MARIA DA SILVA");
        // After the refusal the typed row is still pending in the data set, so a later Ok can try
        // again.
        EXPECT_EQ(f.CDSGERAL.ChangeCount(), 1) << "the typed row is still pending";
        EXPECT_EQ(f.CDSGERAL.fieldByName("UNIDADE_LEGAL").asString(), "MARIA DA SILVA");
        f.BitBtn3->click();
        return f.result();
    });
    EXPECT_EQ(rows(), before);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const ui::RecordedDialog& report = dialogs.shown()[1];
    EXPECT_EQ(report.kind, ui::RecordedDialog::Message);
    // The report starts with its fixed heading and two carriage returns, holds the server's
    // message, and ends with "Operação Cancelada !!!".
    EXPECT_EQ(report.text.rfind("Atenção: O seguinte erro ocorreu: \r\r", 0), 0u) << report.text;
    EXPECT_NE(report.text.find("Cadastro bloqueado"), std::string::npos) << report.text;
    EXPECT_TRUE(report.text.ends_with("\r\rOperação Cancelada !!!")) << report.text;
}

// The generator starts at zero and GEN_ID raises it by one on each update. The first update reads
// 1 and is refused; the second reads 2 and passes.
TEST_F(CadGeralTest, SaveSucceedsOnceTheRefusalIsLifted)
{
    inst.exec("CREATE EXCEPTION RESPONSAVEL_BLOQUEADO 'Cadastro bloqueado'");
    inst.exec("GRANT USAGE ON EXCEPTION RESPONSAVEL_BLOQUEADO TO PUBLIC");
    // Refuses the first update only.
    inst.exec("CREATE GENERATOR GEN_RECUSA");
    inst.exec("GRANT USAGE ON GENERATOR GEN_RECUSA TO PUBLIC");
    inst.exec("CREATE TRIGGER PREV_RESPONSAVEL_RECUSA FOR PREV_RESPONSAVEL BEFORE UPDATE AS BEGIN "
              "IF (GEN_ID(GEN_RECUSA, 1) = 1) THEN EXCEPTION RESPONSAVEL_BLOQUEADO; END");
    openForm([&](Tfrmcadgeral& f) {
        dialogs.answer(ui::Button::Ok);  // the report of the refused row
        type(f.EditOf("UNIDADE_LEGAL"), "MARIA DA SILVA");
        // The first Ok is refused and leaves the form open; the second stores the still-pending
        // row.
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::None);
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::Ok);
        return f.result();
    });
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].at("UNIDADE_LEGAL"), "MARIA DA SILVA");
}

// The server reads the rights once per attachment: with UPDATE revoked at the start, "&Ok" is refused;
// once the right is granted, the next "&Ok" saves what was typed.
TEST_F(CadGeralTest, SaveRefusedForAMissingRightSucceedsOnceTheRightIsGranted)
{
    inst.exec("REVOKE UPDATE ON PREV_RESPONSAVEL FROM PUBLIC");
    openForm([&](Tfrmcadgeral& f) {
        // The count is taken here because the start may already have recorded dialogs; the checks
        // below are relative to it.
        const size_t antes = dialogs.shown().size();
        dialogs.answer(ui::Button::Ok);  // the report of the refused row
        type(f.EditOf("UNIDADE_LEGAL"), "MARIA DA SILVA");
        // A real mouse click on Ok rather than click(), so press and release reach the button as
        // from a user.
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult, ui::Button::None) << "the form stays open";
        EXPECT_EQ(f.CDSGERAL.ChangeCount(), 1);
        EXPECT_EQ(dialogs.shown().size(), antes + 1);
        EXPECT_EQ(dialogs.shown().back().text, "Atenção: O seguinte erro ocorreu: \r\rno permission for UPDATE access "
                                               "to TABLE PREV_RESPONSAVEL\r\rOperação Cancelada !!!");

        // The grant is made through the installation, outside the program, while the form stays
        // open with its pending row.
        inst.exec("GRANT UPDATE ON PREV_RESPONSAVEL TO PUBLIC");
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(f.ModalResult, ui::Button::Ok);
        // No new dialog: the second save reports nothing.
        EXPECT_EQ(dialogs.shown().size(), antes + 1) << dialogs.shown().back().text;
        return f.result();
    });
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].at("UNIDADE_LEGAL"), "MARIA DA SILVA");
}

// The insert trigger refuses any row without UNIDADE_NOME, so both the seed at the start and the
// form's own seed fail.
TEST_F(CadGeralTest, RefusedSeedLeavesTheFormEmptyAndTypingInsertsTheRow)
{
    // The database refuses a row without the unit's name: the seeds (at the start and in the form) fail.
    inst.exec("CREATE EXCEPTION SEM_UNIDADE 'Informe a unidade gestora'");
    inst.exec("GRANT USAGE ON EXCEPTION SEM_UNIDADE TO PUBLIC");
    inst.exec("CREATE TRIGGER PREV_RESPONSAVEL_UNIDADE FOR PREV_RESPONSAVEL BEFORE INSERT AS BEGIN "
              "IF (NEW.UNIDADE_NOME IS NULL) THEN EXCEPTION SEM_UNIDADE; END");
    // Answers the message of the start's refused seed.
    dialogs.answer(ui::Button::Ok);  // the start reports its refused seed
    openForm([](Tfrmcadgeral& f) {
        // The data set is open yet empty, so typing creates a new row and Ok inserts it, with the
        // name typed.
        EXPECT_TRUE(f.CDSGERAL.active());
        EXPECT_TRUE(f.CDSGERAL.isEmpty()) << "the refused seed is not shown";
        EXPECT_TRUE(f.EditOf("ENTE_NOME")->text().isEmpty());
        type(f.EditOf("UNIDADE_NOME"), "INSTITUTO DE PREVIDÊNCIA");
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::Ok);
        return f.result();
    });
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("UNIDADE_NOME"), "INSTITUTO DE PREVIDÊNCIA");
    // Only the typed column is filled; the refused seed's entity values never reach the row.
    EXPECT_EQ(stored[0].at("ENTE_NOME"), "<null>");
    // The start's message and the modal form: the form's own failed seed is silent.
    ASSERT_EQ(dialogs.shown().size(), 2u) << "the form itself reports no refused seed";
    EXPECT_NE(dialogs.shown()[0].text.find("Informe a unidade gestora"), std::string::npos);
}

TEST_F(CadGeralTest, OpeningErrorIsReportedAndTheFormStillOpens)
{
    // A table without one of the form's columns.
    inst.exec("DROP TABLE PREV_RESPONSAVEL");
    inst.exec("CREATE TABLE PREV_RESPONSAVEL (ENTE_NOME VARCHAR(80))");
    inst.exec("GRANT ALL ON PREV_RESPONSAVEL TO PUBLIC");
    // Answers are taken in order: first the start's error, then the form's.
    dialogs.answer(ui::Button::Ok);  // the start's own error
    dialogs.answer(ui::Button::Ok);  // the form's
    bool opened = false;
    openForm([&](Tfrmcadgeral& f) {
        opened = true;
        // With the data set closed the edits are read-only, and Ok still closes the form.
        EXPECT_FALSE(f.CDSGERAL.active());
        EXPECT_TRUE(f.EditOf("ENTE_NOME")->isReadOnly());
        f.BitBtn2->click();
        EXPECT_EQ(f.ModalResult, ui::Button::Ok);
        return f.result();
    });
    EXPECT_TRUE(opened);
    // In order: the start's error, the form's "ERRO DE ESTRUTURA" message naming CDSGERAL, then
    // the modal form.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].caption, "ERRO DE ESTRUTURA");
    EXPECT_NE(dialogs.shown()[1].text.find("CDSGERAL"), std::string::npos) << dialogs.shown()[1].text;
    EXPECT_EQ(dialogs.shown()[2].kind, ui::RecordedDialog::Modal);
}

TEST_F(CadGeralTest, LayoutCaptionsAndTabOrder)
{
    openForm([](Tfrmcadgeral& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Informações Gerais");
        EXPECT_EQ(f.size(), QSize(774, 359));
        EXPECT_EQ(f.GroupBox1->title().toStdString(), "ENTE FEDERATIVO");
        EXPECT_EQ(f.GroupBox2->title().toStdString(), "UNIDADE GESTORA");
        EXPECT_EQ(f.BitBtn2->text().toStdString(), "&Ok");
        EXPECT_TRUE(f.BitBtn2->isDefault());
        EXPECT_EQ(f.BitBtn3->text().toStdString(), "&Cancela");
        // Two groups of eleven edits give 22 names, from "ENTE_NOME" to "UNIDADE_EMAIL".
        const char* ordem[] = {"NOME", "CNPJ", "ENDER", "CEP", "UF", "LEGAL", "CPF", "CARGO", "DDD", "FONE", "EMAIL"};
        std::vector<std::string> esperado, visto;
        for (const char* grupo : {"ENTE_", "UNIDADE_"})
            for (const char* campo : ordem) esperado.push_back(std::string(grupo) + campo);
        QWidget* w = f.EditOf("ENTE_NOME");
        // Follows the focus chain from the first edit and keeps line edits only, dropping the
        // first four characters of each object name. The chain is circular, so the loop always
        // ends with 22 names.
        while (visto.size() < esperado.size()) {
            if (qobject_cast<QLineEdit*>(w)) visto.push_back(w->objectName().toStdString().substr(4));
            w = w->nextInFocusChain();
        }
        EXPECT_EQ(visto, esperado);
        f.BitBtn3->click();
        return f.result();
    });
}

}  // namespace

namespace {

// Texts longer than their edits, in every field: each edit shows the start of its text when the form
// opens, as the user meets it (the form shown for real).
TEST_F(CadGeralTest, EveryEditShowsTheStartOfItsTextWhenTheFormOpens)
{
    // One text for each edit of the ten listed, longer than the edit shows; none contains a quote,
    // so they can be placed directly in the SQL below.
    const std::pair<const char*, const char*> valores[] = {
        {"ENTE_NOME", "PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA DE SÃO JOSÉ DO RIO CLARO DO NORTE"},
        {"ENTE_ENDER", "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA, 12345 - JARDIM DAS PALMEIRAS - SÃO JOSÉ"},
        {"ENTE_LEGAL", "MARIA APARECIDA DOS SANTOS FERREIRA DE ALBUQUERQUE E SILVA"},
        {"ENTE_CARGO", "PREFEITA MUNICIPAL EM EXERCÍCIO INTERINO"},
        {"ENTE_EMAIL", "gabinete.prefeitura@saojosedoclaro.sp.gov.br"},
        {"UNIDADE_NOME", "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES PÚBLICOS MUNICIPAIS DE SÃO JOSÉ DO NORTE"},
        {"UNIDADE_ENDER", "RUA CORONEL FRANCISCO DE PAULA RODRIGUES DE ALMEIDA JUNIOR, 987 - CENTRO HISTÓRICO"},
        {"UNIDADE_LEGAL", "JOSÉ CARLOS DE OLIVEIRA MAGALHÃES PEREIRA DA COSTA"},
        {"UNIDADE_CARGO", "DIRETOR SUPERINTENDENTE DO INSTITUTO"},
        {"UNIDADE_EMAIL", "superintendencia.previdencia@saojosedoclaro.sp.gov.br"},
    };
    std::map<std::string, int> cursores;
    std::string longo;
    bool ran = false;
    // Runs the program directly instead of through openForm, so real Qt dialogs can replace the
    // scripted ones.
    testprog::runProgram(testprog::kLauncher, [&] {
        // The updates run after the start's seed, so the form opens on these texts.
        for (const auto& [campo, valor] : valores)
            inst.exec(std::string("UPDATE PREV_RESPONSAVEL SET ") + campo + " = '" + valor + "'");
        ui::Dialogs* antes = ui::installedDialogs();
        // The real dialogs show the form for real; the earlier set is kept and put back
        // afterwards.
        ui::setDialogs(&ui::qtDialogs());
        testsupport::ModalSteps steps;
        steps.on<Tfrmcadgeral>("form", [&](Tfrmcadgeral& f) {
            for (const Tfrmcadgeral::Campo& c : Tfrmcadgeral::Campos())
                cursores[c.name] = f.EditOf(c.name)->cursorPosition();
            longo = f.EditOf("ENTE_NOME")->text().toStdString();
            testsupport::clickButton(f, "&Cancela");
        });
        // The menu command runs inside the steps, which handle the "form" step and close it with
        // "&Cancela".
        steps.run([] { PrincipalPrev->DadosGerais1->trigger(); });
        ui::setDialogs(antes);
        // Nothing pending and nothing unexpected: the form step ran, and no other dialog appeared.
        EXPECT_EQ(steps.pending(), std::vector<std::string>{});
        EXPECT_EQ(steps.unexpected(), std::vector<std::string>{});
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(longo, valores[0].second);
    ASSERT_EQ(cursores.size(), Tfrmcadgeral::Campos().size());
    // A cursor at position 0 means the edit shows the start of its text.
    for (const auto& [campo, cursor] : cursores) EXPECT_EQ(cursor, 0) << campo;
}

TEST_F(CadGeralTest, ScreenshotOfTheForm)
{
    QImage shot;
    openForm([&](Tfrmcadgeral& f) {
        type(f.EditOf("UNIDADE_CNPJ"), "11222333000144");
        // Shown and processed before the grab, so the image holds the laid-out form with the typed
        // CNPJ in its mask.
        f.show();
        QApplication::processEvents();
        shot = f.grab().toImage();
        f.BitBtn3->click();
        return f.result();
    });
    ASSERT_FALSE(shot.isNull());
    // mkpath creates the folder and any missing parents.
    QDir().mkpath(PREV_ARTIFACTS_DIR);
    const QString file = QString(PREV_ARTIFACTS_DIR) + "/UCADGERAL.png";
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
}

}  // namespace

namespace {

// `mask` is in the program's "mask;save flag;blank" form and `qtMask` its Qt equivalent. `value`
// is what the shown text stores, and `filled` whether the required places are complete.
struct EditMaskCase {
    const char* mask;
    const char* qtMask;
    const char* shown;
    const char* value;
    bool filled = true;  // every required place typed, or nothing typed
};

class EditMaskTest : public ::testing::TestWithParam<EditMaskCase> {};

TEST_P(EditMaskTest, MaskAndStoredValueOfTheShownText)
{
    // In Qt's masks '9' is a required digit and '0' an optional one. "00000\-999" therefore
    // becomes "99999-000": five required digits, a literal hyphen, three optional ones.
    const TEditMask m = TEditMask::Parse(GetParam().mask);
    EXPECT_EQ(m.QtMask.toStdString(), GetParam().qtMask);
    EXPECT_EQ(m.ValueOf(QString::fromUtf8(GetParam().shown)), GetParam().value);
    EXPECT_EQ(m.Filled(QString::fromUtf8(GetParam().shown)), GetParam().filled);
}

// With save flag 0 only the typed characters are kept, so "12.34_.___/____-__" gives "1234". With
// flag 1 the mask's characters stay, blanks become spaces and the trailing ones are dropped, so
// "123__-___" gives "123  -", not filled. "_____-9__" is not filled either: only an optional place
// was typed. An all-blank text stores "" and counts as filled.
INSTANTIATE_TEST_SUITE_P(
    Masks, EditMaskTest,
    ::testing::Values(
        EditMaskCase{"99.999.999/9999-99;0;_", "00.000.000/0000-00;_", "12.345.678/0001-90", "12345678000190"},
        EditMaskCase{"99.999.999/9999-99;1;_", "00.000.000/0000-00;_", "12.345.678/0001-90", "12.345.678/0001-90"},
        EditMaskCase{"99.999.999/9999-99;0;_", "00.000.000/0000-00;_", "12.34_.___/____-__", "1234"},
        EditMaskCase{"99.999.999/9999-99;1;_", "00.000.000/0000-00;_", "__.___.___/____-__", ""},
        EditMaskCase{"00000\\-999;1;_", "99999-000;_", "13560-000", "13560-000"},
        EditMaskCase{"00000\\-999;1;_", "99999-000;_", "13560-___", "13560-"},
        EditMaskCase{"00000\\-999;1;_", "99999-000;_", "123__-___", "123  -", false},
        EditMaskCase{"00000\\-999;1;_", "99999-000;_", "_____-9__", "     -9", false},
        EditMaskCase{"00000\\-999;1;_", "99999-000;_", "_____-___", ""},
        EditMaskCase{"9.9.9.9.9.99.99;1;_", "0.0.0.0.0.00.00;_", "1.2._._._.__.__", "1.2. . . .  ."},
        EditMaskCase{">LL;0;*", ">AA;*", "SP", "SP"},
        EditMaskCase{">LL;0;*", ">AA;*", "S*", "S", false},
        EditMaskCase{"<>cc!;1; ", "!xx; ", "ab", "ab"}));

}  // namespace
