// The sample installation that scripts/demo builds, with its four annual statements computed from the annual
// list as the user opens them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "StatementFixture.h"
#include "platform/report/Document.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "statements/UBALANCOPATRIMONIAL14.h"
#include "support/AnnualList.h"
#include "support/PageModel.h"

namespace {

using statementtest::amount;

Currency sum(const db::ClientDataSet& cds, const char* field)
{
    Currency total;
    for (int r = 0; r < cds.recordCount(); ++r) total += cds.valueAt(r, field).asCurrency();
    return total;
}

// The demo's installation as scripts/demo makes it: its tool writes the configuration file and both
// databases into the installation's folder.
class DemoInstallationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
        testdb::useOwnLockFolder();
        const std::string command = std::string("'") + PREV_DEMO_TOOL + "' '" + inst.folder() + "' 2012 '" +
                                    PREV_FIXTURES_DIR + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    testdb::Installation inst{"2012"};
    ui::ScriptedDialogs dialogs;
};

// One annual statement as the list previews it: the two sides' closing figures, which must be equal, read from
// the statement's form while its report is previewed; the file name its preview proposes on saving.
struct DemoCase {
    const char* name;
    int index;  // item of the annual list
    const char* file;
    std::function<std::pair<std::string, std::string>()> sides;
};

const DemoCase kDemoStatements[] = {
    {"BudgetBalance", 0, "Anexo 12 - Balanço Orçamentário 2012",
     [] {
         const auto& r = FrmBalancoOrcamentario->RESULTADO;
         return std::make_pair(r.RPTOTAL + " " + r.RETOTAL, r.DPTOTAL + " " + r.DETOTAL);
     }},
    {"FinancialBalance", 1, "Anexo 13 - Balanço Financeiro 2012",
     [] {
         return std::make_pair(amount(sum(frmbalancoFinanceiro->CDSATIVO, "EXECUCAO")),
                               amount(sum(frmbalancoFinanceiro->CDSPASSIVO, "SALDO")));
     }},
    {"PatrimonialVariations", 2, "Anexo 15 - Variações Patrimoniais 2012",
     [] {
         return std::make_pair(amount(sum(FRMBALANCOECONOMICO->CDSATIVO, "SALDO")),
                               amount(sum(FRMBALANCOECONOMICO->CDSPASSIVO, "SALDO")));
     }},
    {"BalanceSheet", 3, "Anexo 14 - Balanço Patrimonial 2012",
     [] {
         return std::make_pair(amount(sum(FRMBALANCOPATRIMONIAL->CDSATIVO, "SALDO")),
                               amount(sum(FRMBALANCOPATRIMONIAL->CDSPASSIVO, "SALDO")));
     }},
};

TEST_F(DemoInstallationTest, EveryAnnualStatementComputesWithoutAMessageAndItsSidesClose)
{
    for (const DemoCase& c : kDemoStatements) {
        SCOPED_TRACE(c.name);
        std::pair<std::string, std::string> lados;
        int paginas = 0;
        std::string arquivo;
        dialogs.answerPreview([&](const report::Document& doc) {
            lados = c.sides();
            paginas = static_cast<int>(doc.pages.size());
            arquivo = doc.fileName;
        });
        EXPECT_EQ(testsupport::runClickingAnnual(c.index), 0);
        EXPECT_EQ(testsupport::messageTexts(dialogs), std::vector<std::string>{});
        EXPECT_EQ(dialogs.pendingAnswers(), 0u);
        EXPECT_GE(paginas, 1);
        EXPECT_FALSE(lados.first.empty());
        EXPECT_EQ(lados.first, lados.second);
        EXPECT_EQ(arquivo, c.file);
    }
}

// A consistent double-entry ledger gives receipts equal to payments, on the data and on the printed page.
TEST_F(DemoInstallationTest, FinancialBalanceReceiptsTotalEqualsPaymentsTotal)
{
    std::string receitas, despesas, impressoReceitas, impressoDespesas;
    dialogs.answerPreview([&](const report::Document& doc) {
        ASSERT_NE(frmbalancoFinanceiro, nullptr);
        receitas = amount(sum(frmbalancoFinanceiro->CDSATIVO, "EXECUCAO"));
        despesas = amount(sum(frmbalancoFinanceiro->CDSPASSIVO, "SALDO"));
        ASSERT_FALSE(doc.pages.empty());
        impressoReceitas = testsupport::amountBeside(doc.pages.back(), "TOTAL", false);
        impressoDespesas = testsupport::amountBeside(doc.pages.back(), "TOTAL", true);
    });
    EXPECT_EQ(testsupport::runClickingAnnual(1), 0);
    EXPECT_EQ(testsupport::messageTexts(dialogs), std::vector<std::string>{});
    EXPECT_EQ(receitas, despesas);
    EXPECT_EQ(impressoReceitas, receitas);
    EXPECT_EQ(impressoDespesas, despesas);
}

// The balance sheet as a balance sheet is read: one page, the two sides' "TOTAL" side by side on it.
TEST_F(DemoInstallationTest, BalanceSheetIsOnePageWithBothTotalsOnIt)
{
    int paginas = 0;
    std::string ativo, passivo, somaAtivo, somaPassivo;
    dialogs.answerPreview([&](const report::Document& doc) {
        paginas = static_cast<int>(doc.pages.size());
        ASSERT_FALSE(doc.pages.empty());
        ativo = testsupport::amountBeside(doc.pages[0], "TOTAL", false);
        passivo = testsupport::amountBeside(doc.pages[0], "TOTAL", true);
        somaAtivo = report::formatMask(sum(FRMBALANCOPATRIMONIAL->CDSATIVO, "SALDO"), "#,0.00;(#,0.00)");
        somaPassivo = report::formatMask(sum(FRMBALANCOPATRIMONIAL->CDSPASSIVO, "SALDO"), "#,0.00;(#,0.00)");
    });
    EXPECT_EQ(testsupport::runClickingAnnual(3), 0);
    EXPECT_EQ(testsupport::messageTexts(dialogs), std::vector<std::string>{});
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(ativo, somaAtivo);
    EXPECT_EQ(passivo, somaPassivo);
    EXPECT_EQ(ativo, passivo);
}

}  // namespace
