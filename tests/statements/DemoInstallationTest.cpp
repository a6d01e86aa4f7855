// The sample installation that scripts/demo builds, with its four annual statements computed from the annual
// list as the user opens them, and its bimonthly annexes imported from its ledger.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <array>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "StatementFixture.h"
#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "statements/UBALANCOPATRIMONIAL14.h"
#include "statements/Uanexo2.h"
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoII.h"
#include "statements/udmPrevAnexoIV.h"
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

// The amounts of an annex's lines by group and sequence, for the twelve months (index 1 to 12).
using Meses = std::array<Currency, 13>;
using Linhas = std::map<std::pair<int, int>, Meses>;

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

// The sums that take a line of the bimonthly annexes from the sample's ledger, over the fund's company (7) and
// one month; the line's condition follows.
const char* const kSomaReceita =
    "SELECT COALESCE(SUM(C.VAREC), 0) FROM RECEIT C JOIN RECDIS R ON R.FICHA = C.FICHA WHERE R.EMPRESA = 7 AND ";
const char* const kSomaDespesa =
    "SELECT COALESCE(SUM(D.VADEM), 0) FROM DESPES D JOIN DESDIS I ON I.FICHA = D.FICHA WHERE I.EMPRESA = 7 AND ";

// Annex IV's lines under the older codification (the sample's exercise is 2012). A municipality's fund moves the
// employer's and the servants' contributions every month and the benefits the entity maintains when it pays
// them; the lines of military staff, whom a municipality does not have, and the observations stay at zero.
struct LinhaAnexoIV {
    int grupo;
    int seq;
    const char* soma;      // kSomaReceita or kSomaDespesa; nullptr for a line that stays at zero
    const char* condicao;  // the line's filter, written over the aliases of the sum
    bool todoMes;          // moved in every month of the year
};

const LinhaAnexoIV kAnexoIV[] = {
    {1, 10, kSomaReceita, "R.CODRE LIKE '1210.29.01%'", true},
    {1, 20, nullptr, nullptr, false},
    {1, 30, kSomaReceita, "R.CODRE LIKE '1210.29.07%'", true},
    {1, 40, kSomaReceita, "(R.CODRE LIKE '1210.29.09%' OR R.CODRE LIKE '1210.29.11%')", true},
    {1, 50, nullptr, nullptr, false},
    {1, 60, nullptr, nullptr, false},
    {2, 10, kSomaDespesa, "(D.CATEC LIKE '3.1.90.01%' OR D.CATEC LIKE '3.1.90.09%')", false},
    {3, 10, nullptr, nullptr, false},
    {4, 10, kSomaReceita, "(R.CODRE LIKE '1210.29.09%' OR R.CODRE LIKE '1210.29.11%')", true},
    {4, 20, nullptr, nullptr, false},
    {5, 10, nullptr, nullptr, false},
};

// Annex II's lines that the sample's fund moves in some month, and those of military staff.
const std::pair<int, int> kAnexoIIMovidas[] = {{1, 10}, {1, 30}, {1, 40}, {1, 70}, {1, 80}, {1, 90},
                                               {2, 10}, {2, 30}, {2, 40}, {2, 50}, {2, 60}};
const std::pair<int, int> kAnexoIIMilitares[] = {{1, 20}, {1, 50}, {1, 60}, {2, 20}};

// The contributions that both annexes report: a line of Annex II and the line of Annex IV that must equal it.
const std::pair<std::pair<int, int>, std::pair<int, int>> kMesmasContribuicoes[] = {
    {{1, 10}, {1, 10}},  // the employer's, on the active civil servants' pay
    {{1, 30}, {1, 30}},  // the active civil servants'
    {{1, 40}, {1, 40}},  // the inactive civil servants' and pensioners'
    {{1, 40}, {4, 10}},  // the same, as the managing unit withholds them
};

// Imports an annex of the chosen bimester through its entry form's button and reads the amounts of its lines
// into the bimester's two months.
template <class Form>
void importa(ui::ScriptedDialogs& dialogs, db::ClientDataSet& mes, int bimestre, Linhas& linhas)
{
    Form form(PrincipalPrev);
    dialogs.answer(ui::Button::Yes);
    dialogs.answer(ui::Button::Ok);
    form.BitBtn1->click();
    for (int r = 0; r < mes.recordCount(); ++r) {
        Meses& m = linhas[{static_cast<int>(mes.valueAt(r, "GRUPO").asInteger()),
                           static_cast<int>(mes.valueAt(r, "SEQ").asInteger())}];
        m[static_cast<size_t>(2 * bimestre - 1)] = Currency::fromDouble(mes.valueAt(r, "VALOR1").asDouble());
        m[static_cast<size_t>(2 * bimestre)] = Currency::fromDouble(mes.valueAt(r, "VALOR2").asDouble());
    }
}

// Annexes II and IV of the six bimesters imported from the sample's ledger: every Annex IV line is the sum
// of its filter over the ledger, the lines a municipality's fund moves show figures, and the contributions
// both annexes report are equal month by month.
TEST_F(DemoInstallationTest, BimonthlyAnnexesImportEveryContributionTheFundRecords)
{
    Linhas anexoII, anexoIV;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        for (int b = 1; b <= 6; ++b) {
            PrincipalPrev->cbBim->setCurrentIndex(b - 1);
            importa<Tfrmanexo4>(dialogs, dmPrevAnexoII->CDSMES, b, anexoII);
            importa<Tfrmanexo2>(dialogs, dmPrevAnexoIV->CDSMES, b, anexoIV);
        }
    });
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    ASSERT_EQ(anexoIV.size(), std::size(kAnexoIV));

    db::Connection ledger;
    ledger.params = testdb::ownerParams(inst.yearDatabase());
    ledger.connect();
    for (const LinhaAnexoIV& l : kAnexoIV) {
        const Meses& importado = anexoIV[{l.grupo, l.seq}];
        int mesesComValor = 0;
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(std::to_string(l.grupo) + "/" + std::to_string(l.seq) + " month " + std::to_string(m));
            const Currency valor = importado[static_cast<size_t>(m)];
            if (valor != Currency()) ++mesesComValor;
            if (!l.soma) {
                EXPECT_EQ(amount(valor), "0,00");
                continue;
            }
            const std::string data = l.soma == kSomaReceita ? "C.DTLAN" : "D.DATAE";
            const DataPacket p = ledger.select(std::string(l.soma) + "EXTRACT(MONTH FROM " + data +
                                               ") = " + std::to_string(m) + " AND " + l.condicao);
            EXPECT_EQ(amount(valor), amount(p.rows.at(0).at(0).asCurrency()));
            if (l.todoMes) {
                EXPECT_NE(amount(valor), "0,00");
            }
        }
        if (l.soma) {
            EXPECT_GT(mesesComValor, 0) << l.grupo << "/" << l.seq;
        }
    }

    for (const auto& linha : kAnexoIIMovidas) {
        int mesesComValor = 0;
        for (int m = 1; m <= 12; ++m)
            if (anexoII[linha][static_cast<size_t>(m)] != Currency()) ++mesesComValor;
        EXPECT_GT(mesesComValor, 0) << "Annex II " << linha.first << "/" << linha.second;
    }
    for (const auto& linha : kAnexoIIMilitares)
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(amount(anexoII[linha][static_cast<size_t>(m)]), "0,00") << linha.first << "/" << linha.second;

    for (const auto& [ii, iv] : kMesmasContribuicoes)
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(amount(anexoII[ii][static_cast<size_t>(m)]), amount(anexoIV[iv][static_cast<size_t>(m)]))
                << "Annex II " << ii.first << "/" << ii.second << ", Annex IV " << iv.first << "/" << iv.second
                << ", month " << m;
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
