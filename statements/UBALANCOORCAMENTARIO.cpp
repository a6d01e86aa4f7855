/*
 * Computes Anexo 12, the pension fund's budget balance, and keeps the figures on the form for its
 * report. FormCreate drives the computation: it warns about untitled revenue prefixes, reads the
 * closing period, and normalises DESDIS.ESPECIAL, which the two expense queries split on. It then
 * loads the revenue rows, appends the financial-movement balances as extra revenue rows, loads the
 * expense rows with their classification names, and sums each side. CalculaResultado turns the two
 * sums into the summary texts the report prints. The SQL builders, the row definitions and the
 * lookup tables are shared state that FormCreate uses in that order.
 */
#include "statements/UBALANCOORCAMENTARIO.h"

#include "app/BaseDados.h"
#include "app/uFuncoes.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/core/Value.h"
#include "platform/report/NumberFormat.h"
#include "platform/ui/Dialogs.h"
#include "statements/AnnualStatementCommon.h"

TFrmBalancoOrcamentario* FrmBalancoOrcamentario = nullptr;

namespace balanco_orcamentario {

const char* const SqlTitulosReceita =
    "SELECT DISTINCT SUBSTRING(RECDIS.CODRE FROM 1 FOR 2)||'00.00.00.00' codre FROM RECDIS WHERE  "
    "SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) NOT IN  (SELECT SUBSTRING(RECTAB.CODRE FROM 1 FOR 2) FROM RECTAB WHERE "
    "CODRE LIKE '%00.00.00.00' AND SUBSTRING(CODRE FROM 2 FOR 1)<>'0' AND SUBSTRING(CODRE FROM 1 FOR 2) IN (SELECT "
    "SUBSTRING(CODRE FROM 1 FOR 2) FROM RECDIS)) AND EXTRA='N'";

const std::vector<std::string>& SqlNormalizaEspecial()
{
    // Built once and kept for the life of the program. Empty strings become NULL first, so the
    // later statements compare real values only.
    static const std::vector<std::string> sql = {
        "UPDATE DESDIS SET ESPECIAL=NULL WHERE ESPECIAL=''",
        "UPDATE DESDIS SET ESPECIAL='S' WHERE CREDITO='ES' and ESPECIAL<>'S' ",
        "UPDATE DESDIS SET ESPECIAL='N' WHERE CREDITO='OR' AND  ESPECIAL<>'N' ",
        "UPDATE DESDIS SET ESPECIAL=NULL WHERE CREDITO IS NULL AND  ESPECIAL IS NOT NULL ",
    };
    return sql;
}

std::string SqlReceitas(const std::string& EXERCICIO, const std::string& DATA_FINAL, const std::string& Filtro)
{
    // A missing forecast or collection counts as zero, so that no amount drops out of a sum.
    return "SELECT  A.N1, A.NOME1, A.N2, A.NOME2, CAST(SUM(COALESCE(A.ORCADA_ATUAL,0)) AS DOUBLE PRECISION)PREVISAO, "
           "CAST(SUM(COALESCE(A.ATUAL,0)) AS DOUBLE PRECISION)EXECUCAO, "
           "CAST(SUM(COALESCE(A.ORCADA_ATUAL,0)-COALESCE(A.ATUAL,0)) AS DOUBLE PRECISION)DIFERENCA FROM "
           "RECEITA_NIVEL('01.01." +
           EXERCICIO + "', '" + DATA_FINAL + "')A " + "INNER JOIN RECDIS B ON A.FICHA=B.FICHA " + Filtro +
           " GROUP BY 1,2,3,4 ";
}

// The balance is credits minus debits, rounded to two decimals. FILTRO_UG is appended after the
// account condition, so it must be empty or begin with " AND".
std::string SqlMovFinanceira(const std::string& DATA_FINAL, const std::string& FILTRO_UG)
{
    return "SELECT CONPLA_TCE.TITCO,CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0))-SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS "
           "NUMERIC(14,2)) SALDO FROM "
           "CONDIA_TCE  INNER JOIN CONPLA_TCE ON CONDIA_TCE.BALCO=CONPLA_TCE.BALCO WHERE IE<=33 AND "
           "CONDIA_TCE.DATAE<='" +
           DATA_FINAL + "' AND " + "(CONPLA_TCE.BALCO LIKE '61217%' ) " + FILTRO_UG + " GROUP BY 1";
}

std::string SqlDespesas(const std::string& EXERCICIO, const std::string& DATA_FINAL, const std::string& Filtro)
{
    // The pieces in their order: the supplementary kind, then the special credits. A missing dotation,
    // alteration or commitment counts as zero, so that no amount drops out of a sum.
    const std::vector<std::string> pecas = {
        "SELECT    A.CATEGORIA, A.GRUPO, A.MODALIDADE, SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)) PREVISAO, "
        "SUM(COALESCE(EMPATUAL,0))EXECUCAO,   "
        "SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)) - SUM(COALESCE(EMPATUAL,0)) DIFERENCA,  "
        "CAST('CRÉD. ORÇAM. SUPLEMENTAR' AS VARCHAR(50)) TIPO, CAST(1 AS INTEGER) ORDEM FROM DESPESA_NIVEL('01.01.",
        EXERCICIO,
        "', '",
        DATA_FINAL,
        "') A ",
        "INNER JOIN DESDIS ON A.FICHA=DESDIS.FICHA ",
        " WHERE ",
        " (DESDIS.DOTAC> 0 OR ESPECIAL='N') ",
        Filtro,
        " GROUP BY 1,2,3 ",
        "UNION ",
        "SELECT  ",
        "  A.CATEGORIA, A.GRUPO, A.MODALIDADE, SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)), "
        "SUM(COALESCE(EMPATUAL,0)), ",
        "  SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)) - SUM(COALESCE(EMPATUAL,0)), ",
        "  CAST('CRÉDITO ESPECIAL' AS  VARCHAR(50)) TIPO,CAST(2 AS INTEGER) ",
        "FROM DESPESA_NIVEL('01.01.",
        EXERCICIO,
        "', '",
        DATA_FINAL,
        "') A ",
        "  INNER JOIN DESDIS ON A.FICHA=DESDIS.FICHA ",
        " WHERE ",
        // Every item the first kind leaves out; a missing dotation reads as none.
        "  (COALESCE(DESDIS.DOTAC,0)<=0 AND (DESDIS.ESPECIAL<>'N' OR DESDIS.ESPECIAL IS NULL))",
        Filtro,
        "  GROUP BY 1,2,3 ",
    };
    // The pieces are joined with no separator, so each one carries its own spaces.
    std::string sql;
    for (const std::string& p : pecas) sql += p;
    return sql;
}

namespace {

std::string formata(Currency valor)
{
    return report::formatMask(valor, "#,0.00");
}

// The amount a result text shows, read back as the system reads a typed amount.
Currency lido(const std::string& texto)
{
    // With no regional separator set, ',' is used.
    const std::string& separador = report::regionalSettings().decimalSeparator;
    const std::string limpo = LIMPA_NUMERO(texto, separador.empty() ? ',' : separador[0]);
    return Currency::parse(limpo);
}

}  // namespace

// Example: R.PREVISAO 1000 and D.PREVISAO 1200 give PDEFICIT "200,00", PSUPERAVIT "0,00", RPTOTAL
// 1200 and DPTOTAL 1200, so both forecast totals match.
Resultado CalculaResultado(const Somas& R, const Somas& D)
{
    Resultado r;
    r.PDEFICIT = R.PREVISAO < D.PREVISAO ? formata(D.PREVISAO - R.PREVISAO) : "0,00";
    r.EDEFICIT = R.EXECUCAO < D.EXECUCAO ? formata(D.EXECUCAO - R.EXECUCAO) : "0,00";
    // The difference totals take the larger side's own difference rather than adding the gap.
    // Example: R.DIFERENCA 50 and D.DIFERENCA 80 give DDEFICIT "30,00" and RDTOTAL "80,00".
    if (D.DIFERENCA > R.DIFERENCA) {
        r.DDEFICIT = formata(D.DIFERENCA - R.DIFERENCA);
        r.RDTOTAL = formata(D.DIFERENCA);
    } else {
        r.DDEFICIT = "0,0";
        r.RDTOTAL = formata(R.DIFERENCA);
    }
    r.RPTOTAL = formata(R.PREVISAO + lido(r.PDEFICIT));
    r.RETOTAL = formata(R.EXECUCAO + lido(r.EDEFICIT));

    r.PSUPERAVIT = R.PREVISAO > D.PREVISAO ? formata(R.PREVISAO - D.PREVISAO) : "0,00";
    r.ESUPERAVIT = R.EXECUCAO > D.EXECUCAO ? formata(R.EXECUCAO - D.EXECUCAO) : "0,00";
    if (R.DIFERENCA > D.DIFERENCA) {
        r.DSUPERAVIT = formata(R.DIFERENCA - D.DIFERENCA);
        r.DDTOTAL = formata(R.DIFERENCA);
    } else {
        r.DSUPERAVIT = "0,0";
        r.DDTOTAL = formata(D.DIFERENCA);
    }
    r.DPTOTAL = formata(D.PREVISAO + lido(r.PSUPERAVIT));
    r.DETOTAL = formata(D.EXECUCAO + lido(r.ESUPERAVIT));
    return r;
}

}  // namespace balanco_orcamentario

using namespace balanco_orcamentario;

namespace {

const char* const kMsgTitulos =
    "Foram encontradas receitas que o título não foi encontrado na tabela da receita! Isso poderá causar problemas "
    "no relatório!SOLUÇÃO: Entre nos cadastros auxíliares - tabela da receita e cadastre os seguintes Títulos de "
    "receita: ";

// The three amount fields are created with the extra flag; their field types must match the
// setAsFloat calls in FormCreate.
void defineAtivo(db::ClientDataSet& cds)
{
    cds.clearFieldDefs();
    cds.addFieldDef(FieldDef{"N1", FieldType::String, 13, 0});
    cds.addFieldDef(FieldDef{"NOME1", FieldType::String, 60, 0});
    cds.addFieldDef(FieldDef{"N2", FieldType::String, 13, 0});
    cds.addFieldDef(FieldDef{"NOME2", FieldType::String, 60, 0});
    cds.addFieldDef(FieldDef{"PREVISAO", FieldType::Float, 0, 0}, true);
    cds.addFieldDef(FieldDef{"EXECUCAO", FieldType::Float, 0, 0}, true);
    cds.addFieldDef(FieldDef{"DIFERENCA", FieldType::Float, 0, 0}, true);
}

// CATEGORIA, GRUPO and MODALIDADE must match the codes returned by SqlDespesas and the key fields
// of the lookup tables that abrePassivo searches.
void definePassivo(db::ClientDataSet& cds)
{
    cds.clearFieldDefs();
    cds.addFieldDef(FieldDef{"TIPO", FieldType::String, 50, 0}, true);
    cds.addFieldDef(FieldDef{"ORDEM", FieldType::Integer, 0, 0});
    cds.addFieldDef(FieldDef{"CATEGORIA", FieldType::String, 1, 0});
    cds.addFieldDef(FieldDef{"GRUPO", FieldType::String, 1, 0});
    cds.addFieldDef(FieldDef{"MODALIDADE", FieldType::String, 2, 0});
    cds.addFieldDef(FieldDef{"PREVISAO", FieldType::Float, 0, 0}, true);
    cds.addFieldDef(FieldDef{"EXECUCAO", FieldType::Float, 0, 0}, true);
    cds.addFieldDef(FieldDef{"DIFERENCA", FieldType::Float, 0, 0}, true);
    cds.addFieldDef(FieldDef{"NCATEGORIA", FieldType::String, 60, 0});
    cds.addFieldDef(FieldDef{"NGRUPO", FieldType::String, 60, 0});
    cds.addFieldDef(FieldDef{"NMODALIDADE", FieldType::String, 60, 0});
}

// One lookup field: the names of a classification table, keyed by its code.
struct Pesquisa {
    const char* campo;    // the expense row's code, and the lookup table's key
    const char* nome;     // the looked-up field
    db::ClientDataSet* tabela;
};

// The name a row of either side prints with, for messages.
std::string nomeDaLinha(const db::ClientDataSet& cds)
{
    // Revenue rows answer with NOME2 and expense rows start from NMODALIDADE. The first field that
    // exists and is not empty wins; a row with none gives an empty name.
    for (const char* campo : {"NOME2", "NMODALIDADE", "NGRUPO", "NCATEGORIA", "TIPO"})
        if (cds.fieldIndex(campo) >= 0 && !cds.fieldByName(campo).asString().empty())
            return cds.fieldByName(campo).asString();
    return std::string();
}

// Reads the current row, so callers must move the cursor before each call. The row's name goes to
// amountsOfLine together with the accumulation.
void soma(Somas& s, const db::ClientDataSet& cds)
{
    amountsOfLine(nomeDaLinha(cds), [&] {
        s.PREVISAO += cds.fieldByName("PREVISAO").asCurrency();
        s.EXECUCAO += cds.fieldByName("EXECUCAO").asCurrency();
        s.DIFERENCA += cds.fieldByName("DIFERENCA").asCurrency();
    });
}

}  // namespace

// Registers itself in the global pointer and stays hidden. Field definitions come before the
// providers are attached so that opened packets land in the defined layout.
TFrmBalancoOrcamentario::TFrmBalancoOrcamentario(QWidget* owner) : QWidget(owner)
{
    setObjectName("FrmBalancoOrcamentario");
    setVisible(false);
    FrmBalancoOrcamentario = this;
    defineAtivo(CDSATIVO);
    definePassivo(CDSPASSIVO);
    CDSATIVO.provider = &PROVATIVO;
    CDSPASSIVO.provider = &PROVPASSIVO;
    DataSetProvider1.sql = "SELECT * FROM TABCATEGORIA";
    DataSetProvider2.sql = "SELECT * FROM TABGRUPO";
    DataSetProvider3.sql = "SELECT * FROM TABMODALIDADE";
    CDSLOOKCATEGORIA.provider = &DataSetProvider1;
    CDSLOOKGRUPO.provider = &DataSetProvider2;
    CDSLOOKMODALIDADE.provider = &DataSetProvider3;
    // Nothing here is ever applied; the providers would write by key only.
    for (db::Provider* p : {&PROVATIVO, &PROVPASSIVO, &DataSetProvider1, &DataSetProvider2, &DataSetProvider3})
        p->updateMode = db::UpdateMode::WhereKeyOnly;

    // The three lookup tables share the expense side's handler.
    CDSATIVO.OnReconcileError = [this](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind,
                                       db::ReconcileAction& action) { CDSATIVOReconcileError(e, action); };
    for (db::ClientDataSet* cds : {&CDSPASSIVO, &CDSLOOKCATEGORIA, &CDSLOOKGRUPO, &CDSLOOKMODALIDADE})
        cds->OnReconcileError = [this](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind,
                                       db::ReconcileAction& action) { CDSPASSIVOReconcileError(e, action); };
}

TFrmBalancoOrcamentario::~TFrmBalancoOrcamentario()
{
    // Clears the global only while it still points here, so another form that registered later is
    // left in place.
    if (FrmBalancoOrcamentario == this) FrmBalancoOrcamentario = nullptr;
}

void TFrmBalancoOrcamentario::bindConnection()
{
    // With no data module, every query and provider is left without a connection.
    db::Connection* conexao = DM ? &DM->Conexao : nullptr;
    SQLATIVO.connection = conexao;
    SQLPASSIVO.connection = conexao;
    for (db::Provider* p : {&PROVATIVO, &PROVPASSIVO, &DataSetProvider1, &DataSetProvider2, &DataSetProvider3})
        p->connection = conexao;
}

bool TFrmBalancoOrcamentario::VERIFICA_TITULOS_RECEITA()
{
    db::Query& q = dmPrev->qratualiza;
    q.close();
    q.setSql(SqlTitulosReceita);
    q.open();
    std::string lista;
    // Each missing code is put on a new line with '\r' before it; the list is empty only when
    // every prefix has a title.
    for (q.first(); !q.eof(); q.next()) lista.append(1, '\r').append(q.fieldByName("codre").asString());
    if (lista.empty()) return true;
    ui::showMessage(kMsgTitulos + lista, "Atenção", ui::Icon::Warning);
    return false;
}

void TFrmBalancoOrcamentario::FormCreate()
{
    bindConnection();
    // Reset first so that a run stopped by the period check leaves empty sums and empty summary
    // texts.
    RESULTADO = {};
    RECEITA = {};
    DESPESA = {};

    // A false result only warns; the computation goes on.
    VERIFICA_TITULOS_RECEITA();

    // The year the header prints.
    EXERCICIO = annual::YearFromClient(dmPrev->SQLqrcliente);

    if (!annual::ClosedPeriod(EXERCICIO, MES_FINAL, DATA_FINAL)) return;

    // The alias "B" matches the join of RECDIS in SqlReceitas.
    FILTRO = dmPrev->RETORNA_FILTRO("B");

    // Each statement commits on its own: the flags stay normalised whatever follows.
    db::Query& q = dmPrev->qratualiza;
    // Must run before SqlDespesas is read, because its two pieces split the items on ESPECIAL.
    for (const std::string& sql : SqlNormalizaEspecial()) {
        q.close();
        q.setSql(sql);
        q.execSql();
    }

    annual::OpenRows(SQLATIVO, PROVATIVO, CDSATIVO, SqlReceitas(EXERCICIO, DATA_FINAL, FILTRO));
    CDSATIVO.first();

    // This statement writes the unit's filter in its own form.
    const annual::FundUnit unidade = annual::PensionFundUnit(q);
    // With no pension-fund unit found, the filter is empty and the movement covers every unit in
    // the diary.
    FILTRO_UG = unidade.found ? " AND (CONDIA_TCE.UG =" + unidade.EMPRESA + ")" : std::string();

    q.setSql(SqlMovFinanceira(DATA_FINAL, FILTRO_UG));
    q.open();
    // Each movement title becomes a revenue row under group "9999", with no forecast. Example: a
    // saldo of 500 gives EXECUCAO 500 and DIFERENCA -500, the same forecast minus collection as
    // the query rows.
    for (q.first(); !q.eof(); q.next()) {
        CDSATIVO.append();
        CDSATIVO.fieldByName("N1").setAsString("9999");
        CDSATIVO.fieldByName("N2").setAsString("9999");
        CDSATIVO.fieldByName("NOME1").setAsString("MOV. FINANCEIRA");
        CDSATIVO.fieldByName("NOME2").setAsString(q.fieldByName("TITCO").asString());
        CDSATIVO.fieldByName("PREVISAO").setAsFloat(0);
        const Currency saldo =
            amountsOfLine(q.fieldByName("TITCO").asString(), [&] { return q.fieldByName("SALDO").asCurrency(); });
        CDSATIVO.fieldByName("EXECUCAO").setAsFloat(saldo.toDouble());
        CDSATIVO.fieldByName("DIFERENCA").setAsFloat((-saldo).toDouble());
        CDSATIVO.post();
    }

    // Runs after the movement rows are appended, so the revenue sums include them.
    for (CDSATIVO.first(); !CDSATIVO.eof(); CDSATIVO.next()) soma(RECEITA, CDSATIVO);

    // Rebuilt with the DESDIS alias, which is the name used in SqlDespesas' joins.
    FILTRO = dmPrev->RETORNA_FILTRO("DESDIS");
    SQLPASSIVO.close();
    CDSPASSIVO.close();
    SQLPASSIVO.setSql(SqlDespesas(EXERCICIO, DATA_FINAL, FILTRO));
    abrePassivo();
    // ORDEM first puts the supplementary rows (1) ahead of the special-credit rows (2). The rest
    // follows the report's TIPO, CATEGORIA and GRUPO grouping.
    CDSPASSIVO.setIndexFieldNames("ORDEM;TIPO;CATEGORIA;GRUPO;MODALIDADE");
    for (CDSPASSIVO.first(); !CDSPASSIVO.eof(); CDSPASSIVO.next()) soma(DESPESA, CDSPASSIVO);

    RESULTADO = CalculaResultado(RECEITA, DESPESA);
}

void TFrmBalancoOrcamentario::abrePassivo()
{
    // The raw packet is fetched first so that the name columns can be added before CDSPASSIVO sees
    // it.
    PROVPASSIVO.sql = SQLPASSIVO.sql();
    DataPacket linhas = PROVPASSIVO.fetch(PROVPASSIVO.sql, {});

    // Binding the lookup fields opens their tables; a code without a row gets an empty name.
    const Pesquisa pesquisas[] = {{"CATEGORIA", "NCATEGORIA", &CDSLOOKCATEGORIA},
                                  {"GRUPO", "NGRUPO", &CDSLOOKGRUPO},
                                  {"MODALIDADE", "NMODALIDADE", &CDSLOOKMODALIDADE}};
    // Each lookup reopens its table, so names reflect the table's current contents.
    for (const Pesquisa& p : pesquisas) {
        p.tabela->close();
        p.tabela->open();
        const int coluna = linhas.indexOf(p.campo);
        // A missing code column aborts the whole computation, with the error message formatted
        // like the dataset's own.
        if (coluna < 0) throw EDatabaseError("CDSPASSIVO: Field '" + std::string(p.campo) + "' not found");
        linhas.fields.push_back(FieldDef{p.nome, FieldType::String, 60, 0});
        for (auto& linha : linhas.rows) {
            const Value& codigo = linha[static_cast<size_t>(coluna)];
            std::string nome;
            // A null code or a code with no row in the lookup table leaves the name empty; a match
            // reads the table's NOME field.
            if (!codigo.isNull() && p.tabela->locate(p.campo, {codigo}))
                nome = p.tabela->fieldByName("NOME").asString();
            linha.push_back(Value(nome));
        }
    }
    // The packet now carries three more columns per row, in the order NCATEGORIA, NGRUPO,
    // NMODALIDADE, as definePassivo expects.
    CDSPASSIVO.loadPacket(linhas);
}

void TFrmBalancoOrcamentario::CDSATIVOReconcileError(const std::exception& E, db::ReconcileAction& Action)
{
    annual::ShowReconcileError(E, Action);
}

void TFrmBalancoOrcamentario::CDSPASSIVOReconcileError(const std::exception& E, db::ReconcileAction& Action)
{
    annual::ShowReconcileError(E, Action);
}
