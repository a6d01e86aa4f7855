// A click on the main window's bimonthly list: bimester check, choice dialog, report or entry form.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <QWindow>
#include <QApplication>

#include "ProgramRun.h"
#include "app/AnnexRegistry.h"
#include "app/uPrincipalPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/ui/ChoiceDialog.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedDialogs.h"
#include "statements/BimonthlyAnnexForm.h"
#include "statements/Uanexo2.h"
#include "statements/Uanexo4.h"
#include "statements/Uanexo5.h"
#include "statements/udmPrevAnexoII.h"
#include "statements/udmPrevAnexoIII.h"
#include "statements/udmPrevAnexoIV.h"
#include "support/Installation.h"
#include "support/ModalSteps.h"
#include "support/QtApp.h"

namespace {

using ui::Button;
using Kind = ui::RecordedDialog::Kind;

// Each test gets the 2018 installation: a year database seeded with the schema, the base data and
// the annex2_ledger fixture, plus the chart database. Dialogs are scripted through dialogs unless
// a test swaps in the real ones.
class BimonthlyDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        // The Qt application must exist before any database or widget work in the test.
        inst.createYearDatabase({"qorv_schema.sql", "qorv_base_seed.sql", "annex2_ledger.sql"});
        inst.createChartDatabase();
    }

    // Clicks list item `item` with the bimester of combo index `bim` (-1: none) while the program runs.
    void click(int item, int bim, const std::function<void(TPrincipalPrev&)>& after = {})
    {
        // The body runs inside runProgram; if the program never reaches it, the check that ran is
        // true fails instead of the test passing silently.
        bool ran = false;
        testprog::runProgram(testprog::kLauncher, [&] {
            TPrincipalPrev& w = *PrincipalPrev;
            // Index -1 leaves the combo with no bimester selected; otherwise combo index 2 stands
            // for bimester 3, May and June, as the stored rows and report texts below show.
            w.cbBim->setCurrentIndex(bim);
            w.lstBIMESTRAIS->setCurrentItem(w.lstBIMESTRAIS->topLevelItem(item));
            // The handler is called directly and synchronously, so every scripted answer it needs
            // must already be queued.
            w.lstBIMESTRAISClick();
            // The handler must free the Annex II entry form before returning, whatever was
            // answered.
            EXPECT_EQ(frmanexo4, nullptr) << "the entry form is freed when the click ends";
            if (after) after(w);
            ran = true;
        });
        EXPECT_TRUE(ran);
    }

    // The same click with the real dialogs, the modal windows worked by steps.
    void clickWithRealDialogs(int item, int bim, testsupport::ModalSteps& steps)
    {
        // The fixture's own click runs the handler once under the scripted dialogs, and this
        // Cancel ends that first run. In the after callback the real Qt dialogs are installed, the
        // handler runs a second time under the modal steps, and then the previous dialogs are put
        // back so that later checks see the scripted ones.
        dialogs.answer(Button::Cancel);  // the click of the fixture, scripted
        click(item, bim, [&](TPrincipalPrev& w) {
            ui::Dialogs* antes = ui::installedDialogs();
            ui::setDialogs(&ui::qtDialogs());
            steps.run([&] { w.lstBIMESTRAISClick(); });
            ui::setDialogs(antes);
        });
    }

    // Counts the PREV_ANEXO4 rows saved for a bimester through a separate owner connection, apart
    // from the program's own connection.
    size_t storedRows(int bim)
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        return c.select("SELECT * FROM PREV_ANEXO4 WHERE BIM = ?", {bim}).rows.size();
    }

    // The item's state index: the tests expect 0 for a marked item and -1 for an unmarked one.
    static int mark(TPrincipalPrev& w, int item)
    {
        return TPrincipalPrev::StateIndex(w.lstBIMESTRAIS->topLevelItem(item));
    }

    // The kinds of the shown dialogs in order, for comparing whole sequences.
    std::vector<Kind> kinds() const
    {
        std::vector<Kind> k;
        for (const auto& d : dialogs.shown()) k.push_back(d.kind);
        return k;
    }

    testdb::Installation inst{"2018"};
    ui::ScriptedDialogs dialogs;
};

TEST_F(BimonthlyDispatchTest, WithoutBimesterWarnsDropsTheBimesterListDownAndCreatesNoForm)
{
    // One OK for the "Especifique o bimestre!" warning.
    dialogs.answer(Button::Ok);
    click(0, -1, [](TPrincipalPrev& w) {
        // The bimester list is expected to drop down; hidePopup closes it so the program run can
        // end.
        EXPECT_TRUE(w.cbBim->view()->isVisible()) << "the bimester list is dropped down";
        w.cbBim->hidePopup();
        EXPECT_EQ(mark(w, 0), -1);
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, Kind::Message);
    EXPECT_EQ(dialogs.shown()[0].text, "Especifique o bimestre!");
    EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Warning);
}

TEST_F(BimonthlyDispatchTest, ChoiceDialogOffersViewTypeAndCancel)
{
    dialogs.answer(Button::Cancel);
    // Cancel is the choice dialog's answer, yet the item is still marked.
    click(0, 2, [&](TPrincipalPrev& w) { EXPECT_EQ(mark(w, 0), 0) << "cancelling still marks the item"; });
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::Choice});
    const ui::RecordedDialog& d = dialogs.shown()[0];
    EXPECT_EQ(d.text, "O que fazer ?");
    EXPECT_EQ(d.caption, "Escolha a Opção");
    EXPECT_EQ(d.icon, ui::Icon::Question);
    EXPECT_EQ(d.width, 300);
    EXPECT_EQ(d.defaultButton, Button::Yes);
    struct Botao {
        Button result;
        const char* caption;
        int width, left;
        bool hand;
    };
    // Expected result, caption, width, left edge and hand cursor of each choice button, in order.
    const Botao botoes[] = {{Button::Yes, "&Visualizar", 80, 14, true},
                            {Button::No, "&Digitar", 80, 102, true},
                            {Button::Cancel, "&Cancelar", 80, 187, false}};
    ASSERT_EQ(d.choiceButtons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.choiceButtons[i].result, botoes[i].result) << i;
        EXPECT_EQ(d.choiceButtons[i].caption, botoes[i].caption) << i;
        EXPECT_EQ(d.choiceButtons[i].width, botoes[i].width) << i;
        EXPECT_EQ(d.choiceButtons[i].left, botoes[i].left) << i;
        EXPECT_EQ(d.choiceButtons[i].handCursor, botoes[i].hand) << i;
    }
    // Cancelling saves nothing for bimester 3.
    EXPECT_EQ(storedRows(3), 0u);
}

// The dialog itself, as Qt shows it: as wide as the table says, its buttons where the table puts them.
TEST_F(BimonthlyDispatchTest, RealChoiceDialogIs300WideWithItsButtonsAtTheirPlaces)
{
    struct Visto {
        std::string caption;
        int left, width;
        bool hand, isDefault;
    };
    int largura = 0;
    std::string titulo, pergunta;
    std::vector<Visto> botoes;
    testsupport::ModalSteps steps;
    // Runs when the real choice dialog opens. It records its size, title, the last non-empty label
    // as the question, and each push button's geometry, cursor and default flag. It then clicks
    // Cancel so the modal loop ends.
    steps.on<QDialog>("choice", [&](QDialog& d) {
        largura = d.width();
        titulo = d.windowTitle().toStdString();
        for (QLabel* l : d.findChildren<QLabel*>())
            if (!l->text().isEmpty()) pergunta = l->text().toStdString();
        for (QPushButton* b : d.findChildren<QPushButton*>())
            botoes.push_back({b->text().toStdString(), b->x(), b->width(),
                              b->cursor().shape() == Qt::PointingHandCursor, b->isDefault()});
        testsupport::saveScreenshot(d, "choice-dialog.png");
        testsupport::clickButton(d, "&Cancelar");
    });
    // Item 1 with bimester index 2. Its question, checked below, has no blank before the mark,
    // unlike item 0's scripted question.
    clickWithRealDialogs(1, 2, steps);
    // No pending steps means every step was reached, and no unexpected ones means no other modal
    // window appeared.
    EXPECT_EQ(steps.pending(), std::vector<std::string>{});
    EXPECT_EQ(steps.unexpected(), std::vector<std::string>{});
    EXPECT_EQ(largura, 300);
    EXPECT_EQ(titulo, "Escolha a Opção");
    EXPECT_EQ(pergunta, "O que fazer?");
    const Visto esperado[] = {{"&Visualizar", 14, 80, true, true},
                              {"&Digitar", 102, 80, true, false},
                              {"&Cancelar", 187, 80, false, false}};
    ASSERT_EQ(botoes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(botoes[i].caption, esperado[i].caption) << i;
        EXPECT_EQ(botoes[i].left, esperado[i].left) << i;
        EXPECT_EQ(botoes[i].width, esperado[i].width) << i;
        EXPECT_EQ(botoes[i].hand, esperado[i].hand) << i;
        EXPECT_EQ(botoes[i].isDefault, esperado[i].isDefault) << i;
    }
}

// The real choice dialog answered from the keyboard; what the dispatch shows next tells the answer: the
// warning of a bimester never saved, then the entry form, for "&Visualizar"; the entry form for "&Digitar";
// nothing for "&Cancelar".
struct ChoiceKeys {
    // One way of answering the real choice dialog, and the button that way is expected to pick.
    const char* name;
    std::function<void(QDialog&)> keys;
    Button answer;
};

void PrintTo(const ChoiceKeys& c, std::ostream* os)
{
    *os << c.name;
}

// Keys pressed one after the other where the focus is in the dialog.
std::function<void(QDialog&)> pressing(std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    // Each key goes to the focused widget when it belongs to this dialog, otherwise to the dialog
    // itself, so keys are not lost if the focus is elsewhere.
    return [keys](QDialog& d) {
        for (const auto& [key, modifiers] : keys) {
            QWidget* to = QApplication::focusWidget();
            QTest::keyClick(to && to->window() == &d ? to : &d, key, modifiers);
        }
    };
}

// Plain and Alt letters, Escape, the close box and focus plus Enter must each pick the expected
// button.
const ChoiceKeys kChoiceKeys[] = {
    {"PlainV", pressing({{Qt::Key_V, Qt::NoModifier}}), Button::Yes},
    {"PlainD", pressing({{Qt::Key_D, Qt::NoModifier}}), Button::No},
    {"PlainC", pressing({{Qt::Key_C, Qt::NoModifier}}), Button::Cancel},
    {"AltV", pressing({{Qt::Key_V, Qt::AltModifier}}), Button::Yes},
    {"AltD", pressing({{Qt::Key_D, Qt::AltModifier}}), Button::No},
    {"AltC", pressing({{Qt::Key_C, Qt::AltModifier}}), Button::Cancel},
    {"Escape", pressing({{Qt::Key_Escape, Qt::NoModifier}}), Button::Cancel},
    {"CloseBox", [](QDialog& d) { d.windowHandle()->close(); }, Button::Cancel},
    // A letter that no caption marks does nothing.
    {"LetterOfNoButtonThenEscape", pressing({{Qt::Key_X, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}}),
     Button::Cancel},
    // Enter clicks the button that has the focus: "&Visualizar" first, the next ones after Tab.
    {"Enter", pressing({{Qt::Key_Return, Qt::NoModifier}}), Button::Yes},
    {"TabEnter", pressing({{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}), Button::No},
    {"TabTabEnter",
     pressing({{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}}),
     Button::Cancel},
};

// Reuses the bimonthly fixture with a ChoiceKeys parameter.
class ChoiceKeysTest : public BimonthlyDispatchTest, public ::testing::WithParamInterface<ChoiceKeys> {};

TEST_P(ChoiceKeysTest, RealDialogAnsweredFromTheKeyboard)
{
    const Button answer = GetParam().answer;
    bool closedByKeys = false;
    std::vector<std::string> seen;  // what the dispatch showed after the dialog
    testsupport::ModalSteps steps;
    steps.on<ui::ChoiceDialog>("choice", [&](ui::ChoiceDialog& d) {
        ASSERT_EQ(d.windowTitle().toStdString(), "Escolha a Opção");
        d.activateWindow();  // Alt with a letter reaches the active window only
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Waits up to 30 seconds for the dialog to disappear; if it is still visible, closedByKeys
        // stays false.
        GetParam().keys(d);
        // Alt with a letter clicks after the button has shown itself pressed.
        closedByKeys = QTest::qWaitFor([&] { return !d.isVisible(); }, 30000);
    });
    // Only Yes on a never-saved bimester leads to the warning, which is accepted so the entry form
    // can follow.
    if (answer == Button::Yes)
        steps.on<QMessageBox>("warning", [&](QMessageBox& b) {
            seen.push_back(b.text().toStdString());
            b.accept();
        });
    // Both Yes and No end at the Annex II entry form, which is rejected so nothing is saved.
    if (answer == Button::Yes || answer == Button::No)
        steps.on<BimonthlyAnnexForm>("entry form", [&](BimonthlyAnnexForm& f) {
            seen.push_back(f.windowTitle().toStdString());
            f.done(QDialog::Rejected);
        });
    clickWithRealDialogs(0, 2, steps);
    EXPECT_EQ(steps.pending(), std::vector<std::string>{});
    EXPECT_EQ(steps.unexpected(), std::vector<std::string>{});
    EXPECT_TRUE(closedByKeys);
    const std::string formulario = "Demonstrativo das receitas e despesas do RPPS - Anexo II";
    // Yes expects the warning and then the form title, No only the form title, and Cancel nothing.
    const std::vector<std::string> esperado =
        answer == Button::Yes
            ? std::vector<std::string>{"Os dados ainda não foram digitados! Digite primeiramente as informações!",
                                       formulario}
        : answer == Button::No ? std::vector<std::string>{formulario}
                               : std::vector<std::string>{};
    EXPECT_EQ(seen, esperado);
    // The rejected form leaves bimester 3 without stored rows, whatever was answered.
    EXPECT_EQ(storedRows(3), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, ChoiceKeysTest, ::testing::ValuesIn(kChoiceKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BimonthlyDispatchTest, ViewingAnUnsavedBimesterSaysSoAndOpensTheEntryForm)
{
    // Yes picks viewing, and OK answers the warning that the bimester has no saved data.
    dialogs.answer(Button::Yes);
    dialogs.answer(Button::Ok);
    int linhas = 0;
    // Runs in place of the modal entry form; it counts the rows loaded into CDSMES and closes the
    // form with Cancel, so nothing is stored.
    dialogs.answerModal([&](QWidget& form) {
        EXPECT_EQ(&form, frmanexo4);
        linhas = dmPrevAnexoII->CDSMES.recordCount();
        static_cast<Tfrmanexo4&>(form).ModalResult = Button::Cancel;  // closed without saving
        return 0;
    });
    click(0, 2, [&](TPrincipalPrev& w) { EXPECT_EQ(mark(w, 0), 0); });
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Choice, Kind::Message, Kind::Modal}));
    EXPECT_EQ(dialogs.shown()[1].text, "Os dados ainda não foram digitados! Digite primeiramente as informações!");
    EXPECT_EQ(dialogs.shown()[1].caption, "Atenção");
    EXPECT_EQ(dialogs.shown()[1].icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.shown()[2].formName, "Tfrmanexo4");
    EXPECT_EQ(dialogs.shown()[2].caption, "Demonstrativo das receitas e despesas do RPPS - Anexo II");
    // The form opens with 37 lines loaded, and none of them reach PREV_ANEXO4.
    EXPECT_EQ(linhas, 37);
    EXPECT_EQ(storedRows(3), 0u);
}

TEST_F(BimonthlyDispatchTest, TypingSavesTheBimesterAndViewingThenPreviewsItsReport)
{
    dialogs.answer(Button::No);
    // The answers for the form's own prompts are queued inside the callback because BitBtn1 and
    // btnOk raise them while the form is open. The callback returns 1 only when btnOk left
    // ModalResult at Ok.
    dialogs.answerModal([&](QWidget& w) {
        auto& form = static_cast<Tfrmanexo4&>(w);
        dialogs.answer(Button::Yes);
        dialogs.answer(Button::Ok);
        form.BitBtn1->click();
        form.btnOk->click();
        return form.ModalResult == Button::Ok ? 1 : 0;
    });
    click(0, 2);
    // Combo index 2 stores its 37 lines under BIM 3 and nothing under BIM 2.
    EXPECT_EQ(storedRows(3), 37u);
    EXPECT_EQ(storedRows(2), 0u);

    // The second click views the now saved bimester and goes straight to the preview, with no
    // warning.
    dialogs.answer(Button::Yes);
    std::vector<std::string> texts;
    std::string fileName;  // proposed on saving
    dialogs.answerPreview([&](const report::Document& doc) {
        EXPECT_NE(frmanexo4, nullptr) << "the entry form exists while the report prints";
        for (const auto& p : doc.pages)
            for (const auto& t : p.texts()) texts.push_back(t);
        fileName = doc.fileName;
    });
    click(0, 2);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PERIODO: MAIO E JUNHO"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "MAIO/2018"), texts.end());
    // The text "2.000,00" is the May contribution amount from the seeded ledger, as the failure
    // message names it.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2.000,00"), texts.end()) << "May's 1218.01.1 contributions";
    // The proposed file name carries the annex, the bimester number and the year.
    EXPECT_EQ(fileName, "Anexo II - 3º bimestre 2018");
}

TEST_F(BimonthlyDispatchTest, EntryFormIsFreedAndTheItemNotMarkedWhenAnErrorEscapes)
{
    dialogs.answer(Button::No);
    // An exception thrown from inside the modal form must pass through the click handler.
    dialogs.answerModal([](QWidget&) -> int { throw Exception("falha na digitação"); });
    bool ran = false;
    // Written without click() because the handler is expected to throw here.
    testprog::runProgram(testprog::kLauncher, [&] {
        TPrincipalPrev& w = *PrincipalPrev;
        w.cbBim->setCurrentIndex(2);
        w.lstBIMESTRAIS->setCurrentItem(w.lstBIMESTRAIS->topLevelItem(0));
        EXPECT_THROW(w.lstBIMESTRAISClick(), Exception);
        // Even when an exception escapes, the entry form is freed and the item stays unmarked.
        EXPECT_EQ(frmanexo4, nullptr);
        EXPECT_EQ(mark(w, 0), -1);
        ran = true;
    });
    EXPECT_TRUE(ran);
}

TEST_F(BimonthlyDispatchTest, AnnexIVAsksWithoutBlankTypesIntoPrevAnexo2AndThenPreviewsItsReport)
{
    // Typing: the entry form of Annex IV opens on bimester 3; its lines are imported and saved.
    dialogs.answer(Button::No);
    // Item 2 opens frmanexo2; as with Annex II, the import and save prompts are answered from
    // inside the form.
    dialogs.answerModal([&](QWidget& w) {
        EXPECT_EQ(&w, frmanexo2);
        auto& form = static_cast<Tfrmanexo2&>(w);
        dialogs.answer(Button::Yes);
        dialogs.answer(Button::Ok);
        form.BitBtn1->click();
        form.btnOk->click();
        return form.ModalResult == Button::Ok ? 1 : 0;
    });
    click(2, 2, [&](TPrincipalPrev& w) {
        EXPECT_EQ(frmanexo2, nullptr) << "the entry form is freed when the click ends";
        EXPECT_EQ(mark(w, 2), 0);
    });
    ASSERT_GE(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, Kind::Choice);
    EXPECT_EQ(dialogs.shown()[0].text, "O que fazer?");
    EXPECT_EQ(dialogs.shown()[1].formName, "Tfrmanexo2");
    // PREV_ANEXO4, the table that Annex II saves into, gets no rows from this item.
    EXPECT_EQ(storedRows(3), 0u) << "Annex II's table is untouched";
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        // Eleven imported lines are saved under BIM 3 in PREV_ANEXO2.
        EXPECT_EQ(c.select("SELECT * FROM PREV_ANEXO2 WHERE BIM = 3").rows.size(), 11u);
    }

    // Viewing: the stored bimester previews the report of dmPrevAnexoIV while the entry form exists.
    dialogs.answer(Button::Yes);
    std::vector<std::string> texts;
    std::string fileName;  // proposed on saving
    dialogs.answerPreview([&](const report::Document& doc) {
        // As with Annex II, the entry form exists while the report prints.
        EXPECT_NE(frmanexo2, nullptr) << "the entry form exists while the report prints";
        for (const auto& p : doc.pages)
            for (const auto& t : p.texts()) texts.push_back(t);
        fileName = doc.fileName;
    });
    click(2, 2);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    for (const char* t : {"PERIODO: MAIO E JUNHO", "1. Contribuições Repassadas", "MAIO/2018", "1. Valores Retidos"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    EXPECT_EQ(fileName, "Anexo IV - 3º bimestre 2018");
}


TEST_F(BimonthlyDispatchTest, AnnexIIIViewedBeforeTypingOpensItsFormAndOnceSavedPreviewsItsReport)
{
    // Viewing a bimester never typed: the message, then the entry form, where a value is typed and saved.
    dialogs.answer(Button::Yes);
    dialogs.answer(Button::Ok);
    // Item 1 opens frmanexo5 with 15 lines. One cell at row 1, column 1 is edited through the
    // model, and btnOk saves it.
    dialogs.answerModal([&](QWidget& w) {
        EXPECT_EQ(&w, frmanexo5);
        auto& form = static_cast<Tfrmanexo5&>(w);
        EXPECT_EQ(dmPrevAnexoIII->CDSMES.recordCount(), 15);
        EXPECT_TRUE(form.DataSource2->setData(form.DataSource2->index(1, 1), "Caixa Econômica Federal"));
        form.btnOk->click();
        return form.ModalResult == Button::Ok ? 1 : 0;
    });
    click(1, 2, [&](TPrincipalPrev& w) {
        EXPECT_EQ(frmanexo5, nullptr) << "the entry form is freed when the click ends";
        EXPECT_EQ(mark(w, 1), 0);
    });
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::Choice, Kind::Message, Kind::Modal}));
    EXPECT_EQ(dialogs.shown()[0].text, "O que fazer?");
    EXPECT_EQ(dialogs.shown()[1].text, "Os dados ainda não foram digitados! Digite primeiramente as informações!");
    EXPECT_EQ(dialogs.shown()[2].formName, "Tfrmanexo5");
    EXPECT_EQ(dialogs.shown()[2].caption, "Demonstrativo financeiro do RPPS - Anexo III");
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        // All 15 lines are stored for BIM 3, and exactly one holds the typed value in VALOR1.
        EXPECT_EQ(c.select("SELECT * FROM PREV_ANEXO5 WHERE BIM = 3").rows.size(), 15u);
        EXPECT_EQ(c.select("SELECT * FROM PREV_ANEXO5 WHERE VALOR1 = 'Caixa Econômica Federal'").rows.size(), 1u);
    }
    EXPECT_EQ(storedRows(3), 0u) << "Annex II's table is untouched";

    // Viewing again: the report of dmPrevAnexoIII, with the typed value and without the declaration.
    dialogs.answer(Button::Yes);
    std::vector<std::string> texts;
    std::string fileName;  // proposed on saving
    dialogs.answerPreview([&](const report::Document& doc) {
        EXPECT_NE(frmanexo5, nullptr) << "the entry form exists while the report prints";
        for (const auto& p : doc.pages)
            for (const auto& t : p.texts()) texts.push_back(t);
        fileName = doc.fileName;
    });
    click(1, 2);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    // The first text is matched whole, with its trailing blank, as one text item of the report.
    for (const char* t : {"DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE ", "PERIODO: MAIO E JUNHO", "Gestor",
                          "Caixa Econômica Federal", "Representante Legal"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    EXPECT_EQ(fileName, "Anexo III - 3º bimestre 2018");
    // No text of the report may begin with "Declaro", so the declaration is left out of this
    // report.
    EXPECT_TRUE(
        std::none_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Declaro", 0) == 0; }));
}

}  // namespace
