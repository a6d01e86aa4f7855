/*
 * Checks the figures TFRMBALANCOPATRIMONIAL computes for the Anexo 14 balance sheet, not its
 * layout. compute() runs the form on the fixture ledger, and its callback compares the assets and
 * liabilities datasets, totals, closing date and managing-unit filter with expected values. dump()
 * flattens a dataset into strings so a whole side can be compared with kAtivo or passivo().
 * Several tests first change the ledger (company rows, closing entries, extra postings) and check
 * the warnings shown through the scripted dialogs. Standalone tests cover the SQL text builders, a
 * demo ledger and the reconcile-error handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatementFixture.h"
#include "statements/UBALANCOPATRIMONIAL14.h"

namespace {

using statementtest::amount;
using statementtest::Rows;

// The rows of a side in their order: ORDEM, TOT, GRUPO, NOME1 to NOME6, TITCO and SALDO as "#,0.00;-#,0.00".
Rows dump(db::ClientDataSet& cds)
{
    Rows out;
    const char* fields[] = {"ORDEM", "TOT", "GRUPO", "NOME1", "NOME2", "NOME3", "NOME4", "NOME5", "NOME6", "TITCO"};
    // Rows are read by index, so the output keeps the dataset's order, with SALDO last after the
    // ten text fields.
    for (int r = 0; r < cds.recordCount(); ++r) {
        out.emplace_back();
        for (const char* f : fields) out.back().push_back(cds.valueAt(r, f).asString());
        // The mask's second section prints negatives with a leading minus, as in -120,50, not in
        // parentheses.
        out.back().push_back(report::formatMask(cds.valueAt(r, "SALDO").asCurrency(), "#,0.00;-#,0.00"));
    }
    return out;
}

// Group captions repeated across many expected rows.
const std::string kAtivoFinanceiro = "ATIVO FINANCEIRO";
const std::string kAtivoPermanente = "ATIVO PERMANENTE(NÃO FINANCEIRO)";
const std::string kPassivoPermanente = "PASSIVO PERMANENTE(NÃO FINANCEIRO)";

// The assets of the fixture ledger, UG 7 only.
const Rows kAtivo = {
    {"2", "1", kAtivoFinanceiro, "DISPONÍVEL", "", "", "", "CAIXA", "Caixa do RPPS", "", "350,00"},
    {"2", "1", kAtivoFinanceiro, "DISPONÍVEL", "", "", "", "BANCOS CONTA MOVIMENTO", "Bancos Oficiais", "", "750,00"},
    {"2", "1", kAtivoFinanceiro, "DISPONÍVEL", "", "", "", "APLICAÇÕES DO RPPS", "Fundos de Investimento",
     "BB Previdenciário Renda Fixa", "10.000,00"},
    {"2", "1", kAtivoFinanceiro, "DISPONÍVEL", "", "", "", "APLICAÇÕES DO RPPS", "Fundos de Investimento",
     "Fundo Imobiliário", "-120,50"},
    {"4", "1", kAtivoFinanceiro, "CRÉDITOS EM CIRCULAÇÃO", "", "", "CRÉDITOS A RECEBER", "Créditos Previdenciários",
     "Créditos Previdenciários", "", "2.000,00"},
    {"5", "1", kAtivoFinanceiro, "INVESTIMENTOS DO RPPS", "", "INVESTIMENTOS DO RPPS", "Renda Fixa",
     "Títulos do Tesouro Nacional", "Notas do Tesouro Nacional", "NTN-B 2020", "5.000,00"},
    {"6", "1", kAtivoPermanente, "VALORES PENDENTES A CURTO PRAZO", "Custos e Despesas pagas Antecipadamente", "", "",
     "", "", "", "0,00"},
    {"6", "1", kAtivoPermanente, "DÍVIDA ATIVA", "Créditos inscritos em Dívida Ativa", "", "", "", "", "", "400,00"},
    {"6", "1", kAtivoPermanente, "DÍVIDA ATIVA", "Provisão p/ perdas c/ Dívida Ativa", "", "", "", "", "", "-40,00"},
    {"7", "1", kAtivoPermanente, "REALIZÁVEIS A LONGO PRAZAO", "Depósitos realiz. a longo prazo", "", "", "", "", "",
     "0,00"},
    {"7", "1", kAtivoPermanente, "REALIZÁVEIS A LONGO PRAZAO", "Créditos realiz. a longo prazo", "", "", "", "", "",
     "0,00"},
    {"8", "1", kAtivoPermanente, "PERMANENTE", "", "", "BENS MÓVEIS", "Móveis e Equipamentos", "Bens Móveis do RPPS",
     "", "1.800,00"},
    {"11", "1", kAtivoPermanente, "DIFERIDO", ".", "", "", "", "", "", "0,00"},
    {"13", "2", "ATIVO COMPENSADO", "RESPONSABILIDADES POR VALORES, TÍTULOS E BENS", ".", "", "", "", "", "",
     "500,00"},
    {"13", "2", "ATIVO COMPENSADO", "GARANTIAS", ".", "", "", "", "", "", "0,00"},
    {"14", "2", "ATIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONVENIADAS", ".", "", "", "", "", "", "0,00"},
    {"15", "2", "ATIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONTRATUAIS", ".", "", "", "", "", "", "0,00"},
    {"16", "2", "ATIVO COMPENSADO", "OUTRAS COMPENSAÇÕES", ".", "", "", "", "", "", "0,00"},
};

// The liabilities, with the net-worth line (ORDEM 16) as given.
Rows passivo(const std::string& legenda, const std::string& patrimonio)
{
    // The TOT 1 rows sum to 15.700,00 (300,00 + 150,00 + 250,00 + 12.000,00 + 3.000,00). ORDEM 14
    // appears on two drill-down rows.
    return {
        {"1", "1", "PASSIVO FINANCEIRO", "DÍVIDA FLUTUANTE", "Restos a Pagar", "", "", "", "", "", "300,00"},
        {"2", "1", "PASSIVO FINANCEIRO", "DÍVIDA FLUTUANTE", "Serviço da Dívida a Pagar", "", "", "", "", "", "0,00"},
        {"3", "1", "PASSIVO FINANCEIRO", "DÍVIDA FLUTUANTE", "Depósitos", "", "", "", "", "", "150,00"},
        {"4", "1", "PASSIVO FINANCEIRO", "EXIGÍVEL", ".", "", "", "", "", "", "0,00"},
        {"5", "1", "PASSIVO FINANCEIRO", "DIVERSOS", ".", "", "", "", "", "", "0,00"},
        {"6", "1", kPassivoPermanente, "DÍVIDA FUNDADA INTERNA", "Em Títulos", "", "", "", "", "", "0,00"},
        {"7", "1", kPassivoPermanente, "DÍVIDA FUNDADA INTERNA", "Por Contratos", "", "", "", "", "", "0,00"},
        {"8", "1", kPassivoPermanente, "DÍVIDA FUNDADA INTERNA", "Outras", "", "", "", "", "", "0,00"},
        {"9", "1", kPassivoPermanente, "DÍVIDA FUNDADA EXTERNA", "Em Títulos", "", "", "", "", "", "0,00"},
        {"10", "1", kPassivoPermanente, "DÍVIDA FUNDADA EXTERNA", "Por Contratos", "", "", "", "", "", "0,00"},
        {"11", "1", kPassivoPermanente, "DIVERSOS", "Depósitos exigíveis a Longo Prazo", "", "", "", "", "", "250,00"},
        {"12", "1", kPassivoPermanente, "DIVERSOS", "Obrigações Legais e Tributárias", "", "", "", "", "", "0,00"},
        {"13", "1", kPassivoPermanente, "DIVERSOS", "Obrigações a Pagar", "", "", "", "", "", "0,00"},
        {"14", "1", kPassivoPermanente, "PROVISÕES MATEMÁTICAS", "", "", "PROVISÕES MATEMÁTICAS PREVIDENCIÁRIAS",
         "Benefícios Concedidos", "Plano Previdenciário - Concedidos", "Aposentadorias e Pensões Concedidas",
         "12.000,00"},
        {"14", "1", kPassivoPermanente, "PROVISÕES MATEMÁTICAS", "", "", "PROVISÕES MATEMÁTICAS PREVIDENCIÁRIAS",
         "Benefícios a Conceder", "Plano Previdenciário - a Conceder", "Aposentadorias a Conceder", "3.000,00"},
        {"15", "1", "RESULTADO DE EXERCÍCIOS FUTUROS", ".", ".", "", "", "", "", "", "0,00"},
        {"16", "2", "PATRIMONIO LÍQUIDO", legenda, ".", "", "", "", "", "", patrimonio},
        {"17", "2", "PASSIVO COMPENSADO", "VALORES, TITULOS E BENS SOB RESPONSABILIDADE", ".", "", "", "", "", "",
         "500,00"},
        {"18", "2", "PASSIVO COMPENSADO", "VALORES EM GARANTIA", ".", "", "", "", "", "", "0,00"},
        {"18", "2", "PASSIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONVENIADAS", ".", "", "", "", "", "", "0,00"},
        {"19", "2", "PASSIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONTRATADAS", ".", "", "", "", "", "", "0,00"},
        {"20", "2", "PASSIVO COMPENSADO", "COMPENSAÇÕES DIVERSAS", ".", "", "", "", "", "", "0,00"},
    };
}

// Captions for the ORDEM 16 row. The NetWorth cases show the surplus caption only when assets
// exceed real liabilities; equal or smaller sides get the deficit one.
const std::string kSuperavit = "Superavit Acumulado(Ativo Real Líquido)";
const std::string kDeficit = "Déficit Acumulado(Passivo Real Descoberto)";

class BalancoPatrimonialTest : public statementtest::StatementTest<TFRMBALANCOPATRIMONIAL> {
protected:
    BalancoPatrimonialTest() : StatementTest("anexo14_ledger.sql") {}
};

TEST_F(BalancoPatrimonialTest, LinesOfBothSidesUpToTheClosingMonthForThePensionFund)
{
    compute([](TFRMBALANCOPATRIMONIAL& f) {
        // A closing date in February 2012 gives MES_FINAL 2 and DATA_FINAL 29.02.2012. FILTRO_UG
        // keeps its leading space because it is appended straight after the SQL condition.
        EXPECT_EQ(f.EXERCICIO, "2012");
        EXPECT_EQ(f.MES_FINAL, 2);
        EXPECT_EQ(f.DATA_FINAL, "29.02.2012");
        EXPECT_EQ(f.FILTRO_UG, " AND CONDIA_TCE.UG=7");
        EXPECT_EQ(dump(f.CDSATIVO), kAtivo);
        EXPECT_EQ(dump(f.CDSPASSIVO), passivo(kSuperavit, "4.439,50"));
        // TOTAL_PASSIVO is 15.700,00 real + 500,00 compensated = 16.200,00, without the 4.439,50
        // net-worth row.
        EXPECT_EQ(amount(f.TOTAL_ATIVO), "20.639,50");
        EXPECT_EQ(amount(f.TOTAL_PASSIVO), "16.200,00");
    });
    // No warning is expected while the ledger has its closing entries and company rows.
    EXPECT_TRUE(dialogs.shown().empty());
}

// One net-worth scenario. name becomes the test-name suffix. credit (null for none) is posted as a
// credit to 221110102. The other fields are the expected ORDEM 16 caption, its balance and
// TOTAL_PASSIVO.
struct NetWorthCase {
    const char* name;
    const char* credit;  // added to long-term deposits (liabilities)
    std::string caption;
    const char* value;
    const char* liabilitiesTotal;
};

class NetWorthTest : public BalancoPatrimonialTest, public ::testing::WithParamInterface<NetWorthCase> {};

TEST_P(NetWorthTest, NetWorthMakesTheRightSideEqualTheLeft)
{
    // The credit raises real liabilities: 5439.50 makes them 21.139,50, so net worth is 20.139,50
    // - 21.139,50 = -1.000,00 and TOTAL_PASSIVO becomes 21.639,50.
    if (GetParam().credit) addEntry("10.02.2012", 10, 7, "221110102", "0", GetParam().credit);
    compute([](TFRMBALANCOPATRIMONIAL& f) {
        // locate moves the cursor to the net-worth row, so the fieldByName reads below come from
        // that row.
        ASSERT_TRUE(f.CDSPASSIVO.locate("ORDEM", {Value(16)}));
        EXPECT_EQ(f.CDSPASSIVO.fieldByName("NOME1").asString(), GetParam().caption);
        EXPECT_EQ(amount(f.CDSPASSIVO.fieldByName("SALDO").asCurrency()), GetParam().value);
        EXPECT_EQ(amount(f.TOTAL_PASSIVO), GetParam().liabilitiesTotal);
        // The right side's rows add up to the left side's total.
        Currency soma;
        for (int r = 0; r < f.CDSPASSIVO.recordCount(); ++r) soma += f.CDSPASSIVO.valueAt(r, "SALDO").asCurrency();
        EXPECT_EQ(amount(soma), "20.639,50");
        EXPECT_EQ(amount(f.TOTAL_ATIVO), "20.639,50");
    });
}

INSTANTIATE_TEST_SUITE_P(Totals, NetWorthTest,
                         ::testing::Values(NetWorthCase{"AssetsGreater", nullptr, kSuperavit, "4.439,50", "16.200,00"},
                                           NetWorthCase{"Equal", "4439.50", kDeficit, "0,00", "20.639,50"},
                                           NetWorthCase{"AssetsSmaller", "5439.50", kDeficit, "-1.000,00",
                                                        "21.639,50"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalancoPatrimonialTest, WithoutAPensionFundCompanyEveryManagingUnitCounts)
{
    // Without TIPO 8 company rows FILTRO_UG is empty, so postings of every UG enter the sums.
    inst.exec("DELETE FROM TABEMPRESA WHERE TIPO = 8");
    dialogs.answer(ui::Button::Ok);  // the main window's warning at start
    compute([](TFRMBALANCOPATRIMONIAL& f) {
        EXPECT_EQ(f.FILTRO_UG, "");
        Rows ativo = kAtivo;
        ativo[0].back() = "10.349,00";  // the prefecture's 9.999,00 in the cash account
        EXPECT_EQ(dump(f.CDSATIVO), ativo);
        // The extra 9.999,00 also raises the surplus to 14.438,50 and TOTAL_ATIVO to 30.638,50.
        EXPECT_EQ(dump(f.CDSPASSIVO), passivo(kSuperavit, "14.438,50"));
        EXPECT_EQ(amount(f.TOTAL_ATIVO), "30.638,50");
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(BalancoPatrimonialTest, YearIsReadWhenTheEntitysCompanyHasNoCompanyRow)
{
    // The year and closing date are still found when the EMPRESA 1 row is missing.
    inst.exec("DELETE FROM TABEMPRESA WHERE EMPRESA = 1");
    compute([](TFRMBALANCOPATRIMONIAL& f) {
        EXPECT_EQ(f.EXERCICIO, "2012");
        EXPECT_EQ(f.DATA_FINAL, "29.02.2012");
        EXPECT_EQ(dump(f.CDSATIVO), kAtivo);
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BalancoPatrimonialTest, DiaryWithoutClosingEntriesWarnsAndLeavesNoLines)
{
    // Without the IE 33 entries there is no closing date, so one warning is shown and both
    // datasets stay inactive.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    compute([](TFRMBALANCOPATRIMONIAL& f) {
        EXPECT_FALSE(f.CDSATIVO.active());
        EXPECT_FALSE(f.CDSPASSIVO.active());
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!");
}

TEST_F(BalancoPatrimonialTest, ClosingInDecemberTakesTheWholeYear)
{
    // The date of the IE 33 entries sets DATA_FINAL, which is the cutoff for all postings.
    inst.exec("UPDATE CONDIA_TCE SET DATAE = '31.12.2012' WHERE IE = 33");
    compute([](TFRMBALANCOPATRIMONIAL& f) {
        EXPECT_EQ(f.DATA_FINAL, "31.12.2012");
        // Bancos Oficiais goes from 750,00 to 8.527,00, because the later entries now fall before
        // the cutoff.
        EXPECT_EQ(dump(f.CDSATIVO)[1].back(), "8.527,00");  // the March entry now counts
    });
}

TEST(BalancoPatrimonialSql, SqlTextsOfASingleLineAndOfADrillDown)
{
    // false gives debit minus credit and true gives credit minus debit. The filter is wrapped in
    // parentheses and the UG clause follows it directly.
    EXPECT_EQ(SqlSaldoBalanco(false, "CONDIA_TCE.BALCO LIKE '1161%'", "29.02.2012", " AND CONDIA_TCE.UG=7"),
              "SELECT CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) SALDO "
              "FROM CONDIA_TCE  WHERE "
              " CONDIA_TCE.IE <=33 AND CONDIA_TCE.DATAE<='29.02.2012' AND (CONDIA_TCE.BALCO LIKE '1161%')  AND "
              "CONDIA_TCE.UG=7");
    EXPECT_EQ(SqlSaldoBalanco(true, "CONDIA_TCE.BALCO LIKE '23%'", "31.12.2012", ""),
              "SELECT CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2)) SALDO "
              "FROM CONDIA_TCE  WHERE "
              "CONDIA_TCE.IE <=33 AND CONDIA_TCE.DATAE<='31.12.2012' AND (CONDIA_TCE.BALCO LIKE '23%') ");
    // At level 5, A.N5 becomes BALCO, and the level 2 to 5 titles come from aliases F, E, D and C,
    // joined on A's N columns and grouped on all five.
    EXPECT_EQ(SqlDetalheBalanco(false, 5, "X", "29.02.2012", ""),
              "SELECT  A.N5 BALCO,F.TITCO N2,E.TITCO N3,D.TITCO N4,C.TITCO N5 ,  "
              "CAST(SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)) AS "
              "NUMERIC(14,2)) SALDO FROM "
              "CONDIA_TCE INNER JOIN CONPLA_TCE A ON A.BALCO=CONDIA_TCE.BALCO LEFT JOIN CONPLA_TCE B ON B.BALCO=A.N6 "
              "LEFT JOIN CONPLA_TCE C ON C.BALCO=A.N5 LEFT JOIN CONPLA_TCE D ON D.BALCO=A.N4 LEFT JOIN CONPLA_TCE E ON "
              "E.BALCO=A.N3 LEFT JOIN CONPLA_TCE F ON F.BALCO=A.N2 WHERE CONDIA_TCE.IE <=33 AND "
              "CONDIA_TCE.DATAE<='29.02.2012' AND (X)  GROUP BY 1,2,3,4,5 ORDER BY 1,2,3,4,5");
    // 18 definitions match the 18 rows of kAtivo, while the fixture's liabilities dataset has 22
    // rows for 20 definitions.
    EXPECT_EQ(LinhasAtivo().size(), 18u);
    EXPECT_EQ(LinhasPassivo().size(), 20u);
}

}  // namespace

namespace {

TEST(BalancoPatrimonialDemoTest, DemoLedgerGivesRealFiguresOnBothSides)
{
    // The demo ledger is separate from the fixture, so only a few balances are pinned and the row
    // counts and totals are checked by bounds.
    statementtest::computeOnDemoLedger<TFRMBALANCOPATRIMONIAL>([](TFRMBALANCOPATRIMONIAL& f) {
        EXPECT_EQ(f.DATA_FINAL, "31.12.2012");
        auto saldo = [](db::ClientDataSet& cds, const std::string& field, const std::string& caption) {
            for (int r = 0; r < cds.recordCount(); ++r)
                if (cds.valueAt(r, field).asString() == caption) return amount(cds.valueAt(r, "SALDO").asCurrency());
            return std::string("<none>");
        };
        EXPECT_EQ(saldo(f.CDSATIVO, "NOME2", "Créditos inscritos em Dívida Ativa"), "12.500,00");
        EXPECT_EQ(saldo(f.CDSATIVO, "NOME2", "Provisão p/ perdas c/ Dívida Ativa"), "-1.250,00");
        EXPECT_EQ(saldo(f.CDSPASSIVO, "NOME2", "Restos a Pagar"), "3.200,00");
        EXPECT_GE(f.CDSATIVO.recordCount(), 17);
        EXPECT_GE(f.CDSPASSIVO.recordCount(), 22);
        EXPECT_GT(f.TOTAL_ATIVO, Currency());
        EXPECT_GT(f.TOTAL_PASSIVO, Currency());
    });
}

}  // namespace

namespace {

TEST(BalancoPatrimonialReconcileTest, RefusedRowIsReportedAndSkipped)
{
    // The form is built outside the statement fixture, so the Qt application and the scripted
    // dialogs are set up here, with one OK queued for each handler call.
    testsupport::ensureQtApp();
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Button::Ok);
    dialogs.answer(ui::Button::Ok);
    TFRMBALANCOPATRIMONIAL form;
    // Constructing the form points the global FRMBALANCOPATRIMONIAL at it.
    EXPECT_EQ(FRMBALANCOPATRIMONIAL, &form);
    db::ReconcileAction ativo = db::ReconcileAction::Abort, passivo = db::ReconcileAction::Abort;
    // Both actions start as Abort; each handler must turn its action into Skip and show one
    // message.
    form.CDSATIVOReconcileError(Exception("Key violation"), ativo);
    form.CDSPASSIVOReconcileError(Exception("Key violation"), passivo);
    EXPECT_EQ(ativo, db::ReconcileAction::Skip);
    EXPECT_EQ(passivo, db::ReconcileAction::Skip);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const auto& d : dialogs.shown()) {
        // The message frames the exception text with carriage returns and shows no icon.
        EXPECT_EQ(d.text, "Atenção: O seguinte erro ocorreu: \r\rKey violation\r\rOperação Cancelada !!!");
        EXPECT_EQ(d.icon, ui::Icon::None);
    }
}

}  // namespace
