/*
 * Builds the pension regime's balance sheet as two in-memory row tables, CDSATIVO for assets and
 * CDSPASSIVO for liabilities. Each line in the two static tables carries an SQL condition on
 * CONDIA_TCE.BALCO. insere turns that condition into a query on the shared dmPrev->qratualiza and
 * appends either one row or a set of drill-down rows. FormCreate drives the run: it reads the year
 * and closing date, inserts every asset line and then every liability line while summing
 * TOTAL_ATIVO and TOTAL_PASSIVO, and finally adds the net-worth line that balances the two totals.
 * The SQL builders are free functions whose text depends only on their arguments.
 */
#include "statements/UBALANCOPATRIMONIAL14.h"

#include <string_view>

#include "app/uFuncoes.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/core/Value.h"
#include "statements/AnnualStatementCommon.h"

// Set by the constructor, and cleared by the destructor only while it still points at that
// instance.
TFRMBALANCOPATRIMONIAL* FRMBALANCOPATRIMONIAL = nullptr;

// Built once on first call and returned by reference. Each X is SQL text that goes verbatim inside
// parentheses into the WHERE clause. A DETALHAMENTOATE of 0 gives a single row; otherwise the line
// drills down from level DETALHAMENTO to level DETALHAMENTOATE. ORDEM values repeat here (2, 5, 6,
// 7 and 13), so several lines share one key.
const std::vector<LinhaBalanco>& LinhasAtivo()
{
    // ORDEM, TOT, GRUPO, NOME1, NOME2, DETALHAMENTO, DETALHAMENTOATE, X
    static const std::vector<LinhaBalanco> linhas = {
        {2, "1", "ATIVO FINANCEIRO", "DISPONÍVEL", "", 5, 6, "(CONDIA_TCE.BALCO LIKE '1111%') and (CONDIA_TCE.BALCO NOT LIKE '11114%')"},
        {2, "1", "ATIVO FINANCEIRO", "DISPONÍVEL", "", 5, 7, "(CONDIA_TCE.BALCO LIKE '11114%')"},
        {4, "1", "ATIVO FINANCEIRO", "CRÉDITOS EM CIRCULAÇÃO", "Créditos a Receber", 4, 6, "CONDIA_TCE.BALCO LIKE '112%'"},
        {5, "1", "ATIVO FINANCEIRO", "TÍTULOS E VALORES", ".", 4, 7, "(CONDIA_TCE.BALCO LIKE '1132%' or CONDIA_TCE.BALCO LIKE '1138%' or CONDIA_TCE.BALCO LIKE '1139%')"},
        {5, "1", "ATIVO FINANCEIRO", "INVESTIMENTOS DO RPPS", "Investimentos em seguimento Renda Fixa", 3, 7, "CONDIA_TCE.BALCO LIKE '115%'"},
        {6, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "BENS E VALORES EM CIRCULAÇÃO", "Estoques", 4, 6, "CONDIA_TCE.BALCO LIKE '1131%'"},
        {6, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "VALORES PENDENTES A CURTO PRAZO", "Custos e Despesas pagas Antecipadamente", 0, 0, "(CONDIA_TCE.BALCO LIKE '1141%' or CONDIA_TCE.BALCO LIKE '1149%')"},
        {6, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "DÍVIDA ATIVA", "Créditos inscritos em Dívida Ativa", 0, 0, "CONDIA_TCE.BALCO LIKE '1161%'"},
        {6, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "DÍVIDA ATIVA", "Provisão p/ perdas c/ Dívida Ativa", 0, 0, "CONDIA_TCE.BALCO LIKE '1169%'"},
        {7, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "REALIZÁVEIS A LONGO PRAZAO", "Depósitos realiz. a longo prazo", 0, 0, "CONDIA_TCE.BALCO LIKE '121%'"},
        {7, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "REALIZÁVEIS A LONGO PRAZAO", "Créditos realiz. a longo prazo", 0, 0, "CONDIA_TCE.BALCO LIKE '122%'"},
        {8, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "PERMANENTE", "Imobilizado", 4, 6, "CONDIA_TCE.BALCO LIKE '142%'"},
        {11, "1", "ATIVO PERMANENTE(NÃO FINANCEIRO)", "DIFERIDO", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '1431%' OR CONDIA_TCE.BALCO LIKE '1432%' OR CONDIA_TCE.BALCO LIKE '1433%' OR CONDIA_TCE.BALCO LIKE '1438%' "},
        {13, "2", "ATIVO COMPENSADO", "RESPONSABILIDADES POR VALORES, TÍTULOS E BENS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '19911%' OR CONDIA_TCE.BALCO LIKE '19912%' OR CONDIA_TCE.BALCO LIKE '19913%'"},
        {13, "2", "ATIVO COMPENSADO", "GARANTIAS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '19951%' OR CONDIA_TCE.BALCO LIKE '19953%' OR CONDIA_TCE.BALCO LIKE '19954%' OR CONDIA_TCE.BALCO LIKE '19957%' OR CONDIA_TCE.BALCO LIKE '19959%'"},
        {14, "2", "ATIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONVENIADAS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '19961%' OR CONDIA_TCE.BALCO LIKE '19962%'"},
        {15, "2", "ATIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONTRATUAIS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '19971%' OR CONDIA_TCE.BALCO LIKE '19972%'"},
        {16, "2", "ATIVO COMPENSADO", "OUTRAS COMPENSAÇÕES", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '1999%'"},
    };
    return linhas;
}

const std::vector<LinhaBalanco>& LinhasPassivo()
{
    // ORDEM 16 is absent from this table because FormCreate inserts the net-worth line under that
    // number, so the later locate on ORDEM 16 can only find that line. ORDEM 18 appears twice.
    static const std::vector<LinhaBalanco> linhas = {
        {1, "1", "PASSIVO FINANCEIRO", "DÍVIDA FLUTUANTE", "Restos a Pagar", 0, 0, "CONDIA_TCE.BALCO LIKE '21216%'"},
        {2, "1", "PASSIVO FINANCEIRO", "DÍVIDA FLUTUANTE", "Serviço da Dívida a Pagar", 0, 0, "CONDIA_TCE.BALCO LIKE '212220205%' OR CONDIA_TCE.BALCO LIKE '212220206%'"},
        {3, "1", "PASSIVO FINANCEIRO", "DÍVIDA FLUTUANTE", "Depósitos", 0, 0, "CONDIA_TCE.BALCO LIKE '211%'"},
        {4, "1", "PASSIVO FINANCEIRO", "EXIGÍVEL", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '21211%' OR CONDIA_TCE.BALCO LIKE '21212%' OR CONDIA_TCE.BALCO LIKE '21213%' OR CONDIA_TCE.BALCO LIKE '21214%' OR CONDIA_TCE.BALCO LIKE '21215%' OR CONDIA_TCE.BALCO LIKE '21217%' OR CONDIA_TCE.BALCO LIKE '21218%' OR CONDIA_TCE.BALCO LIKE '21219%' OR CONDIA_TCE.BALCO LIKE '2122%' OR CONDIA_TCE.BALCO LIKE '2123%' OR CONDIA_TCE.BALCO LIKE '2124%'"},
        {5, "1", "PASSIVO FINANCEIRO", "DIVERSOS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '2141%' OR CONDIA_TCE.BALCO LIKE '2142%'"},
        {6, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DÍVIDA FUNDADA INTERNA", "Em Títulos", 0, 0, "CONDIA_TCE.BALCO LIKE '22211%'"},
        {7, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DÍVIDA FUNDADA INTERNA", "Por Contratos", 0, 0, "CONDIA_TCE.BALCO LIKE '22212%'"},
        {8, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DÍVIDA FUNDADA INTERNA", "Outras", 0, 0, "CONDIA_TCE.BALCO LIKE '22219%'"},
        {9, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DÍVIDA FUNDADA EXTERNA", "Em Títulos", 0, 0, "CONDIA_TCE.BALCO LIKE '22221%'"},
        {10, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DÍVIDA FUNDADA EXTERNA", "Por Contratos", 0, 0, "CONDIA_TCE.BALCO LIKE '22222%'"},
        {11, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DIVERSOS", "Depósitos exigíveis a Longo Prazo", 0, 0, "CONDIA_TCE.BALCO LIKE '221%'"},
        {12, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DIVERSOS", "Obrigações Legais e Tributárias", 0, 0, "CONDIA_TCE.BALCO LIKE '2223%'"},
        {13, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "DIVERSOS", "Obrigações a Pagar", 0, 0, "CONDIA_TCE.BALCO LIKE '2224%'"},
        {14, "1", "PASSIVO PERMANENTE(NÃO FINANCEIRO)", "PROVISÕES MATEMÁTICAS", "Provisões Matemáticas Previdenciárias", 4, 7, "CONDIA_TCE.BALCO LIKE '2225%'"},
        {15, "1", "RESULTADO DE EXERCÍCIOS FUTUROS", ".", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '23%'"},
        {17, "2", "PASSIVO COMPENSADO", "VALORES, TITULOS E BENS SOB RESPONSABILIDADE", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '2991%' "},
        {18, "2", "PASSIVO COMPENSADO", "VALORES EM GARANTIA", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '2995%' "},
        {18, "2", "PASSIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONVENIADAS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '2996%' "},
        {19, "2", "PASSIVO COMPENSADO", "DIREITOS E OBRIGAÇÕES CONTRATADAS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '2997%' "},
        {20, "2", "PASSIVO COMPENSADO", "COMPENSAÇÕES DIVERSAS", ".", 0, 0, "CONDIA_TCE.BALCO LIKE '2999%' "},
    };
    return linhas;
}

namespace {

// Column list and grouping of a drill-down to level L, from 2 to 7.
struct NivelDetalhe {
    const char* colunas;
    const char* agrupamento;
};

// Indexed by level minus 2, so L = 2 takes the first entry and L = 7 the last. Below level 7 the
// first column is the level-L ancestor code A.N<L>, named BALCO, so deeper accounts sum into that
// ancestor. At level 7 the group is the entry's own account, and its title A.TITCO comes back as
// column TITCO.
const NivelDetalhe kNiveis[] = {
    {" A.N2 BALCO,F.TITCO N2, ", " GROUP BY 1,2"},
    {" A.N3 BALCO,F.TITCO N2,E.TITCO N3, ", " GROUP BY 1,2,3"},
    {" A.N4 BALCO,F.TITCO N2,E.TITCO N3,D.TITCO N4, ", " GROUP BY 1,2,3,4"},
    {" A.N5 BALCO,F.TITCO N2,E.TITCO N3,D.TITCO N4,C.TITCO N5 , ", " GROUP BY 1,2,3,4,5"},
    {" A.N6 BALCO,F.TITCO N2,E.TITCO N3,D.TITCO N4,C.TITCO N5 ,B.TITCO N6, ", " GROUP BY 1,2,3,4,5,6"},
    {" CONDIA_TCE.BALCO,F.TITCO N2,E.TITCO N3,D.TITCO N4,C.TITCO N5 ,B.TITCO N6,A.TITCO, ", " GROUP BY 1,2,3,4,5,6,7"},
};

// The grouping's column numbers, ordered on: " ORDER BY 1,2" for " GROUP BY 1,2".
std::string ordenacao(const char* agrupamento)
{
    // Cuts the nine characters of " GROUP BY" off the front, so every agrupamento must begin with
    // exactly that text.
    return " ORDER BY" + std::string(agrupamento).substr(std::string_view(" GROUP BY").size());
}

// Row-table fields for levels 2 to 6, indexed by level minus 2 like kColunasNivel. NOME1 is not
// among them because it holds the line's own caption.
const char* const kNomes[] = {"NOME2", "NOME3", "NOME4", "NOME5", "NOME6"};
// The query's columns of the same levels.
const char* const kColunasNivel[] = {"N2", "N3", "N4", "N5", "N6"};

// Both row tables: fields, sizes and the ORDEM index.
void defineRowTable(db::ClientDataSet& cds, bool grupoRequired)
{
    // Clearing first means a second call replaces the definitions rather than adding to them.
    cds.clearFieldDefs();
    // ORDEM gets true on both tables, while GRUPO gets grupoRequired, which the constructor passes
    // as true only for CDSPASSIVO.
    cds.addFieldDef(FieldDef{"ORDEM", FieldType::Integer, 0, 0}, true);
    cds.addFieldDef(FieldDef{"TOT", FieldType::String, 20, 0});
    cds.addFieldDef(FieldDef{"GRUPO", FieldType::String, 60, 0}, grupoRequired);
    cds.addFieldDef(FieldDef{"NOME1", FieldType::String, 60, 0});
    for (const char* nome : kNomes) cds.addFieldDef(FieldDef{nome, FieldType::String, 60, 0});
    cds.addFieldDef(FieldDef{"TITCO", FieldType::String, 60, 0});
    cds.addFieldDef(FieldDef{"SALDO", FieldType::Float, 0, 0});
    // ORDEM is also the key FormCreate uses to locate the net-worth line.
    cds.setIndexFieldNames("ORDEM");
}

}  // namespace

// Sums one line's entries into a single SALDO: debit minus credit for assets, credit minus debit
// for liabilities, with each sum cast to NUMERIC(14,2) before subtracting. Only entries with IE up
// to 33 and dated on or before DATA_FINAL count. X is wrapped in parentheses so its OR terms stay
// under the AND. FILTRO_UG is appended as is. Example: X "CONDIA_TCE.BALCO LIKE '211%'" yields
// "...DATAE<='" + DATA_FINAL + "' AND (CONDIA_TCE.BALCO LIKE '211%') " followed by the filter.
std::string SqlSaldoBalanco(bool Passivo, const std::string& X, const std::string& DATA_FINAL,
                            const std::string& FILTRO_UG)
{
    const std::string inicio =
        Passivo ? "SELECT CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2)) "
                  "SALDO FROM CONDIA_TCE  "
                  "WHERE CONDIA_TCE.IE <=33 AND CONDIA_TCE.DATAE<='"
                : "SELECT CAST(SUM(COALESCE(DEBIT,0)) AS NUMERIC(14,2))-CAST(SUM(COALESCE(CREDI,0)) AS NUMERIC(14,2)) "
                  "SALDO FROM CONDIA_TCE  "
                  "WHERE  CONDIA_TCE.IE <=33 AND CONDIA_TCE.DATAE<='";
    return inicio + DATA_FINAL + "' AND (" + X + ") " + FILTRO_UG;
}

// Requires L from 2 to 7, since kNiveis is indexed by L - 2. Sign, filters and X wrapping match
// SqlSaldoBalanco, but the sum is grouped per level-L account together with the titles of levels 2
// to L. Example for L = 6: the columns are BALCO (A.N6), N2 to N6 and SALDO, grouped and ordered
// by 1,2,3,4,5,6.
std::string SqlDetalheBalanco(bool Passivo, int L, const std::string& X, const std::string& DATA_FINAL,
                              const std::string& FILTRO_UG)
{
    const NivelDetalhe& nivel = kNiveis[L - 2];
    // A is the entry's own account, joined INNER, so entries whose BALCO is missing from
    // CONPLA_TCE drop out. B to F are its level-6 to level-2 ancestors, joined LEFT, so a missing
    // ancestor only leaves that title null.
    const std::string saldo =
        Passivo ? " CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)) AS NUMERIC(14,2))-"
                  "CAST(SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE "
                : " CAST(SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS NUMERIC(14,2))-"
                  "CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0)) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE ";
    // Ordered by the grouping columns, so rows that share a title come together under one header.
    return std::string("SELECT ") + nivel.colunas + saldo + "INNER JOIN CONPLA_TCE A ON A.BALCO=CONDIA_TCE.BALCO " +
           "LEFT JOIN CONPLA_TCE B ON B.BALCO=A.N6 " + "LEFT JOIN CONPLA_TCE C ON C.BALCO=A.N5 " +
           "LEFT JOIN CONPLA_TCE D ON D.BALCO=A.N4 " + "LEFT JOIN CONPLA_TCE E ON E.BALCO=A.N3 " +
           "LEFT JOIN CONPLA_TCE F ON F.BALCO=A.N2 " + "WHERE CONDIA_TCE.IE <=33 AND CONDIA_TCE.DATAE<='" +
           DATA_FINAL + "' AND (" + X + ") " + FILTRO_UG + nivel.agrupamento + ordenacao(nivel.agrupamento);
}

// Each table's reconcile error is routed to its own handler; the lambdas drop the dataset and the
// update kind and pass on only the error and the action.
TFRMBALANCOPATRIMONIAL::TFRMBALANCOPATRIMONIAL(QWidget* owner) : QWidget(owner)
{
    setObjectName("FRMBALANCOPATRIMONIAL");
    setVisible(false);
    FRMBALANCOPATRIMONIAL = this;
    defineRowTable(CDSATIVO, false);
    defineRowTable(CDSPASSIVO, true);
    CDSATIVO.OnReconcileError = [this](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind,
                                       db::ReconcileAction& action) { CDSATIVOReconcileError(e, action); };
    CDSPASSIVO.OnReconcileError = [this](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind,
                                         db::ReconcileAction& action) { CDSPASSIVOReconcileError(e, action); };
}

// Leaves the global alone when a newer form has replaced it.
TFRMBALANCOPATRIMONIAL::~TFRMBALANCOPATRIMONIAL()
{
    if (FRMBALANCOPATRIMONIAL == this) FRMBALANCOPATRIMONIAL = nullptr;
}

void TFRMBALANCOPATRIMONIAL::FormCreate()
{
    // EXERCICIO also names the file that relatorioPrint previews.
    EXERCICIO = annual::YearFromClient(dmPrev->SQLqrcliente);

    // This return comes before EmptySides, so when ClosedPeriod is false both tables and totals
    // keep whatever an earlier run left.
    if (!annual::ClosedPeriod(EXERCICIO, MES_FINAL, DATA_FINAL)) return;
    // The filter is read from qratualiza before insere starts replacing that query's SQL for every
    // line.
    FILTRO_UG = annual::UnitFilter(dmPrev->qratualiza);

    // The inserts add into TOTAL_ATIVO and TOTAL_PASSIVO, so these totals go to EmptySides along
    // with the tables before any line is inserted.
    annual::EmptySides(CDSATIVO, TOTAL_ATIVO, CDSPASSIVO, TOTAL_PASSIVO);

    // The tables' field order differs from INSERE's parameters: X moves from last to third.
    for (const LinhaBalanco& l : LinhasAtivo())
        INSERE(l.ORDEM, l.TOT, l.X, l.GRUPO, l.NOME1, l.NOME2, l.DETALHAMENTO, l.DETALHAMENTOATE);
    for (const LinhaBalanco& l : LinhasPassivo())
        INSEREPASSIVO(l.ORDEM, l.TOT, l.X, l.GRUPO, l.NOME1, l.NOME2, l.DETALHAMENTO, l.DETALHAMENTOATE);

    // Net worth: what makes the right side's total equal the left side's.
    const std::string legenda = TOTAL_PASSIVO >= TOTAL_ATIVO ? "Déficit Acumulado(Passivo Real Descoberto)"
                                                              : "Superavit Acumulado(Ativo Real Líquido)";
    // Goes through INSEREPASSIVO, so the queried sum of this condition is added to TOTAL_PASSIVO
    // before the comparison below. GRUPO is "PATRIMONIO LÍQUIDO", NOME1 is the legend and NOME2 is
    // ".".
    INSEREPASSIVO(16, "2", "CONDIA_TCE.BALCO LIKE '000%'", "PATRIMONIO LÍQUIDO", legenda, ".", 0, 0);
    // Example: assets of 1,000.00 and liabilities of 800.00 give the Superavit caption and SALDO
    // 200.00, while liabilities of 1,200.00 give the Déficit caption and -200.00. When the totals
    // are equal, the row keeps its queried SALDO. This edit leaves TOTAL_PASSIVO unchanged.
    if (TOTAL_PASSIVO != TOTAL_ATIVO && CDSPASSIVO.locate("ORDEM", {Value(16)})) {
        CDSPASSIVO.edit();
        CDSPASSIVO.fieldByName("SALDO").setAsFloat((TOTAL_ATIVO - TOTAL_PASSIVO).toDouble());
        CDSPASSIVO.post();
    }
}

// Assets side: CDSATIVO, TOTAL_ATIVO, debit minus credit.
void TFRMBALANCOPATRIMONIAL::INSERE(int ORDEM, const std::string& TOT, const std::string& X,
                                    const std::string& GRUPO, const std::string& NOME1, const std::string& NOME2,
                                    int DETALHAMENTO, int DETALHAMENTOATE)
{
    insere(CDSATIVO, TOTAL_ATIVO, false, ORDEM, TOT, X, GRUPO, NOME1, NOME2, DETALHAMENTO, DETALHAMENTOATE);
}

// Liabilities side: CDSPASSIVO, TOTAL_PASSIVO, credit minus debit.
void TFRMBALANCOPATRIMONIAL::INSEREPASSIVO(int ORDEM, const std::string& TOT, const std::string& X,
                                           const std::string& GRUPO, const std::string& NOME1,
                                           const std::string& NOME2, int DETALHAMENTO, int DETALHAMENTOATE)
{
    insere(CDSPASSIVO, TOTAL_PASSIVO, true, ORDEM, TOT, X, GRUPO, NOME1, NOME2, DETALHAMENTO, DETALHAMENTOATE);
}

// Runs one query on the shared dmPrev->qratualiza per call, closing it first so that setSql
// replaces the previous line's text. A DETALHAMENTOATE below 1 gives exactly one row, even when
// the balance is zero. Otherwise the drill-down query gives one row per group, and zero groups are
// skipped. nomeLinha is NOME2, or NOME1 when NOME2 is empty, and it goes to amountsOfLine around
// each amount read or added.
void TFRMBALANCOPATRIMONIAL::insere(db::ClientDataSet& cds, Currency& total, bool passivo, int ORDEM,
                                    const std::string& TOT, const std::string& X, const std::string& GRUPO,
                                    const std::string& NOME1, const std::string& NOME2, int DETALHAMENTO,
                                    int DETALHAMENTOATE)
{
    db::Query& q = dmPrev->qratualiza;
    const std::string nomeLinha = NOME2.empty() ? NOME1 : NOME2;
    // Appends a row and fills the fields every row shares; the caller sets the rest and posts.
    auto linha = [&] {
        cds.append();
        cds.fieldByName("TOT").setAsString(TOT);
        cds.fieldByName("ORDEM").setAsInteger(ORDEM);
        cds.fieldByName("GRUPO").setAsString(GRUPO);
        cds.fieldByName("NOME1").setAsString(NOME1);
    };

    if (DETALHAMENTOATE < 1) {
        q.close();
        q.setSql(SqlSaldoBalanco(passivo, X, DATA_FINAL, FILTRO_UG));
        q.open();
        linha();
        // Only single rows store NOME2. Drill-down rows leave it empty and carry their titles in
        // the level fields from DETALHAMENTO upward.
        cds.fieldByName("NOME2").setAsString(NOME2);
        // No entry: the sum is null and the line shows 0.
        amountsOfLine(nomeLinha, [&] {
            cds.fieldByName("SALDO").setAsFloat(q.fieldByName("SALDO").asCurrency().toDouble());
            // Adds the stored field, read back as Currency after the float round trip, rather than
            // the query value.
            total += cds.fieldByName("SALDO").asCurrency();
        });
        cds.post();
        return;
    }

    const int L = DETALHAMENTOATE;
    q.close();
    q.setSql(SqlDetalheBalanco(passivo, L, X, DATA_FINAL, FILTRO_UG));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const Currency saldo = amountsOfLine(nomeLinha, [&] { return q.fieldByName("SALDO").asCurrency(); });
        // Liabilities skip a group only when its sum equals a default Currency exactly; assets
        // skip it when ARREDONDA(2, ...) of the sum is 0.
        const bool zero = passivo ? saldo == Currency() : ARREDONDA(2, saldo.toDouble()) == 0;
        if (zero) continue;
        linha();
        // Level titles are kept from DETALHAMENTO up to L, capped at 6. Example with DETALHAMENTO
        // 5 and L 6 (the first DISPONÍVEL line): NOME5 gets N5, NOME6 gets N6, and NOME2 to NOME4
        // stay empty. With DETALHAMENTO 4 and L 7, NOME4 is filled as well.
        for (int k = 2; k <= 6; ++k)
            if (DETALHAMENTO <= k && k <= L)
                cds.fieldByName(kNomes[k - 2]).setAsString(q.fieldByName(kColunasNivel[k - 2]).asString());
        // Only level-7 queries return a TITCO column, so rows of shallower drill-downs keep TITCO
        // empty.
        if (L == 7 && DETALHAMENTO <= 7) cds.fieldByName("TITCO").setAsString(q.fieldByName("TITCO").asString());
        cds.fieldByName("SALDO").setAsFloat(saldo.toDouble());
        amountsOfLine(nomeLinha, [&] { total += cds.fieldByName("SALDO").asCurrency(); });
        cds.post();
    }
}

// Both tables' reconcile errors end in the same shared handler.
void TFRMBALANCOPATRIMONIAL::CDSATIVOReconcileError(const std::exception& E, db::ReconcileAction& Action)
{
    annual::ShowReconcileError(E, Action);
}

void TFRMBALANCOPATRIMONIAL::CDSPASSIVOReconcileError(const std::exception& E, db::ReconcileAction& Action)
{
    annual::ShowReconcileError(E, Action);
}
