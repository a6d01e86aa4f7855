/*
 * Checks the economic balance statement form (TFRMBALANCOECONOMICO) against a fixture ledger. Each
 * test may edit the ledger with SQL and then runs the form's computation through the fixture's
 * compute callback. It then reads the form's state: the active and passive datasets, their totals,
 * the date and managing-unit filter, and any dialogs shown. Expected rows are built by ativas and
 * passivas and compared with what dump renders from each dataset. Other tests check the SQL text
 * builder, the line tables, the demo ledger and the reconcile-error handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatementFixture.h"
#include "statements/UBALANCOECONOMICO15.h"

namespace {

using statementtest::amount;
using statementtest::Rows;

// The rows of a side in their order: ORDEM, TOT, GRUPO, NOME1, NOME2, NOME3 and SALDO as "#,0.00;-#,0.00".
Rows dump(db::ClientDataSet& cds)
{
    // Each record becomes seven strings in a fixed order, read by record index. The comparison
    // with ativas and passivas is therefore exact on row order, row count and the "." placeholders
    // the dataset holds for empty captions. SALDO uses the negative section of the mask, so a
    // deduction shows as "-1.200,00".
    Rows out;
    const char* fields[] = {"ORDEM", "TOT", "GRUPO", "NOME1", "NOME2", "NOME3"};
    for (int r = 0; r < cds.recordCount(); ++r) {
        out.emplace_back();
        for (const char* f : fields) out.back().push_back(cds.valueAt(r, f).asString());
        out.back().push_back(report::formatMask(cds.valueAt(r, "SALDO").asCurrency(), "#,0.00;-#,0.00"));
    }
    return out;
}

// Sums SALDO over every record, including the ORDEM 50 result line, so it gives the grand total of
// that side rather than its variation total.
Currency sum(db::ClientDataSet& cds)
{
    Currency s;
    for (int r = 0; r < cds.recordCount(); ++r) s += cds.valueAt(r, "SALDO").asCurrency();
    return s;
}

// GRUPO captions. The extra-budgetary group is captioned differently on the active and the passive
// side, so each side's expected rows use their own constant.
const std::string kOrc = "ORÇAMENTÁRIA";
const std::string kExtraA = "RESULTADO EXTRA ORÇAMENTÁRIO";
const std::string kExtraP = "RESULTADO EXTRA ORÇAMENTÁRIA";
const std::string kResultado = "RESULTADO PATRIMONIAL";

// The active variations of the fixture ledger, UG 7 only, with the deficit line as given.
Rows ativas(const std::string& deficit)
{
    // Holds 33 variation rows and the result row, 34 in all. ORDEM has gaps and repeats 13 for the
    // two intra-budgetary rows. Only the result row has TOT "2".
    return {
        {"10", "1", kOrc, "RECEITA ORÇAMENTÁRIA", "Receitas Correntes", ".", "42.000,50"},
        {"11", "1", kOrc, "RECEITA ORÇAMENTÁRIA", "Receitas de Capital", ".", "0,00"},
        {"12", "1", kOrc, "RECEITA ORÇAMENTÁRIA", "Deduções das Receitas Correntes", ".", "-1.200,00"},
        {"13", "1", kOrc, "RECEITA INTRA-ORÇAMENTÁRIA", "Receitas Correntes - Intra Orçam.", ".", "38.934,00"},
        {"13", "1", kOrc, "RECEITA INTRA-ORÇAMENTÁRIA", "Receitas Capital - Intra Orçam.", ".", "0,00"},
        {"14", "1", kOrc, "INTERFERÊNCIAS ATIVAS", "Repasse Recebido", ".", "0,00"},
        {"15", "1", kOrc, "INTERFERÊNCIAS ATIVAS", "Repasse Previdenciarios recebidos pelo RPPS", ".", "15.125,00"},
        {"16", "1", kOrc, "INTERFERÊNCIAS ATIVAS", "Correspondência de Débito", ".", "0,00"},
        {"19", "1", kOrc, "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Aquisição de Bens", "4.449,60"},
        {"20", "1", kOrc, "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Incorporação de Créditos", "2.000,00"},
        {"21", "1", kOrc, "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Custo de Bens e Serviços - Incorporação",
         "0,00"},
        {"22", "1", kOrc, "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Gastos e Despesas Diferidas", "0,00"},
        {"24", "1", kOrc, "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Operações de Crédito em Contrato", "0,00"},
        {"25", "1", kOrc, "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Juros e Encargos", "0,00"},
        {"26", "1", kOrc, "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Operações de Crédito em Título", "0,00"},
        {"27", "1", kOrc, "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Outras Desincorporações de Passivos",
         "0,00"},
        {"29", "1", kExtraA, "RECEITA EXTRA-ORÇAMENTÁRIA", ".", ".", "973,35"},
        {"30", "1", kExtraA, "INTERFERÊNCIAS ATIVAS", ".", ".", "0,00"},
        {"32", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Bens Imóveis", ".", "0,00"},
        {"33", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Bens Móveis", ".", "0,00"},
        {"34", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Bens Intangíveis", ".", "0,00"},
        {"35", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Títulos e Valores", ".", "5.000,00"},
        {"36", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Outras Incorporações de Valores", ".", "0,00"},
        {"37", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Incorporações de Disponibilidades", ".", "0,00"},
        {"38", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Direitos", ".", "0,00"},
        {"39", "1", kExtraA, "ACRÉSCIMOS PATRIMONIAIS", "Outras Incorporações de Ativos", ".", "300,00"},
        {"41", "1", kExtraA, "AJUSTE DE BENS, VALORES E CRÉDITOS", "Valorização de Bens", ".", "0,00"},
        {"42", "1", kExtraA, "AJUSTE DE BENS, VALORES E CRÉDITOS", "Valorização de Títulos e Valores", ".", "0,00"},
        {"43", "1", kExtraA, "AJUSTE DE BENS, VALORES E CRÉDITOS", "Ajustes de Créditos e Outros Patrimoniais", ".",
         "150,00"},
        {"44", "1", kExtraA, "DESINCORPORAÇÃO DE PASSIVOS", ".", ".", "0,00"},
        {"45", "1", kExtraA, "AJUSTES DE OBRIGAÇÕES", ".", ".", "0,00"},
        {"46", "1", kExtraA, "VALORIZAÇÕES E AJUSTES DIVERSOS", ".", ".", "80,25"},
        {"47", "1", kExtraA, "GANHO NA APURAÇÃO DA EQUIVALÊNCIA PATRIMONIAL", ".", ".", "0,00"},
        {"50", "2", kResultado, "Déficit Patrimonial", ".", ".", deficit},
    };
}

// The passive variations, with the surplus line as given.
Rows passivas(const std::string& superavit)
{
    // Holds 30 variation rows plus the surplus row at ORDEM 50, 31 in all.
    return {
        {"10", "1", kOrc, "DESPESA ORÇAMENTÁRIA", "Despesas Correntes", ".", "30.067,00"},
        {"11", "1", kOrc, "DESPESA ORÇAMENTÁRIA", "Despesas de Capital", ".", "4.449,60"},
        {"14", "1", kOrc, "INTERFERÊNCIAS PASSIVAS", "Repasse Concedido", ".", "0,00"},
        {"15", "1", kOrc, "INTERFERÊNCIAS PASSIVAS", "Repasses Previdênciarios ao RPPS", ".", "0,00"},
        {"16", "1", kOrc, "INTERFERÊNCIAS PASSIVAS", "Correspondência de Créditos", ".", "0,00"},
        {"19", "1", kOrc, "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Alienção de Bens", "0,00"},
        {"20", "1", kOrc, "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Liquidação de Créditos", "38.500,00"},
        {"21", "1", kOrc, "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Custos de Bens e Serviços - Baixa",
         "0,00"},
        {"22", "1", kOrc, "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Baixa de Fornecimentos a Receber",
         "120,00"},
        {"23", "1", kOrc, "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Outras Desincorporações de Ativos",
         "0,00"},
        {"25", "1", kOrc, "MUTAÇÕES PASSIVAS", "Incorporações de Passivos", "Operações de Crédito - Em Contratos",
         "0,00"},
        {"26", "1", kOrc, "MUTAÇÕES PASSIVAS", "Incorporações de Passivos", "Operações de Crédito - Em Títulos",
         "0,00"},
        {"27", "1", kOrc, "MUTAÇÕES PASSIVAS", "Incorporações de Passivos", "Outras Incorporações de Passivos", "0,00"},
        {"29", "1", kExtraP, "DESPESA EXTRA-ORÇAMENTÁRIA", ".", ".", "973,35"},
        {"30", "1", kExtraP, "INTERFERÊNCIAS PASSIVAS", ".", ".", "0,00"},
        {"32", "1", kExtraP, "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Bens Imóveis", ".", "0,00"},
        {"33", "1", kExtraP, "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Bens Móveis", ".", "1.000,00"},
        {"34", "1", kExtraP, "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Bens Intangíveis", ".", "0,00"},
        {"35", "1", kExtraP, "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Títulos e Valores", ".", "0,00"},
        {"36", "1", kExtraP, "DECRÉSCIMOS PATRIMONIAIS", "Outras Baixas de Valores", ".", "0,00"},
        {"37", "1", kExtraP, "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Direitos", ".", "0,00"},
        {"38", "1", kExtraP, "DECRÉSCIMOS PATRIMONIAIS", "Bens/Direito a Incorporar pela Inscr. Restos a Pagar", ".",
         "250,00"},
        {"40", "1", kExtraP, "AJUSTES DE BENS, VALORES E CRÉDITOS", "Desvalorizações de Bens", ".", "0,00"},
        {"41", "1", kExtraP, "AJUSTES DE BENS, VALORES E CRÉDITOS", "Desvalorizações de Títulos e Valores", ".",
         "0,00"},
        {"42", "1", kExtraP, "AJUSTES DE BENS, VALORES E CRÉDITOS", "Ajustes de Créditos", ".", "0,00"},
        {"43", "1", kExtraP, "AJUSTES DE BENS, VALORES E CRÉDITOS", "Depreciação, Amortização e Exaustão", ".",
         "366,67"},
        {"44", "1", kExtraP, "INCORPORAÇÃO DE PASSIVOS", ".", ".", "0,00"},
        {"45", "1", kExtraP, "AJUSTES DE OBRIGAÇÕES", ".", ".", "0,00"},
        {"46", "1", kExtraP, "DESVALORIZAÇÕES E AJUSTES DIVERSOS", ".", ".", "0,00"},
        {"47", "1", kExtraP, "PERDA NA APURAÇÃO DA EQUIVALÊNCIA PATRIMONIAL", ".", ".", "45,00"},
        {"50", "2", kResultado, "Superávit Patrimonial", ".", ".", superavit},
    };
}

// Every test of this fixture starts from the ledger loaded from anexo15_ledger.sql.
class BalancoEconomicoTest : public statementtest::StatementTest<TFRMBALANCOECONOMICO, &FRMBALANCOECONOMICO> {
protected:
    BalancoEconomicoTest() : StatementTest("anexo15_ledger.sql") {}
};

TEST_F(BalancoEconomicoTest, LinesOfBothSidesUpToTheClosingMonthForThePensionFund)
{
    // Worked example: active variations total 107.812,70 and passive 75.771,62. The passive side
    // gets a surplus of 107.812,70 − 75.771,62 = 32.041,08, and the active deficit stays at 0,00.
    compute([](TFRMBALANCOECONOMICO& f) {
        EXPECT_EQ(f.EXERCICIO, "2012");
        EXPECT_EQ(f.MES_FINAL, 2);
        // The closing month is 2, and 2012 is a leap year, so the last day is the 29th.
        EXPECT_EQ(f.DATA_FINAL, "29.02.2012");
        // A pension-fund company exists in the fixture, so only managing unit 7 is counted.
        EXPECT_EQ(f.FILTRO_UG, " AND CONDIA_TCE.UG=7");
        EXPECT_EQ(dump(f.CDSATIVO), ativas("0,00"));
        EXPECT_EQ(dump(f.CDSPASSIVO), passivas("32.041,08"));
        EXPECT_EQ(amount(f.TOTAL_ATIVO), "107.812,70");
        EXPECT_EQ(amount(f.TOTAL_PASSIVO), "75.771,62");
        // Each side's grand total is the larger of the two variation totals.
        EXPECT_EQ(amount(sum(f.CDSATIVO)), "107.812,70");
        EXPECT_EQ(amount(sum(f.CDSPASSIVO)), "107.812,70");
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

// active and passive are given in dot form for Currency::parse. deficit, surplus and total are
// given in the formatted form that amount returns.
struct ResultCase {
    const char* name;
    const char* active;   // credit on current revenue
    const char* passive;  // debit on current expenses
    const char* deficit;
    const char* surplus;
    const char* total;
};

class ResultLineTest : public BalancoEconomicoTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultLineTest, TheResultLineOfTheSmallerSideBalancesTheTwo)
{
    // Only the closing entries stay; one revenue and one expense entry make the two totals.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE <> 33 OR BALCO LIKE '6%'");
    // The active amount goes in as a credit on a revenue account and the passive amount as a debit
    // on an expense account, both in unit 7.
    addEntry("10.02.2012", 10, 7, "412110101", "0", GetParam().active);
    addEntry("10.02.2012", 20, 7, "331110101", GetParam().passive, "0");
    compute([](TFRMBALANCOECONOMICO& f) {
        // ASSERT leaves the callback at once if the result line is missing, so the following reads
        // never touch an unpositioned dataset.
        ASSERT_TRUE(f.CDSATIVO.locate("ORDEM", {Value(50)}));
        EXPECT_EQ(f.CDSATIVO.fieldByName("NOME1").asString(), "Déficit Patrimonial");
        EXPECT_EQ(amount(f.CDSATIVO.fieldByName("SALDO").asCurrency()), GetParam().deficit);
        ASSERT_TRUE(f.CDSPASSIVO.locate("ORDEM", {Value(50)}));
        EXPECT_EQ(f.CDSPASSIVO.fieldByName("NOME1").asString(), "Superávit Patrimonial");
        EXPECT_EQ(amount(f.CDSPASSIVO.fieldByName("SALDO").asCurrency()), GetParam().surplus);
        // The result lines add nothing to the variation totals.
        EXPECT_EQ(amount(f.TOTAL_ATIVO), amount(Currency::parse(GetParam().active)));
        EXPECT_EQ(amount(f.TOTAL_PASSIVO), amount(Currency::parse(GetParam().passive)));
        EXPECT_EQ(amount(sum(f.CDSATIVO)), GetParam().total);
        EXPECT_EQ(amount(sum(f.CDSPASSIVO)), GetParam().total);
    });
}

// Example CentsAreKept: active 0.01 and passive 0.03. The active side gets a deficit of 0,02 and
// the passive surplus is 0,00, so both sums reach 0,03.
INSTANTIATE_TEST_SUITE_P(
    Totals, ResultLineTest,
    ::testing::Values(ResultCase{"ActiveGreaterGivesASurplus", "1000.00", "800.00", "0,00", "200,00", "1.000,00"},
                      ResultCase{"PassiveGreaterGivesADeficit", "800.00", "1000.00", "200,00", "0,00", "1.000,00"},
                      ResultCase{"EqualTotalsLeaveBothAtZero", "750.25", "750.25", "0,00", "0,00", "750,25"},
                      ResultCase{"CentsAreKept", "0.01", "0.03", "0,02", "0,00", "0,03"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalancoEconomicoTest, WithoutAPensionFundCompanyEveryManagingUnitCounts)
{
    // Removing the TIPO 8 company drops the unit filter, so the prefecture's entries count as
    // well.
    inst.exec("DELETE FROM TABEMPRESA WHERE TIPO = 8");
    dialogs.answer(ui::Button::Ok);  // the main window's warning at start
    compute([](TFRMBALANCOECONOMICO& f) {
        EXPECT_EQ(f.FILTRO_UG, "");
        // Active total rises by 9.999,00 to 117.811,70 and passive by 5.555,00 to 81.326,62. The
        // surplus becomes 117.811,70 − 81.326,62 = 36.485,08.
        Rows ativo = ativas("0,00");
        ativo[0].back() = "51.999,50";  // the prefecture's 9.999,00
        Rows passivo = passivas("36.485,08");
        passivo[0].back() = "35.622,00";  // the prefecture's 5.555,00
        EXPECT_EQ(dump(f.CDSATIVO), ativo);
        EXPECT_EQ(dump(f.CDSPASSIVO), passivo);
        EXPECT_EQ(amount(f.TOTAL_ATIVO), "117.811,70");
        EXPECT_EQ(amount(f.TOTAL_PASSIVO), "81.326,62");
    });
    // The only dialog is the start-up warning; the computation itself shows none.
    ASSERT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(BalancoEconomicoTest, DiaryWithoutClosingEntriesWarnsAndLeavesNoLines)
{
    // With no closing entries the form warns and never opens its datasets, so TOTAL_ATIVO stays at
    // a default Currency.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    compute([](TFRMBALANCOECONOMICO& f) {
        EXPECT_FALSE(f.CDSATIVO.active());
        EXPECT_FALSE(f.CDSPASSIVO.active());
        EXPECT_EQ(f.TOTAL_ATIVO, Currency());
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!");
}

TEST_F(BalancoEconomicoTest, ClosingInDecemberTakesTheWholeYear)
{
    // Moving the closing entries to December makes the period the whole year. The first revenue
    // line rises from 42.000,50 to 49.777,50, a March entry of 7.777,00.
    inst.exec("UPDATE CONDIA_TCE SET DATAE = '31.12.2012' WHERE IE = 33");
    compute([](TFRMBALANCOECONOMICO& f) {
        EXPECT_EQ(f.DATA_FINAL, "31.12.2012");
        EXPECT_EQ(dump(f.CDSATIVO)[0].back(), "49.777,50");  // the March entry now counts
    });
}

TEST_F(BalancoEconomicoTest, AFailureStopsTheComputationWhereItArose)
{
    // The active side computes; the first passive line overflows its sum.
    inst.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10000) DO BEGIN INSERT INTO CONDIA_TCE "
              "(DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('01.02.2012', 20, 7, '331110101', 9999999999999.99, 0); "
              "I = I + 1; END END");
    bool checked = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        // Constructing the form directly and calling FormCreate lets the exception escape to the
        // test. The active side keeps its 33 variation rows without the result line. The passive
        // side has none, and TOTAL_ATIVO is already set.
        TFRMBALANCOECONOMICO f(PrincipalPrev);
        EXPECT_ANY_THROW(f.FormCreate());
        EXPECT_EQ(f.CDSATIVO.recordCount(), 33);
        EXPECT_EQ(f.CDSPASSIVO.recordCount(), 0);
        EXPECT_EQ(amount(f.TOTAL_ATIVO), "107.812,70");
        checked = true;
    });
    EXPECT_TRUE(checked);
    // The form shows no dialog of its own for this failure.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(BalancoEconomicoSql, SqlTextsOfBothSides)
{
    // With false, the balance is credit minus debit. Entries are limited to IE 4 to 33 and to
    // dates up to the given one. The line condition is bracketed and the unit filter is appended
    // verbatim after it.
    EXPECT_EQ(SqlSaldoVariacao(false, "CONDIA_TCE.BALCO LIKE '41%'", "29.02.2012", " AND CONDIA_TCE.UG=7"),
              "SELECT CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2)) SALDO "
              "FROM CONDIA_TCE  WHERE "
              " IE>=4 AND IE<=33 AND CONDIA_TCE.DATAE<='29.02.2012' AND (CONDIA_TCE.BALCO LIKE '41%')  AND "
              "CONDIA_TCE.UG=7");
    // With true, the balance is debit minus credit. An empty unit filter leaves only a trailing
    // space.
    EXPECT_EQ(SqlSaldoVariacao(true, "CONDIA_TCE.BALCO LIKE '33%'", "31.12.2018", ""),
              "SELECT CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO "
              "FROM CONDIA_TCE  WHERE "
              "  IE>=4 AND IE<=33 AND CONDIA_TCE.DATAE<='31.12.2018' AND (CONDIA_TCE.BALCO LIKE '33%') ");
    // A line's condition may join several prefixes with OR, as entry 25 of the active side does.
    // The brackets in the SQL keep it from mixing with the other conditions.
    EXPECT_EQ(LinhasVariacoesAtivas().size(), 33u);
    EXPECT_EQ(LinhasVariacoesPassivas().size(), 30u);
    EXPECT_STREQ(LinhasVariacoesAtivas()[25].X, "CONDIA_TCE.BALCO LIKE '62318%' OR CONDIA_TCE.BALCO LIKE '62319%'");
    EXPECT_STREQ(LinhasVariacoesPassivas()[29].X, "CONDIA_TCE.BALCO LIKE '5237%'");
}

TEST(BalancoEconomicoDemoTest, DemoLedgerGivesRealFiguresOnBothSides)
{
    // The demo ledger is closed in December, so its figures cover the whole year.
    statementtest::computeOnDemoLedger<TFRMBALANCOECONOMICO>([](TFRMBALANCOECONOMICO& f) {
        EXPECT_EQ(f.DATA_FINAL, "31.12.2012");
        auto saldo = [](db::ClientDataSet& cds, const std::string& caption) {
            for (int r = 0; r < cds.recordCount(); ++r)
                if (cds.valueAt(r, "NOME2").asString() == caption) return amount(cds.valueAt(r, "SALDO").asCurrency());
            return std::string("<none>");
        };
        EXPECT_EQ(saldo(f.CDSATIVO, "Receitas Correntes"), "1.016.688,60");
        // The employer's contributions are the fund's budget revenue, none intra-budgetary.
        EXPECT_EQ(saldo(f.CDSATIVO, "Receitas Correntes - Intra Orçam."), "0,00");
        EXPECT_EQ(saldo(f.CDSATIVO, "Repasse Previdenciarios recebidos pelo RPPS"), "189.750,00");
        EXPECT_EQ(saldo(f.CDSPASSIVO, "Despesas Correntes"), "415.601,39");
        EXPECT_EQ(saldo(f.CDSPASSIVO, "Despesas de Capital"), "8.899,20");
        // Each count is the side's line table size plus the result line (33 + 1 and 30 + 1). The
        // balanced sums show the result line closed the gap.
        EXPECT_EQ(f.CDSATIVO.recordCount(), 34);
        EXPECT_EQ(f.CDSPASSIVO.recordCount(), 31);
        EXPECT_EQ(amount(sum(f.CDSATIVO)), amount(sum(f.CDSPASSIVO)));
    });
}

TEST(BalancoEconomicoReconcileTest, RefusedRowIsReportedAndSkipped)
{
    testsupport::ensureQtApp();
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Button::Ok);
    TFRMBALANCOECONOMICO form;
    // Starting from Abort makes the handler's change to Skip visible.
    db::ReconcileAction action = db::ReconcileAction::Abort;
    form.CDSPASSIVOReconcileError(Exception("Key violation"), action);
    EXPECT_EQ(action, db::ReconcileAction::Skip);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The message separates its parts with "\r\r" and is shown without an icon.
    EXPECT_EQ(dialogs.shown()[0].text, "Atenção: O seguinte erro ocorreu: \r\rKey violation\r\rOperação Cancelada !!!");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::None);
}

}  // namespace
