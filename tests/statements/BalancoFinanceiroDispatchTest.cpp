/*
 * Runs the financial balance statement from the main window's annual list under several ledger
 * setups. Each case checks the warnings shown, in order, and whether a preview is shown and what
 * text it holds. It also checks that the form and waiting window exist during the preview and are
 * freed afterwards, that no answers or cursors are left over, and the value the click returns.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/UAguardeVista.h"
#include "app/uPrincipalPrev.h"
#include "platform/ui/ScriptedDialogs.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "support/AnnualList.h"
#include "support/Installation.h"
#include "support/PageModel.h"
#include "support/QtApp.h"

namespace {

const std::string kSemFinalizacao =
    "Ainda não foram encontrados os lançamentos de finalização do diário (AUDESP)! Portanto poderão haver "
    "divergências nos valores aqui demonstrados!";
const std::string kDiarioNaoFinalizado =
    "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!";

// "Balanço Financeiro", the second item of the annual list.
const int kFinancialBalance = 1;

struct DispatchCase {
    const char* name;
    // Each setup statement runs on the ledger before the click.
    std::vector<std::string> setup;  // SQL on the fixture ledger
    std::vector<std::string> messages;  // each begins so
    const char* shownText;  // a text the previewed statement holds; none: nothing is previewed
    const char* notShown;   // a text it lacks
    bool marked;
};

void PrintTo(const DispatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class BalancoFinanceiroDispatchTest : public ::testing::TestWithParam<DispatchCase> {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        inst.createYearDatabase({"qorv_schema.sql", "anexo13_ledger.sql"});
        inst.createChartDatabase();
    }
    testdb::Installation inst{"2012"};
    ui::ScriptedDialogs dialogs;
};

TEST_P(BalancoFinanceiroDispatchTest, ComputedPreviewedAndFreed)
{
    const DispatchCase& c = GetParam();
    for (const auto& sql : c.setup) inst.exec(sql);
    // One Ok answer is queued per expected message. pendingAnswers at the end confirms that each
    // one was used.
    for (size_t i = 0; i < c.messages.size(); ++i) dialogs.answer(ui::Button::Ok);
    bool previewed = false, alive = false;
    std::vector<std::string> texts;
    if (c.shownText)
        dialogs.answerPreview([&](const report::Document& doc) {
            previewed = true;
            alive = frmbalancoFinanceiro != nullptr && frmAguardeVista && frmAguardeVista->isVisible();
            texts = testsupport::documentTexts(doc);
        });
    // Before the click, no statement form exists among the main window's children.
    const int state = testsupport::runClickingAnnual(kFinancialBalance, [] {
        EXPECT_EQ(PrincipalPrev->findChild<QWidget*>("frmbalancoFinanceiro"), nullptr);
    });
    const std::vector<std::string> messages = testsupport::messageTexts(dialogs);
    ASSERT_EQ(messages.size(), c.messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i].rfind(c.messages[i], 0), 0u) << messages[i];
    EXPECT_EQ(previewed, c.shownText != nullptr);
    if (c.shownText) {
        EXPECT_TRUE(alive);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shownText), texts.end()) << c.shownText;
        // In the first case notShown is "", which requires the preview to contain no empty text.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), c.notShown), texts.end()) << c.notShown;
    }
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(frmbalancoFinanceiro, nullptr);
    EXPECT_TRUE(dialogs.cursorStack().empty());
    // The click returns 0 when the item is marked and −1 when it is not.
    EXPECT_EQ(state, c.marked ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Items, BalancoFinanceiroDispatchTest,
    ::testing::Values(
        DispatchCase{"ClosedDiaryPreviewsTheStatementWithoutWarnings", {}, {}, "23.984,50", "", true},
        DispatchCase{"WithoutClosingEntriesBothWarningsAndAPreviewWithoutLines",
                     {"DELETE FROM CONDIA_TCE WHERE IE = 33"},
                     {kSemFinalizacao, kDiarioNaoFinalizado},
                     "ANEXO 13 - BALANÇO FINANCEIRO DO RPPS",
                     "TOTAL",
                     true},
        // A missing table stops the computation half-way: the error is shown and nothing partial is previewed.
        DispatchCase{"AFailedComputationIsReportedAndNothingIsPreviewed",
                     {"DROP TABLE EXTRA"},
                     {"A Tabela \"EXTRA\" não foi encontrada no banco de dados !!"},
                     nullptr,
                     nullptr,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
