/*
 * Checks the datasets that TfrmbalancoFinanceiro computes for Anexo 13. The helper compute runs
 * the form over the fixture ledger and passes it to a callback, where the receipts in CDSATIVO and
 * the payments in CDSPASSIVO are flattened into string rows with formatted amounts and compared
 * with the expected tables. Plain tests vary the pension-fund company, the closing date and the
 * diary. Parameterised suites vary the extra-budgetary entries and the level-2 revenue codes.
 * Further tests compare the SQL texts built in balanco_financeiro, run the form on the demo ledger
 * and check how a refused row is reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Anexo13ZeroAndMissing.h"
#include "StatementFixture.h"
#include "statements/UBALANCOFINANCEIRO.h"

namespace {

using statementtest::amount;
using statementtest::Rows;

// Receipts in their order: GRUPO, N1, NOME1, N2, NOME2 and EXECUCAO as "#,0.00;-#,0.00".
Rows receipts(const db::ClientDataSet& cds)
{
    // One row per record, in the dataset's current record order, with the amount formatted by
    // amount as the last column.
    Rows out;
    for (int r = 0; r < cds.recordCount(); ++r) {
        out.emplace_back();
        for (const char* f : {"GRUPO", "N1", "NOME1", "N2", "NOME2"}) out.back().push_back(cds.valueAt(r, f).asString());
        out.back().push_back(amount(cds.valueAt(r, "EXECUCAO").asCurrency()));
    }
    return out;
}

// Payments in their order: GRUPO, NOME, FUNCAO, NOME1 and SALDO.
Rows payments(const db::ClientDataSet& cds)
{
    // Payments carry no level-1 code, so the row has five columns: four strings and the formatted
    // SALDO.
    Rows out;
    for (int r = 0; r < cds.recordCount(); ++r) {
        out.emplace_back();
        for (const char* f : {"GRUPO", "NOME", "FUNCAO", "NOME1"}) out.back().push_back(cds.valueAt(r, f).asString());
        out.back().push_back(amount(cds.valueAt(r, "SALDO").asCurrency()));
    }
    return out;
}

// Adds the field's Currency value over every record and formats the sum the same way the rows are
// formatted.
std::string total(const db::ClientDataSet& cds, const char* field)
{
    Currency sum;
    for (int r = 0; r < cds.recordCount(); ++r) sum += cds.valueAt(r, field).asCurrency();
    return amount(sum);
}

// Group titles shared by the expected rows; the receipts' "EXTRA-ORÇAMENTÁRIA" has a hyphen, while
// the payments' "EXTRA ORÇAMENTÁRIA" has a space.
const std::string kCorrentes = "RECEITAS CORRENTES";
const std::string kIntra = "RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS";
const std::string kExtraR = "EXTRA-ORÇAMENTÁRIA";
const std::string kAnterior = "DISPONIBILIDADE DO EXERC. ANTERIOR";
const std::string kExtraD = "EXTRA ORÇAMENTÁRIA";
const std::string kSeguinte = "DISPONIBILIDADE P/O EXERC. SEGUINTE";

// The receipts of the fixture ledger, UG 7 only.
const Rows kReceitas = {
    {"1", "1000.00.00.00", kCorrentes, "1100.00.00.00", "RECEITA TRIBUTÁRIA", "0,00"},
    {"1", "1000.00.00.00", kCorrentes, "1200.00.00.00", "RECEITA DE CONTRIBUIÇÕES", "1.150,50"},
    {"1", "1000.00.00.00", kCorrentes, "1300.00.00.00", "RECEITA PATRIMONIAL", "80,25"},
    {"1", "1000.00.00.00", kCorrentes, "1900.00.00.00", "OUTRAS RECEITAS CORRENTES", "0,00"},
    {"1", "7000.00.00.00", kIntra, "7200.00.00.00", "RECEITA DE CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS", "500,00"},
    {"2", "99", kExtraR, "112110000", "Créditos Previdenciários", "500,00"},
    {"2", "99", kExtraR, "211110000", "Consignações", "310,00"},
    {"2", "99", kExtraR, "211210000", "Depósitos de Terceiros", "75,00"},
    {"2", "99", kExtraR, "612170000", "Repasse Previdenciário Recebido", "2.800,00"},
    {"3", "999", kAnterior, "99999", "Caixa", "350,00"},
    {"3", "999", kAnterior, "99999", "Bancos C/Movimento", "4.600,00"},
    {"3", "999", kAnterior, "99999", "Aplicações Financeiras", "0,00"},
    {"3", "999", kAnterior, "99999", "Aplicações do RPPS", "10.000,00"},
};

// The payments of the fixture ledger, UG 7 only.
const Rows kDespesas = {
    {"1", "ORÇAMENTARIA", "3", "DESPESAS CORRENTES", "2.500,00"},
    {"1", "ORÇAMENTARIA", "4", "DESPESAS DE CAPITAL", "1.800,00"},
    {"2", kExtraD, "", "Créditos Previdenciários", "2.000,00"},
    {"2", kExtraD, "", "Consignações", "150,00"},
    {"2", kExtraD, "", "Depósitos de Terceiros", "75,00"},
    {"2", kExtraD, "", "Repasse Previdenciário Concedido", "1.200,00"},
    {"3", kSeguinte, "", "Caixa", "330,00"},
    {"3", kSeguinte, "", "Bancos C/Movimento", "5.350,00"},
    {"3", kSeguinte, "", "Aplicações Financeiras", "700,00"},
    {"3", kSeguinte, "", "Aplicações do RPPS", "9.879,50"},
};

// This fixture also hands &frmbalancoFinanceiro to StatementTest and loads the same ledger as the
// report tests.
class BalancoFinanceiroTest : public statementtest::StatementTest<TfrmbalancoFinanceiro, &frmbalancoFinanceiro> {
protected:
    BalancoFinanceiroTest() : StatementTest("anexo13_ledger.sql") {}
};

TEST_F(BalancoFinanceiroTest, BothSidesToTheCentUpToTheClosingMonthForThePensionFund)
{
    compute([](TfrmbalancoFinanceiro& f) {
        EXPECT_EQ(f.EXERCICIO, "2012");
        EXPECT_EQ(f.MES_FINAL, 2);
        // The final date is the date of the closing entries (IE 33) in the fixture, so the closing
        // month is 2.
        EXPECT_EQ(f.DATA_FINAL, "29.02.2012");
        // With one pension-fund company (TIPO 8) in TABEMPRESA, its managing unit becomes the UG
        // filter that is appended to each query.
        EXPECT_EQ(f.FILTRO_UG, " AND CONDIA_TCE.UG=7");
        EXPECT_EQ(receipts(f.CDSATIVO), kReceitas);
        EXPECT_EQ(payments(f.CDSPASSIVO), kDespesas);
        // Each side has its own total; nothing balances them.
        EXPECT_EQ(total(f.CDSATIVO, "EXECUCAO"), "20.365,75");
        EXPECT_EQ(total(f.CDSPASSIVO, "SALDO"), "23.984,50");
        // The receipts are left on their first row, the payments on the last row appended.
        EXPECT_EQ(f.CDSATIVO.recNo(), 1);
        EXPECT_EQ(f.CDSPASSIVO.recNo(), 10);
    });
    // A complete ledger runs without any dialog.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BalancoFinanceiroTest, WithoutAPensionFundCompanyEveryManagingUnitCounts)
{
    // Without a TIPO 8 company the filter is empty, and the start-up warning is answered by the
    // queued Ok.
    inst.exec("DELETE FROM TABEMPRESA WHERE TIPO = 8");
    dialogs.answer(ui::Button::Ok);  // the main window's warning at start
    compute([](TfrmbalancoFinanceiro& f) {
        EXPECT_EQ(f.FILTRO_UG, "");
        Rows receitas = kReceitas;
        // Each changed line grows by exactly 9.999,00 from the other units: 0,00 becomes 9.999,00,
        // 2.800,00 becomes 12.799,00 and 4.600,00 becomes 14.599,00. On the payments, 2.500,00
        // becomes 12.499,00 and 5.350,00 becomes 15.349,00.
        receitas[0].back() = "9.999,00";    // the prefecture's tax revenue
        receitas[8].back() = "12.799,00";   // and the transfer it received
        receitas[10].back() = "14.599,00";  // and its bank account on 1 January
        EXPECT_EQ(receipts(f.CDSATIVO), receitas);
        Rows despesas = kDespesas;
        despesas[0].back() = "12.499,00";
        despesas[7].back() = "15.349,00";
        EXPECT_EQ(payments(f.CDSPASSIVO), despesas);
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(BalancoFinanceiroTest, SeveralPensionFundCompaniesTheFirstGivesTheFilter)
{
    // A second TIPO 8 company (EMPRESA 9) is added, yet the filter stays UG 7 and the receipts do
    // not change.
    inst.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (9, 'OUTRO INSTITUTO', 8)");
    compute([](TfrmbalancoFinanceiro& f) {
        EXPECT_EQ(f.FILTRO_UG, " AND CONDIA_TCE.UG=7");
        EXPECT_EQ(receipts(f.CDSATIVO), kReceitas);
    });
}

TEST_F(BalancoFinanceiroTest, DiaryWithoutClosingEntriesWarnsAndLeavesBothSidesClosed)
{
    // Without closing entries, DATA_FINAL stays empty and both datasets stay closed; the single
    // warning is answered by the queued Ok.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    compute([](TfrmbalancoFinanceiro& f) {
        EXPECT_EQ(f.EXERCICIO, "2012");
        EXPECT_EQ(f.DATA_FINAL, "");
        EXPECT_FALSE(f.CDSATIVO.active());
        EXPECT_FALSE(f.CDSPASSIVO.active());
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!");
    EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
}

TEST_F(BalancoFinanceiroTest, ClosingInDecemberTakesTheWholeYear)
{
    // Moving the closing entries to 31 December widens the period, so entries dated after February
    // now count.
    inst.exec("UPDATE CONDIA_TCE SET DATAE = '31.12.2012' WHERE IE = 33");
    compute([](TfrmbalancoFinanceiro& f) {
        EXPECT_EQ(f.DATA_FINAL, "31.12.2012");
        const Rows r = receipts(f.CDSATIVO);
        const Rows p = payments(f.CDSPASSIVO);
        // The entries of 1 March now count.
        EXPECT_EQ(r[1].back(), "8.927,50");
        EXPECT_EQ(r[6].back(), "8.087,00");
        EXPECT_EQ(p[7].back(), "13.127,00");
        // The cash of the previous year does not move.
        EXPECT_EQ(r[10].back(), "4.600,00");
    });
}

// One extra-budgetary scenario: the SQL run on the fixture ledger, then the expected group-2 rows
// of each side.
struct ExtraCase {
    const char* name;
    std::vector<std::string> sql;  // on the fixture ledger
    Rows receipts;                 // group 2 of the receipts
    Rows payments;                 // group 2 of the payments
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ExtraCase& c, std::ostream* os)
{
    *os << c.name;
}

// Keeps the rows whose first column (GRUPO) equals g, in their original order.
Rows group(const Rows& rows, const std::string& g)
{
    Rows out;
    for (const auto& r : rows)
        if (r[0] == g) out.push_back(r);
    return out;
}

class BalancoFinanceiroExtraTest : public BalancoFinanceiroTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(BalancoFinanceiroExtraTest, ExtraBudgetaryLines)
{
    // The case's statements run before compute, so they change the ledger the form reads.
    for (const auto& sql : GetParam().sql) inst.exec(sql);
    compute([](TfrmbalancoFinanceiro& f) {
        EXPECT_EQ(group(receipts(f.CDSATIVO), "2"), GetParam().receipts);
        EXPECT_EQ(group(payments(f.CDSPASSIVO), "2"), GetParam().payments);
    });
}

// Deletes every entry of accounts starting with 5, 6, 112 or 211, which removes all
// extra-budgetary movement from the fixture.
const std::string kSemExtra =
    "DELETE FROM CONDIA_TCE WHERE BALCO STARTING WITH '5' OR BALCO STARTING WITH '6' OR BALCO STARTING WITH '112' "
    "OR BALCO STARTING WITH '211'";

// Without movement each side still lists one placeholder line with a blank title and 0,00.
// Crediting 40,00 to 211110301, which lies outside EXTRA, gives 310,00 from the EXTRA part and
// 310,00 + 40,00 = 350,00 from the part over all financial accounts, so two Consignações lines
// appear. Identical 0,00 results merge into one line. Entries of 1 January fall outside the
// period, which starts after that day. An account with a null N5 gives empty code and title.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalancoFinanceiroExtraTest,
    ::testing::Values(
        ExtraCase{"AsInTheFixture",
                  {},
                  group(kReceitas, "2"),
                  group(kDespesas, "2")},
        ExtraCase{"NoMovementGivesOneBlankLineOnEachSide",
                  {kSemExtra},
                  {{"2", "99", kExtraR, "99", " ", "0,00"}},
                  {{"2", kExtraD, "", " ", "0,00"}}},
        // The level-5 account also holds an account outside EXTRA: the part over all financial accounts and the
        // part over the EXTRA accounts give different credits, and both lines are listed.
        ExtraCase{"AccountOutsideExtraUnderTheSameLevelGivesTwoLines",
                  {"INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES "
                   "('10.02.2012', 20, 7, '211110301', 0, 40)"},
                  {{"2", "99", kExtraR, "112110000", "Créditos Previdenciários", "500,00"},
                   {"2", "99", kExtraR, "211110000", "Consignações", "310,00"},
                   {"2", "99", kExtraR, "211110000", "Consignações", "350,00"},
                   {"2", "99", kExtraR, "211210000", "Depósitos de Terceiros", "75,00"},
                   {"2", "99", kExtraR, "612170000", "Repasse Previdenciário Recebido", "2.800,00"}},
                  group(kDespesas, "2")},
        // Under one level-5 account, an explicit 0,00 of an account outside EXTRA and an amount missing in every
        // entry of the EXTRA account: both parts give 0,00, and the line is listed once on each side.
        ExtraCase{"ZeroAndMissingAmountOfOneLevelGiveOneLine",
                  anexo13::kZeroAndMissing,
                  {{"2", "99", kExtraR, "112110000", "Créditos Previdenciários", "500,00"},
                   {"2", "99", kExtraR, "211110000", "Consignações", "310,00"},
                   {"2", "99", kExtraR, "211210000", "Depósitos de Terceiros", "75,00"},
                   {"2", "99", kExtraR, "214110000", "Obrigações a Recolher", "0,00"},
                   {"2", "99", kExtraR, "214120000", "Retenções a Repassar", "25,00"},
                   {"2", "99", kExtraR, "612170000", "Repasse Previdenciário Recebido", "2.800,00"}},
                  {{"2", kExtraD, "", "Créditos Previdenciários", "2.000,00"},
                   {"2", kExtraD, "", "Consignações", "150,00"},
                   {"2", kExtraD, "", "Depósitos de Terceiros", "75,00"},
                   {"2", kExtraD, "", "Obrigações a Recolher", "40,00"},
                   {"2", kExtraD, "", "Retenções a Repassar", "0,00"},
                   {"2", kExtraD, "", "Repasse Previdenciário Concedido", "1.200,00"}}},
        // Entries of 1 January are the opening balances: they are no extra-budgetary movement.
        ExtraCase{"EntriesOfTheFirstOfJanuaryDoNotCount",
                  {kSemExtra,
                   "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES "
                   "('01.01.2012', 10, 7, '612170101', 0, 500)",
                   "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES "
                   "('01.01.2012', 10, 7, '211110201', 80, 90)"},
                  {{"2", "99", kExtraR, "99", " ", "0,00"}},
                  {{"2", kExtraD, "", " ", "0,00"}}},
        // An account of a level above 5 has no level-5 code: its line has neither code nor title.
        ExtraCase{"AccountWithoutLevelFiveCodeHasNoTitle",
                  {kSemExtra,
                   "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES ('211000000', 'CONSIGNAÇÕES', 3, "
                   "NULL, 'F')",
                   "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES "
                   "('10.02.2012', 20, 7, '211000000', 0, 12.34)"},
                  {{"2", "99", kExtraR, "", "", "12,34"}},
                  {{"2", kExtraD, "", "", "0,00"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The revenue procedure of the fixture schema, but without the level-2 code and title of one item.
std::string receitaNivelSemN2(int ficha)
{
    // Replaces RECEITA_NIVEL with a version that reads only RECDIS items with EXTRA = 'N', derives
    // N1 and N2 from the item's code, and returns N2 and NOME2 as null for the chosen FICHA, with
    // ATUAL always 0.
    return "ALTER PROCEDURE RECEITA_NIVEL (DATA_INICIAL DATE, DATA_FINAL DATE) RETURNS (FICHA INTEGER, "
           "N1 VARCHAR(13), NOME1 VARCHAR(60), N2 VARCHAR(13), NOME2 VARCHAR(60), N7 VARCHAR(30), NOME7 VARCHAR(60), "
           "ORCADA_ATUAL NUMERIC(15,2), ATUAL NUMERIC(15,2)) AS BEGIN "
           "FOR SELECT R.FICHA, R.CODRE, COALESCE(R.ORCADA, 0) FROM RECDIS R WHERE R.EXTRA = 'N' "
           "ORDER BY R.CODRE, R.FICHA INTO :FICHA, :N7, :ORCADA_ATUAL DO BEGIN "
           "N1 = SUBSTRING(N7 FROM 1 FOR 1) || '000.00.00.00'; N2 = SUBSTRING(N7 FROM 1 FOR 2) || '00.00.00.00'; "
           "NOME1 = NULL; NOME2 = NULL; NOME7 = NULL; "
           "SELECT SUBSTRING(NOMRE FROM 1 FOR 60) FROM RECTAB WHERE CODRE = :N1 INTO :NOME1; "
           "SELECT SUBSTRING(NOMRE FROM 1 FOR 60) FROM RECTAB WHERE CODRE = :N2 INTO :NOME2; "
           "IF (FICHA = " + std::to_string(ficha) + ") THEN BEGIN N2 = NULL; NOME2 = NULL; END "
           "ATUAL = 0; SUSPEND; END END";
}

// One level-2 scenario: the item stripped of N2, the extra ledger SQL, the N2 value to select and
// the expected rows.
struct NivelCase {
    const char* name;
    int ficha;                     // the item the procedure returns without N2
    std::vector<std::string> sql;  // on the fixture ledger
    const char* N2;
    Rows receipts;                 // the budget receipts of that N2, sorted
};

void PrintTo(const NivelCase& c, std::ostream* os)
{
    *os << c.name;
}

class BalancoFinanceiroNivelTest : public BalancoFinanceiroTest, public ::testing::WithParamInterface<NivelCase> {};

TEST_P(BalancoFinanceiroNivelTest, BudgetReceiptsByTheFirstTwoCharactersOfTheLevelTwoCode)
{
    // The procedure is replaced before the case's entries are inserted, so the form reads both
    // changes.
    inst.exec(receitaNivelSemN2(GetParam().ficha));
    for (const auto& sql : GetParam().sql) inst.exec(sql);
    compute([](TfrmbalancoFinanceiro& f) {
        Rows linhas;
        for (const auto& row : group(receipts(f.CDSATIVO), "1"))
            if (row[3] == GetParam().N2) linhas.push_back(row);
        // Sorting makes the comparison independent of the order of rows that share the same N2.
        std::sort(linhas.begin(), linhas.end());
        EXPECT_EQ(linhas, GetParam().receipts);
    });
}

// Without N2, SqlReceitas falls back to the first two characters of N7, so item 704 lands under
// "1900.00.00.00" with an empty title. Its 42,00 comes from a debit whose CODRE starts with "19".
// When item 702 loses N2, it and the titled item both have "1200.00.00.00"; the amount query
// matches CODRE LIKE '12%', so both lines show 1.150,50.
INSTANTIATE_TEST_SUITE_P(
    Receitas, BalancoFinanceiroNivelTest,
    ::testing::Values(
        // Without N2 the item's own code gives the prefix; without a title the line has none.
        NivelCase{"NoLevelTwoCodeTakesTheItemsPrefix",
                  704,
                  {"INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI, CODRE) VALUES ('15.02.2012', 10, 7, "
                   "'191140101', 42.00, 0, '1990.99.00.00')"},
                  "1900.00.00.00",
                  {{"1", "1000.00.00.00", kCorrentes, "1900.00.00.00", "", "42,00"}}},
        // Two lines share "12": each shows every movement of the prefix.
        NivelCase{"TwoReceiptsSharingThePrefixShowTheSameAmount",
                  702,
                  {},
                  "1200.00.00.00",
                  {{"1", "1000.00.00.00", kCorrentes, "1200.00.00.00", "", "1.150,50"},
                   {"1", "1000.00.00.00", kCorrentes, "1200.00.00.00", "RECEITA DE CONTRIBUIÇÕES", "1.150,50"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BalancoFinanceiroSql, TextsOfTheRevenueAndCashQueries)
{
    using namespace balanco_financeiro;
    // DISTINCT merges items that end up with the same code and title, and EXECUCAO starts as a
    // zero cast to DOUBLE PRECISION.
    EXPECT_EQ(SqlReceitas("2012", "29.02.2012"),
              "SELECT DISTINCT 1 GRUPO, N1,NOME1,COALESCE(N2,SUBSTRING(N7 FROM 1 FOR 2)||'00.00.00.00' )N2, NOME2, "
              "CAST(0 AS DOUBLE PRECISION) EXECUCAO FROM RECEITA_NIVEL('01.01.2012', '29.02.2012') ");
    // Only the first two characters of the N2 code are kept, so "1200.00.00.00" becomes CODRE LIKE
    // '12%'. Entries count up to IE 33 and the final date, on balances starting with 19114 or
    // 19115.
    EXPECT_EQ(SqlExecucaoReceita("29.02.2012", " AND CONDIA_TCE.UG=7", "1200.00.00.00"),
              "SELECT CAST(SUM(COALESCE(DEBIT,0))-SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  WHERE "
              "IE<=33 AND "
              "CONDIA_TCE.DATAE<='29.02.2012' AND (CONDIA_TCE.BALCO LIKE '19114%' or CONDIA_TCE.BALCO LIKE '19115%')  "
              "AND CONDIA_TCE.UG=7 AND CONDIA_TCE.CODRE LIKE '12%'");
    // The opening cash takes only the entries dated 1 January of the year; index 2 gives prefix
    // '11113%', while index 3 for the following year gives '11114%'.
    EXPECT_EQ(SqlDisponibilidadeAnterior(2, "2012", ""),
              "SELECT CAST(SUM(COALESCE(DEBIT,0))-SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  WHERE "
              "CONDIA_TCE.DATAE='01.01.2012' AND CONDIA_TCE.BALCO LIKE '11113%' ");
    EXPECT_EQ(SqlDisponibilidadeSeguinte(3, "29.02.2012", " AND CONDIA_TCE.UG=7"),
              "SELECT CAST(SUM(COALESCE(DEBIT,0))-SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  WHERE "
              "CONDIA_TCE.IE <=33 AND "
              "CONDIA_TCE.DATAE<='29.02.2012' AND CONDIA_TCE.BALCO LIKE '11114%'  AND CONDIA_TCE.UG=7");
    EXPECT_STREQ(TipoDisponibilidade(0), "Caixa");
    EXPECT_STREQ(TipoDisponibilidade(1), "Bancos C/Movimento");
    EXPECT_STREQ(TipoDisponibilidade(2), "Aplicações Financeiras");
    EXPECT_STREQ(TipoDisponibilidade(3), "Aplicações do RPPS");
}

TEST(BalancoFinanceiroSql, TextOfTheExtraBudgetaryReceipts)
{
    // The period excludes 1 January, whose entries are the opening balances, and ends on the final
    // date, with entries up to IE 33.
    const std::string P = "WHERE      (CONDIA_TCE.IE<=33)  AND (CONDIA_TCE.DATAE>'01.01.2012' AND "
                          "CONDIA_TCE.DATAE<='29.02.2012') ";
    const std::string L = " AND     ( CONDIA_TCE.balco like '112%' OR       CONDIA_TCE.balco like '114%' OR       "
                          "CONDIA_TCE.balco like '115%' OR       CONDIA_TCE.balco like '122%' OR       "
                          "CONDIA_TCE.balco like '211%' OR       CONDIA_TCE.BALCO LIKE '212%' OR       "
                          "CONDIA_TCE.balco like '214%' OR       CONDIA_TCE.balco like '24%' OR       "
                          "CONDIA_TCE.balco like '22%') ";
    const std::string F = " AND (B.GRUPO='F')  AND CONDIA_TCE.UG=7";
    const std::string J = "FROM CONDIA_TCE INNER JOIN CONPLA_TCE B ON B.BALCO=CONDIA_TCE.BALCO ";
    // The third part sums only credits, while the first two sum credits minus debits, and it keeps
    // a group when either its credits or its debits are non-zero.
    const std::string H2 = "SELECT N5, CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)) AS NUMERIC(14,2)) SALDO " + J;
    EXPECT_EQ(balanco_financeiro::SqlReceitaExtra("N5", "2012", "29.02.2012", " AND CONDIA_TCE.UG=7"),
              "SELECT N5, CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)-COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)) SALDO " + J + P +
                  " AND (CONDIA_TCE.BALCO LIKE '6%') " + F +
                  "GROUP BY 1 HAVING CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)-COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2))  "
                  "<>0  UNION ALL  " +
                  H2 + P + L + F +
                  "GROUP BY 1 HAVING CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)-COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)) "
                  "<> 0  UNION  " + H2 +
                  P + L + F + " AND (CONDIA_TCE.BALCO IN (SELECT BALCO_TCE FROM EXTRA)) " +
                  "GROUP BY 1 HAVING ((CAST(SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2)) <> 0) or "
                  "(CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) <> 0))");
}

TEST(BalancoFinanceiroSql, TextsOfThePayments)
{
    // Budget payments come from balances starting with 29213, are grouped by category, and take
    // the category from DESDIS or, failing that, from the first character of CDCATEC.
    EXPECT_EQ(balanco_financeiro::SqlDespesas("29.02.2012", " AND CONDIA_TCE.UG=7"),
              "SELECT  1 grupo, CAST('ORÇAMENTARIA' AS VARCHAR(60)) NOME, coalesce(DESDIS.CATEGORIA,substring("
              "condia_tce.cdcatec from 1 for 1)) FUNCAO, TABCATEGORIA.NOME NOME1, CAST(SUM(COALESCE(CREDI,0))-"
              "SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE  left join despes on despes.pkemp=condia_tce.pkemp left join "
              "desdis on desdis.ficha=despes.ficha left join tabCATEGORIA on tabCATEGORIA.CATEGORIA=coalesce("
              "DESDIS.CATEGORIA,substring(condia_tce.cdcatec from 1 for 1)) where CONDIA_TCE.IE <=33 AND "
              "CONDIA_TCE.DATAE<='29.02.2012' AND condia_tce.balco like '29213%'  AND CONDIA_TCE.UG=7group by 3,4 ");
    const std::string extra = balanco_financeiro::SqlDespesaExtra("N5", "2012", "29.02.2012", "");
    const std::string firstPart =
              "SELECT N5, CAST(SUM(COALESCE(CONDIA_TCE.DEBIT,0)-COALESCE(CONDIA_TCE.CREDI,0)) AS NUMERIC(14,2)) SALDO FROM "
              "CONDIA_TCE INNER "
              "JOIN CONPLA_TCE B ON B.BALCO=CONDIA_TCE.BALCO WHERE CONDIA_TCE.IE<=33 AND CONDIA_TCE.DATAE>'01.01.2012' "
              "AND CONDIA_TCE.DATAE<='29.02.2012'  AND  (CONDIA_TCE.BALCO LIKE '5%') AND B.GRUPO='F'  GROUP BY N5  "
              "HAVING (CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0))-SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)))<>0  "
              "UNION  ";
    // rfind with position 0 checks that the text starts with the first part, which covers the
    // payments on accounts starting with 5 in group F.
    EXPECT_EQ(extra.rfind(firstPart, 0), 0u) << extra;
    const std::string H4 = "UNION  SELECT N5, CAST(SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)) SALDO FROM "
                           "CONDIA_TCE ";
    EXPECT_NE(extra.find(H4), std::string::npos);
    // Searching again after the first match shows that two parts of the query sum debits over the
    // financial accounts.
    EXPECT_NE(extra.find(H4, extra.find(H4) + 1), std::string::npos) << "both parts over the financial accounts";
    // The payment parts are joined only with UNION, so identical rows from different parts merge
    // into one line.
    EXPECT_EQ(extra.find("UNION ALL"), std::string::npos);
}

}  // namespace

namespace {

TEST(BalancoFinanceiroDemoTest, DemoLedgerGivesRealFiguresOnBothSides)
{
    // On the demo ledger, at least two budget receipts are non-zero, the first extra-budgetary
    // line on each side has a real title instead of the blank placeholder, and each side lists
    // four cash lines.
    statementtest::computeOnDemoLedger<TfrmbalancoFinanceiro>([](TfrmbalancoFinanceiro& f) {
        EXPECT_EQ(f.DATA_FINAL, "31.12.2012");
        const Rows r = receipts(f.CDSATIVO);
        const Rows p = payments(f.CDSPASSIVO);
        int comValor = 0;
        for (const auto& row : r)
            if (row[0] == "1" && row.back() != "0,00") ++comValor;
        EXPECT_GE(comValor, 2);
        EXPECT_FALSE(group(p, "1").empty());
        EXPECT_NE(group(r, "2").front()[4], " ");
        EXPECT_NE(group(p, "2").front()[3], " ");
        EXPECT_EQ(group(r, "3").size(), 4u);
        EXPECT_EQ(group(p, "3").size(), 4u);
    });
}

TEST(BalancoFinanceiroReconcileTest, RefusedRowIsReportedAndSkipped)
{
    testsupport::ensureQtApp();
    ui::ScriptedDialogs dialogs;
    // The queued Ok answers the error message that the handler shows.
    dialogs.answer(ui::Button::Ok);
    TfrmbalancoFinanceiro form;
    db::ReconcileAction action = db::ReconcileAction::Abort;
    // The handler turns the Abort it receives into Skip, so the refused row is passed over after
    // the message.
    form.CDSATIVOReconcileError(Exception("Key violation"), action);
    EXPECT_EQ(action, db::ReconcileAction::Skip);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The message wraps the exception's text between "\r\r" breaks and is shown without an icon.
    EXPECT_EQ(dialogs.shown()[0].text, "Atenção: O seguinte erro ocorreu: \r\rKey violation\r\rOperação Cancelada !!!");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::None);
}

}  // namespace
