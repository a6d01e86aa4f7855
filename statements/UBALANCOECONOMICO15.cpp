/*
 * Fills two in-memory row tables, one for the active side and one for the passive side, with a
 * line for each entry of two fixed lists. Each line's SALDO comes from a sum query over CONDIA_TCE
 * up to DATA_FINAL, limited by the line's condition and the unit filter. The active side uses
 * credits minus debits and the passive side uses debits minus credits. FormCreate drives this in a
 * fixed order: year, closing check, unit filter, emptying both sides, then the line lists, then a
 * result line on each side, one of which is set to balance the totals. The constructor defines
 * both tables and points the global FRMBALANCOECONOMICO at the form. Every line's query reuses the
 * shared dmPrev->qratualiza.
 */
#include "statements/UBALANCOECONOMICO15.h"

#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/core/Value.h"
#include "statements/AnnualStatementCommon.h"

// This is set by the constructor. The destructor clears it only while it still points to that same
// form.
TFRMBALANCOECONOMICO* FRMBALANCOECONOMICO = nullptr;

// Each entry holds an order, a group, three caption levels ("." where a level has none) and a
// condition that SqlSaldoVariacao inserts into its WHERE clause as written. Orders skip numbers,
// and two entries share 13. The list is built once, on the first call.
const std::vector<LinhaVariacao>& LinhasVariacoesAtivas()
{
    // ORDEM, GRUPO, NOME1, NOME2, NOME3, X
    static const std::vector<LinhaVariacao> linhas = {
        {10, "ORÇAMENTÁRIA", "RECEITA ORÇAMENTÁRIA", "Receitas Correntes", ".", "CONDIA_TCE.BALCO LIKE '41%'"},
        {11, "ORÇAMENTÁRIA", "RECEITA ORÇAMENTÁRIA", "Receitas de Capital", ".", "CONDIA_TCE.BALCO LIKE '42%'"},
        {12, "ORÇAMENTÁRIA", "RECEITA ORÇAMENTÁRIA", "Deduções das Receitas Correntes", ".", "CONDIA_TCE.BALCO LIKE '49%'"},
        {13, "ORÇAMENTÁRIA", "RECEITA INTRA-ORÇAMENTÁRIA", "Receitas Correntes - Intra Orçam.", ".", "CONDIA_TCE.BALCO LIKE '47%'"},
        {13, "ORÇAMENTÁRIA", "RECEITA INTRA-ORÇAMENTÁRIA", "Receitas Capital - Intra Orçam.", ".", "CONDIA_TCE.BALCO LIKE '48%'"},
        {14, "ORÇAMENTÁRIA", "INTERFERÊNCIAS ATIVAS", "Repasse Recebido", ".", "CONDIA_TCE.BALCO LIKE '61212%'"},
        {15, "ORÇAMENTÁRIA", "INTERFERÊNCIAS ATIVAS", "Repasse Previdenciarios recebidos pelo RPPS", ".", "CONDIA_TCE.BALCO LIKE '61217%'"},
        {16, "ORÇAMENTÁRIA", "INTERFERÊNCIAS ATIVAS", "Correspondência de Débito", ".", "CONDIA_TCE.BALCO LIKE '6122%'"},
        {19, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Aquisição de Bens", "CONDIA_TCE.BALCO LIKE '61311%'"},
        {20, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Incorporação de Créditos", "CONDIA_TCE.BALCO LIKE '61312%'"},
        {21, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Custo de Bens e Serviços - Incorporação", "CONDIA_TCE.BALCO LIKE '61313%'"},
        {22, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Incorporação de Ativos", "Gastos e Despesas Diferidas", "CONDIA_TCE.BALCO LIKE '61314%'"},
        {24, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Operações de Crédito em Contrato", "CONDIA_TCE.BALCO LIKE '61331%'"},
        {25, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Juros e Encargos", "CONDIA_TCE.BALCO LIKE '61332%'"},
        {26, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Operações de Crédito em Título", "CONDIA_TCE.BALCO LIKE '61333%'"},
        {27, "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Desincorporação de Passivos", "Outras Desincorporações de Passivos", "CONDIA_TCE.BALCO LIKE '61339%'"},
        {29, "RESULTADO EXTRA ORÇAMENTÁRIO", "RECEITA EXTRA-ORÇAMENTÁRIA", ".", ".", "CONDIA_TCE.BALCO LIKE '621%'"},
        {30, "RESULTADO EXTRA ORÇAMENTÁRIO", "INTERFERÊNCIAS ATIVAS", ".", ".", "CONDIA_TCE.BALCO LIKE '622%'"},
        {32, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Bens Imóveis", ".", "CONDIA_TCE.BALCO LIKE '62311%'"},
        {33, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Bens Móveis", ".", "CONDIA_TCE.BALCO LIKE '62312%'"},
        {34, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Bens Intangíveis", ".", "CONDIA_TCE.BALCO LIKE '62313%'"},
        {35, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Títulos e Valores", ".", "CONDIA_TCE.BALCO LIKE '62314%'"},
        {36, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Outras Incorporações de Valores", ".", "CONDIA_TCE.BALCO LIKE '62315%'"},
        {37, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Incorporações de Disponibilidades", ".", "CONDIA_TCE.BALCO LIKE '62316%'"},
        {38, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Incorporação de Direitos", ".", "CONDIA_TCE.BALCO LIKE '62317%'"},
        {39, "RESULTADO EXTRA ORÇAMENTÁRIO", "ACRÉSCIMOS PATRIMONIAIS", "Outras Incorporações de Ativos", ".", "CONDIA_TCE.BALCO LIKE '62318%' OR CONDIA_TCE.BALCO LIKE '62319%'"},
        {41, "RESULTADO EXTRA ORÇAMENTÁRIO", "AJUSTE DE BENS, VALORES E CRÉDITOS", "Valorização de Bens", ".", "CONDIA_TCE.BALCO LIKE '62321%'"},
        {42, "RESULTADO EXTRA ORÇAMENTÁRIO", "AJUSTE DE BENS, VALORES E CRÉDITOS", "Valorização de Títulos e Valores", ".", "CONDIA_TCE.BALCO LIKE '62322%'"},
        {43, "RESULTADO EXTRA ORÇAMENTÁRIO", "AJUSTE DE BENS, VALORES E CRÉDITOS", "Ajustes de Créditos e Outros Patrimoniais", ".", "CONDIA_TCE.BALCO LIKE '62323%' OR CONDIA_TCE.BALCO LIKE '62328%'"},
        {44, "RESULTADO EXTRA ORÇAMENTÁRIO", "DESINCORPORAÇÃO DE PASSIVOS", ".", ".", "CONDIA_TCE.BALCO LIKE '6233%'"},
        {45, "RESULTADO EXTRA ORÇAMENTÁRIO", "AJUSTES DE OBRIGAÇÕES", ".", ".", "CONDIA_TCE.BALCO LIKE '6234%'"},
        {46, "RESULTADO EXTRA ORÇAMENTÁRIO", "VALORIZAÇÕES E AJUSTES DIVERSOS", ".", ".", "CONDIA_TCE.BALCO LIKE '6235%' OR CONDIA_TCE.BALCO LIKE '6238%' OR CONDIA_TCE.BALCO LIKE '6239%'"},
        {47, "RESULTADO EXTRA ORÇAMENTÁRIO", "GANHO NA APURAÇÃO DA EQUIVALÊNCIA PATRIMONIAL", ".", ".", "CONDIA_TCE.BALCO LIKE '6237%'"},
    };
    // The list is static, so the returned reference stays valid for the program's lifetime.
    return linhas;
}

// These are the passive side's lines, in the same layout. Their sums are taken as debits minus
// credits.
const std::vector<LinhaVariacao>& LinhasVariacoesPassivas()
{
    static const std::vector<LinhaVariacao> linhas = {
        {10, "ORÇAMENTÁRIA", "DESPESA ORÇAMENTÁRIA", "Despesas Correntes", ".", "CONDIA_TCE.BALCO LIKE '33%'"},
        {11, "ORÇAMENTÁRIA", "DESPESA ORÇAMENTÁRIA", "Despesas de Capital", ".", "CONDIA_TCE.BALCO LIKE '34%'"},
        {14, "ORÇAMENTÁRIA", "INTERFERÊNCIAS PASSIVAS", "Repasse Concedido", ".", "CONDIA_TCE.BALCO LIKE '51212%'"},
        {15, "ORÇAMENTÁRIA", "INTERFERÊNCIAS PASSIVAS", "Repasses Previdênciarios ao RPPS", ".", "CONDIA_TCE.BALCO LIKE '51217%'"},
        {16, "ORÇAMENTÁRIA", "INTERFERÊNCIAS PASSIVAS", "Correspondência de Créditos", ".", "CONDIA_TCE.BALCO LIKE '5122%'"},
        {19, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Alienção de Bens", "CONDIA_TCE.BALCO LIKE '51311%'"},
        {20, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Liquidação de Créditos", "CONDIA_TCE.BALCO LIKE '51312%'"},
        {21, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Custos de Bens e Serviços - Baixa", "CONDIA_TCE.BALCO LIKE '51313%'"},
        {22, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Baixa de Fornecimentos a Receber", "CONDIA_TCE.BALCO LIKE '51317%' OR CONDIA_TCE.BALCO LIKE '51318%'"},
        {23, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Desincorporações de Ativos", "Outras Desincorporações de Ativos", "CONDIA_TCE.BALCO LIKE '51319%'"},
        {25, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Incorporações de Passivos", "Operações de Crédito - Em Contratos", "CONDIA_TCE.BALCO LIKE '51331%'"},
        {26, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Incorporações de Passivos", "Operações de Crédito - Em Títulos", "CONDIA_TCE.BALCO LIKE '51333%'"},
        {27, "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS", "Incorporações de Passivos", "Outras Incorporações de Passivos", "CONDIA_TCE.BALCO LIKE '51337%' OR CONDIA_TCE.BALCO LIKE '51339%'"},
        {29, "RESULTADO EXTRA ORÇAMENTÁRIA", "DESPESA EXTRA-ORÇAMENTÁRIA", ".", ".", "CONDIA_TCE.BALCO LIKE '521%'"},
        {30, "RESULTADO EXTRA ORÇAMENTÁRIA", "INTERFERÊNCIAS PASSIVAS", ".", ".", "CONDIA_TCE.BALCO LIKE '522%'"},
        {32, "RESULTADO EXTRA ORÇAMENTÁRIA", "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Bens Imóveis", ".", "CONDIA_TCE.BALCO LIKE '52311%'"},
        {33, "RESULTADO EXTRA ORÇAMENTÁRIA", "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Bens Móveis", ".", "CONDIA_TCE.BALCO LIKE '52312%'"},
        {34, "RESULTADO EXTRA ORÇAMENTÁRIA", "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Bens Intangíveis", ".", "CONDIA_TCE.BALCO LIKE '52313%'"},
        {35, "RESULTADO EXTRA ORÇAMENTÁRIA", "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Títulos e Valores", ".", "CONDIA_TCE.BALCO LIKE '52314%'"},
        {36, "RESULTADO EXTRA ORÇAMENTÁRIA", "DECRÉSCIMOS PATRIMONIAIS", "Outras Baixas de Valores", ".", "CONDIA_TCE.BALCO LIKE '52315%'"},
        {37, "RESULTADO EXTRA ORÇAMENTÁRIA", "DECRÉSCIMOS PATRIMONIAIS", "Baixa de Direitos", ".", "CONDIA_TCE.BALCO LIKE '52317%'"},
        {38, "RESULTADO EXTRA ORÇAMENTÁRIA", "DECRÉSCIMOS PATRIMONIAIS", "Bens/Direito a Incorporar pela Inscr. Restos a Pagar", ".", "CONDIA_TCE.BALCO LIKE '52318%'"},
        {40, "RESULTADO EXTRA ORÇAMENTÁRIA", "AJUSTES DE BENS, VALORES E CRÉDITOS", "Desvalorizações de Bens", ".", "CONDIA_TCE.BALCO LIKE '52321%'"},
        {41, "RESULTADO EXTRA ORÇAMENTÁRIA", "AJUSTES DE BENS, VALORES E CRÉDITOS", "Desvalorizações de Títulos e Valores", ".", "CONDIA_TCE.BALCO LIKE '52322%'"},
        {42, "RESULTADO EXTRA ORÇAMENTÁRIA", "AJUSTES DE BENS, VALORES E CRÉDITOS", "Ajustes de Créditos", ".", "CONDIA_TCE.BALCO LIKE '52323%'"},
        {43, "RESULTADO EXTRA ORÇAMENTÁRIA", "AJUSTES DE BENS, VALORES E CRÉDITOS", "Depreciação, Amortização e Exaustão", ".", "CONDIA_TCE.BALCO LIKE '52328%'"},
        {44, "RESULTADO EXTRA ORÇAMENTÁRIA", "INCORPORAÇÃO DE PASSIVOS", ".", ".", "CONDIA_TCE.BALCO LIKE '5233%'"},
        {45, "RESULTADO EXTRA ORÇAMENTÁRIA", "AJUSTES DE OBRIGAÇÕES", ".", ".", "CONDIA_TCE.BALCO LIKE '5234%'"},
        {46, "RESULTADO EXTRA ORÇAMENTÁRIA", "DESVALORIZAÇÕES E AJUSTES DIVERSOS", ".", ".", "CONDIA_TCE.BALCO LIKE '5238%'"},
        {47, "RESULTADO EXTRA ORÇAMENTÁRIA", "PERDA NA APURAÇÃO DA EQUIVALÊNCIA PATRIMONIAL", ".", ".", "CONDIA_TCE.BALCO LIKE '5237%'"},
    };
    // As for the active list, the reference stays valid for the program's lifetime.
    return linhas;
}

namespace {

// The result line of each side: its condition matches no account, so it starts at 0.
const int kOrdemResultado = 50;
const char* const kSemConta = "CONDIA_TCE.BALCO LIKE '000%'";

// Both row tables: fields, sizes and the ORDEM index.
void defineRowTable(db::ClientDataSet& cds)
{
    // Clearing first makes both calls build the same table from nothing.
    cds.clearFieldDefs();
    cds.addFieldDef(FieldDef{"ORDEM", FieldType::Integer, 0, 0}, true);
    cds.addFieldDef(FieldDef{"TOT", FieldType::String, 20, 0});
    cds.addFieldDef(FieldDef{"GRUPO", FieldType::String, 60, 0}, true);
    cds.addFieldDef(FieldDef{"NOME1", FieldType::String, 60, 0}, true);
    cds.addFieldDef(FieldDef{"NOME2", FieldType::String, 60, 0}, true);
    cds.addFieldDef(FieldDef{"NOME3", FieldType::String, 60, 0});
    cds.addFieldDef(FieldDef{"SALDO", FieldType::Float, 0, 0});
    // Rows are kept in ORDEM order. Since every listed order is below 50, the result line comes
    // after all the account lines.
    cds.setIndexFieldNames("ORDEM");
}

// Sets the SALDO of a side's result line.
void saldoResultado(db::ClientDataSet& cds, Currency saldo)
{
    // If no result line is found, nothing changes. Otherwise the line's SALDO is replaced, not
    // added to. The Currency is stored as a double because SALDO is a Float field.
    if (!cds.locate("ORDEM", {Value(kOrdemResultado)})) return;
    cds.edit();
    cds.fieldByName("SALDO").setAsFloat(saldo.toDouble());
    cds.post();
}

}  // namespace

// Both sums are cast to NUMERIC(14,2) before subtracting. X is wrapped in parentheses so that an
// OR inside it stays bound: X "A OR B" becomes "AND (A OR B)". FILTRO_UG is appended as it stands,
// so it must either continue the WHERE clause or be empty.
std::string SqlSaldoVariacao(bool Passiva, const std::string& X, const std::string& DATA_FINAL,
                             const std::string& FILTRO_UG)
{
    const std::string inicio =
        Passiva ? "SELECT CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) "
                  "SALDO FROM CONDIA_TCE  "
                  "WHERE   IE>=4 AND IE<=33 AND CONDIA_TCE.DATAE<='"
                : "SELECT CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2)) "
                  "SALDO FROM CONDIA_TCE  "
                  "WHERE  IE>=4 AND IE<=33 AND CONDIA_TCE.DATAE<='";
    return inicio + DATA_FINAL + "' AND (" + X + ") " + FILTRO_UG;
}

TFRMBALANCOECONOMICO::TFRMBALANCOECONOMICO(QWidget* owner) : QWidget(owner)
{
    setObjectName("FRMBALANCOECONOMICO");
    // The form stays hidden. It serves as the holder of the two row tables and their totals.
    setVisible(false);
    FRMBALANCOECONOMICO = this;
    defineRowTable(CDSATIVO);
    defineRowTable(CDSPASSIVO);
    // Both tables share one handler, which passes every reconcile error to
    // CDSPASSIVOReconcileError whichever table raised it.
    auto reconcile = [this](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind,
                            db::ReconcileAction& action) { CDSPASSIVOReconcileError(e, action); };
    CDSATIVO.OnReconcileError = reconcile;
    CDSPASSIVO.OnReconcileError = reconcile;
}

TFRMBALANCOECONOMICO::~TFRMBALANCOECONOMICO()
{
    // If another form has taken the global since this one was built, that form's pointer is left
    // as it is.
    if (FRMBALANCOECONOMICO == this) FRMBALANCOECONOMICO = nullptr;
}

void TFRMBALANCOECONOMICO::FormCreate()
{
    // EXERCICIO must be read before ClosedPeriod, which is given it together with MES_FINAL and
    // DATA_FINAL.
    EXERCICIO = annual::YearFromClient(dmPrev->SQLqrcliente);

    // Without closing entries (already warned) the row tables are not even created.
    if (!annual::ClosedPeriod(EXERCICIO, MES_FINAL, DATA_FINAL)) return;
    // FILTRO_UG must be set before the first insert, because every line's query ends with it.
    FILTRO_UG = annual::UnitFilter(dmPrev->qratualiza);

    // Each insert adds into TOTAL_ATIVO or TOTAL_PASSIVO. For that reason the totals go to
    // EmptySides together with their tables, before any line is inserted.
    annual::EmptySides(CDSATIVO, TOTAL_ATIVO, CDSPASSIVO, TOTAL_PASSIVO);

    // Account lines are marked TOT "1" and the two result lines are marked "2". The lists are
    // walked in their own order, and the ORDEM index sorts the rows.
    for (const LinhaVariacao& l : LinhasVariacoesAtivas())
        INSERE(l.ORDEM, "1", l.X, l.GRUPO, l.NOME1, l.NOME2, l.NOME3);
    for (const LinhaVariacao& l : LinhasVariacoesPassivas())
        INSEREPASSIVO(l.ORDEM, "1", l.X, l.GRUPO, l.NOME1, l.NOME2, l.NOME3);

    // The result lines: the surplus on the right or the deficit on the left balances the two sides.
    INSERE(kOrdemResultado, "2", kSemConta, "RESULTADO PATRIMONIAL", "Déficit Patrimonial", ".", ".");
    INSEREPASSIVO(kOrdemResultado, "2", kSemConta, "RESULTADO PATRIMONIAL", "Superávit Patrimonial", ".", ".");
    // For example, with an active total of 1000 and a passive total of 800, the passive side's
    // surplus line gets 200, so each side sums to 1000. Equal totals leave both result lines at 0.
    // These SALDOs are not added to the totals.
    if (TOTAL_PASSIVO < TOTAL_ATIVO) saldoResultado(CDSPASSIVO, TOTAL_ATIVO - TOTAL_PASSIVO);
    if (TOTAL_ATIVO < TOTAL_PASSIVO) saldoResultado(CDSATIVO, TOTAL_PASSIVO - TOTAL_ATIVO);
}

void TFRMBALANCOECONOMICO::INSERE(int ORDEM, const std::string& TOT, const std::string& X, const std::string& GRUPO,
                                  const std::string& NOME1, const std::string& NOME2, const std::string& NOME3)
{
    // This is the active side, where passiva false selects credits minus debits.
    insere(CDSATIVO, TOTAL_ATIVO, false, ORDEM, TOT, X, GRUPO, NOME1, NOME2, NOME3);
}

void TFRMBALANCOECONOMICO::INSEREPASSIVO(int ORDEM, const std::string& TOT, const std::string& X,
                                         const std::string& GRUPO, const std::string& NOME1, const std::string& NOME2,
                                         const std::string& NOME3)
{
    // This is the passive side, where passiva true selects debits minus credits.
    insere(CDSPASSIVO, TOTAL_PASSIVO, true, ORDEM, TOT, X, GRUPO, NOME1, NOME2, NOME3);
}

void TFRMBALANCOECONOMICO::insere(db::ClientDataSet& cds, Currency& total, bool passiva, int ORDEM,
                                  const std::string& TOT, const std::string& X, const std::string& GRUPO,
                                  const std::string& NOME1, const std::string& NOME2, const std::string& NOME3)
{
    db::Query& q = dmPrev->qratualiza;
    // The shared query is closed before its SQL is replaced. Each line runs its own query, once
    // per line.
    q.close();
    q.setSql(SqlSaldoVariacao(passiva, X, DATA_FINAL, FILTRO_UG));
    q.open();
    cds.append();
    cds.fieldByName("TOT").setAsString(TOT);
    cds.fieldByName("ORDEM").setAsInteger(ORDEM);
    cds.fieldByName("GRUPO").setAsString(GRUPO);
    cds.fieldByName("NOME1").setAsString(NOME1);
    cds.fieldByName("NOME2").setAsString(NOME2);
    cds.fieldByName("NOME3").setAsString(NOME3);
    // No entry: the sum is null and the line shows 0.
    amountsOfLine(!NOME3.empty() ? NOME3 : !NOME2.empty() ? NOME2 : NOME1, [&] {
        cds.fieldByName("SALDO").setAsFloat(q.fieldByName("SALDO").asCurrency().toDouble());
        total += cds.fieldByName("SALDO").asCurrency();
    });
    // Posting comes after the captions and SALDO are set, so each row is stored whole.
    cds.post();
}

void TFRMBALANCOECONOMICO::CDSPASSIVOReconcileError(const std::exception& E, db::ReconcileAction& Action)
{
    // This serves both row tables, despite its name. How the row is resolved is decided by
    // annual::ShowReconcileError through Action.
    annual::ShowReconcileError(E, Action);
}
