/*
 * Drives the annual list's dispatch for item 3, the balance-sheet statement, and item 2, the
 * variations statement, through runClickingAnnual in an installed program, then checks what the
 * user saw and what was left behind. Each case first runs its SQL on the year database. It then
 * queues one OK for each expected message and, when a preview is expected, a preview callback that
 * records what was alive while the report was shown. The answers must be queued before the click
 * because the dispatch takes them in order. Afterwards the recorded dialogs, the cursor history,
 * the freed forms and the returned mark state are compared with the case.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/UAguardeVista.h"
#include "app/uPrincipalPrev.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "statements/UBALANCOPATRIMONIAL14.h"
#include "support/AnnualList.h"
#include "support/Installed.h"
#include "support/PageModel.h"

namespace {

// The refusal expected for year 2013 with PCASP 'S'; it is compared whole, not as a prefix.
const std::string kRecusa =
    "Devido a implantação do novo plano de contas PCASP esses anexos devem ser emitidos exclusivamente pelo módulo "
    "diário-razão!";
// Expected first when the diary has no closing entries; in every case that lists it,
// kDiarioNaoFinalizado follows it.
const std::string kSemFinalizacao =
    "Ainda não foram encontrados os lançamentos de finalização do diário (AUDESP)! Portanto poderão haver "
    "divergências nos valores aqui demonstrados!";
const std::string kDiarioNaoFinalizado =
    "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!";
// A single closing-entry row; every case whose setup runs it expects no messages at all.
const char* const kFinalizacao =
    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('31.12.2018', 33, 7, '291110101', 10, 0)";

using testsupport::runClickingAnnual;

using testsupport::Installed;

// One row of the dispatch table: messages must match exactly and in order; preview queues the
// preview callback and checks its observations; waitForm demands exactly one recorded cursor
// change; marked expects runClickingAnnual to return 0 instead of -1.
struct DispatchCase {
    const char* name;
    std::vector<std::string> setup;  // SQL on the year database
    int index;                       // item of the annual list
    std::vector<std::string> messages;
    bool preview;
    bool waitForm;
    bool marked;
};

// Lets gtest name the parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class AnnualDispatchTest : public Installed<::testing::TestWithParam<DispatchCase>> {};

TEST_P(AnnualDispatchTest, RefusalWarningWaitFormPreviewAndMark)
{
    const DispatchCase& c = GetParam();
    for (const auto& sql : c.setup) inst.exec(sql);
    // The messages come before the preview; each is answered with OK.
    for (size_t i = 0; i < c.messages.size(); ++i) dialogs.answer(ui::Button::Ok);
    // Set by the preview callback during the click and read only after it; if no preview happens
    // they stay false and the preview checks fail.
    bool waitFormShownDuringPreview = false, statementAlive = false;
    if (c.preview)
        dialogs.answerPreview([&](const report::Document& doc) {
            // At the moment the report is previewed, the wait form must be visible and SqlWait
            // must be the only cursor pushed.
            waitFormShownDuringPreview = frmAguardeVista && frmAguardeVista->isVisible() &&
                                         dialogs.cursorStack() == std::vector<ui::Cursor>{ui::Cursor::SqlWait};
            // The statement form must still exist while its report is previewed; it is freed only
            // after the preview returns.
            statementAlive = FRMBALANCOPATRIMONIAL != nullptr;
            EXPECT_FALSE(doc.pages.empty());
        });
    // The callback checks that no widget named FRMBALANCOPATRIMONIAL is a child of the main
    // window, so the statement form is never parented there.
    const int state = runClickingAnnual(c.index, [] {
        EXPECT_EQ(PrincipalPrev->findChild<QWidget*>("FRMBALANCOPATRIMONIAL"), nullptr);
    });

    std::vector<std::string> messages;
    // Only message dialogs are collected; each must carry the "Atenção" caption and the warning
    // icon.
    for (const auto& d : dialogs.shown())
        if (d.kind == ui::RecordedDialog::Message) {
            messages.push_back(d.text);
            EXPECT_EQ(d.caption, "Atenção");
            EXPECT_EQ(d.icon, ui::Icon::Warning);
        }
    EXPECT_EQ(messages, c.messages);
    // Zero pending answers means every queued OK and the preview answer were consumed, so no
    // expected dialog was skipped.
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    if (c.preview) {
        EXPECT_TRUE(waitFormShownDuringPreview);
        EXPECT_TRUE(statementAlive);
    }
    // With a wait form, the cursor is changed exactly once; the empty stack checked next shows it
    // was restored.
    EXPECT_EQ(dialogs.cursorHistory().size(), c.waitForm ? 1u : 0u);
    EXPECT_TRUE(dialogs.cursorStack().empty());
    // Both globals must be reset after the click, so the wait form and the statement are freed.
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(FRMBALANCOPATRIMONIAL, nullptr);
    EXPECT_EQ(state, c.marked ? 0 : -1);
}

// The refusal needs year 2013 and an upper-case 'S'; a lower-case 's' or year 2012 goes on to the
// preview. With no setup, both warnings are shown and the statement is still previewed and marked.
INSTANTIATE_TEST_SUITE_P(
    Items, AnnualDispatchTest,
    ::testing::Values(
        DispatchCase{"From2013WithPcaspSIsRefused", {"UPDATE CADCLI SET MEXER = '2013', PCASP = 'S'"}, 3,
                     {kRecusa}, false, false, false},
        DispatchCase{"LowerCaseSIsNotRefused",
                     {"UPDATE CADCLI SET MEXER = '2013', PCASP = 's'", kFinalizacao}, 3, {}, true, true, true},
        DispatchCase{"Year2012WithSIsNotRefused", {"UPDATE CADCLI SET MEXER = '2012', PCASP = 'S'", kFinalizacao}, 3,
                     {}, true, true, true},
        DispatchCase{"BalanceSheetWithoutClosingEntriesWarnsAndPreviewsNoLines", {}, 3,
                     {kSemFinalizacao, kDiarioNaoFinalizado}, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Failure cases queue their own answers instead of using the dispatch table.
class AnnualDispatchFailureTest : public Installed<::testing::Test> {};

TEST_F(AnnualDispatchFailureTest, AFailedComputationIsReportedAndNothingIsPreviewed)
{
    // The assets compute; the first liabilities line overflows its sum.
    inst.exec(kFinalizacao);
    // Inserts 10000 rows with the same large credit on one account, so summing that account
    // overflows; the error text is checked for "Integer overflow".
    inst.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10000) DO BEGIN INSERT INTO CONDIA_TCE "
              "(DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('01.01.2018', 1, 7, '212160101', 0, 9999999999999.99); "
              "I = I + 1; END END");
    // One OK for the error message that the application's handler shows.
    dialogs.answer(ui::Button::Ok);  // the application's handler shows the error
    size_t assetsRows = 0;
    const int state = runClickingAnnual(3, [&] {
        EXPECT_EQ(PrincipalPrev->findChild<QWidget*>("FRMBALANCOPATRIMONIAL"), nullptr);
        // The same computation, by hand: the assets were appended before the failure.
        TFRMBALANCOPATRIMONIAL form;
        try {
            form.FormCreate();
        } catch (const std::exception&) {
        }
        assetsRows = static_cast<size_t>(form.CDSATIVO.recordCount());
    });
    // The assets rows were appended before the liabilities sum failed.
    EXPECT_GT(assetsRows, 0u);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ui::RecordedDialog::Message);
    // rfind with position 0 tests that the text starts with the handler's prefix.
    EXPECT_EQ(dialogs.shown()[0].text.rfind("O seguinte erro ocorreu...\rErro:", 0), 0u) << dialogs.shown()[0].text;
    EXPECT_NE(dialogs.shown()[0].text.find("Integer overflow"), std::string::npos) << dialogs.shown()[0].text;
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(FRMBALANCOPATRIMONIAL, nullptr);
    // Even on failure the wait cursor was pushed once and popped.
    EXPECT_EQ(dialogs.cursorHistory().size(), 1u);
    EXPECT_TRUE(dialogs.cursorStack().empty());
    EXPECT_EQ(state, -1);
}

TEST_F(AnnualDispatchFailureTest, YearThatIsNotANumberReachesTheHandlerAndNothingElseHappens)
{
    // A NULL year cannot be converted to an integer. The error reaches the handler before any
    // cursor change, as the empty cursor history shows.
    inst.exec("UPDATE CADCLI SET MEXER = NULL");
    dialogs.answer(ui::Button::Ok);
    const int state = runClickingAnnual(3);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.shown()[0].text.find("is not a valid integer value"), std::string::npos) << dialogs.shown()[0].text;
    EXPECT_TRUE(dialogs.cursorHistory().empty());
    EXPECT_EQ(state, -1);
}

// Messages here are prefixes, matched from the start of each shown text; a null shownText means no
// preview callback is queued, and notShown is checked only when shownText is set.
struct VariationsCase {
    const char* name;
    std::vector<std::string> setup;  // SQL on the year database
    std::vector<std::string> messages;
    const char* shownText;  // a text the previewed statement holds; none: nothing is previewed
    const char* notShown;   // a text it lacks
    bool marked;
};

void PrintTo(const VariationsCase& c, std::ostream* os)
{
    *os << c.name;
}

class VariationsDispatchTest : public Installed<::testing::TestWithParam<VariationsCase>> {};

TEST_P(VariationsDispatchTest, VariationsAreComputedPreviewedAndFreed)
{
    const VariationsCase& c = GetParam();
    for (const auto& sql : c.setup) inst.exec(sql);
    for (size_t i = 0; i < c.messages.size(); ++i) dialogs.answer(ui::Button::Ok);
    bool previewed = false, statementAlive = false;
    std::vector<std::string> texts;
    if (c.shownText)
        dialogs.answerPreview([&](const report::Document& doc) {
            previewed = true;
            // Alive means the variations form exists and the wait form is visible at the moment of
            // the preview.
            statementAlive = FRMBALANCOECONOMICO != nullptr && frmAguardeVista && frmAguardeVista->isVisible();
            texts = testsupport::documentTexts(doc);
        });
    const int state = runClickingAnnual(2, [] {
        EXPECT_EQ(PrincipalPrev->findChild<QWidget*>("FRMBALANCOECONOMICO"), nullptr);
    });
    const std::vector<std::string> messages = testsupport::messageTexts(dialogs);
    ASSERT_EQ(messages.size(), c.messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].rfind(c.messages[i], 0), 0u) << messages[i];
    // A preview must happen exactly when the case names a text to find in it.
    EXPECT_EQ(previewed, c.shownText != nullptr);
    if (c.shownText) {
        EXPECT_TRUE(statementAlive);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shownText), texts.end()) << c.shownText;
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.notShown), texts.end()) << c.notShown;
    }
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(FRMBALANCOECONOMICO, nullptr);
    EXPECT_EQ(state, c.marked ? 0 : -1);
}

// The first passive line's sum overflows once the active side has been computed.
const char* const kEstouro =
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10000) DO BEGIN INSERT INTO CONDIA_TCE "
    "(DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('01.01.2018', 20, 7, '331110101', 9999999999999.99, 0); "
    "I = I + 1; END END";

// With the diary closed, the total line appears. With no closing entries, only the title appears,
// with no total. kEstouro overflows a sum after the closing entry is inserted, which gives the
// handler's error, no preview and no mark.
INSTANTIATE_TEST_SUITE_P(
    Items, VariationsDispatchTest,
    ::testing::Values(
        VariationsCase{"ClosedDiaryPreviewsTheStatement", {kFinalizacao}, {}, "TOTAL DAS VARIAÇÕES ATIVAS", ".",
                       true},
        VariationsCase{"WithoutClosingEntriesBothWarningsAndAPreviewWithoutLines",
                       {},
                       {kSemFinalizacao, kDiarioNaoFinalizado},
                       "ANEXO 15- DEMONSTRATIVO DAS VARIAÇÕES PATRIMONIAIS DO RPPS",
                       "TOTAL DAS VARIAÇÕES ATIVAS",
                       true},
        VariationsCase{"AFailedComputationIsReportedAndNothingIsPreviewed",
                       {kFinalizacao, kEstouro},
                       {"O seguinte erro ocorreu...\rErro:"},
                       nullptr,
                       nullptr,
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
