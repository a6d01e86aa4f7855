/*
 * Holds Annex II's data: the lines of one bimester, read from PREV_ANEXO4 into CDSMES, and six
 * group sections plus an identification set, all served by the one provider. Inicializa_AnexoII
 * loads the chosen bimester and writes each fixed line of LinhasFixas through CARREGA, choosing
 * one of its two filters by the 2018 flag. Importa_AnexoII runs one sum per line and month:
 * receipt SQL for groups 1 and 4, expense SQL for the rest, each with the company filter.
 * RETORNA_FILTRO builds a filter from the table of linked codes through dmPrev's shared query.
 */
#include "statements/udmPrevAnexoII.h"

#include "app/uFuncoes.h"
#include "app/udmPrev.h"
#include "platform/core/Text.h"
#include "platform/db/Query.h"
#include "statements/BimesterStore.h"
#include "statements/BimonthlyAnnexData.h"

// Set by code outside this file; the destructor clears it only while it still points at this
// instance.
TdmPrevAnexoII* dmPrevAnexoII = nullptr;

namespace {

// Replaces the marker of the expense filters; it opens a parenthesis that the filter closes.
const char* const kMarcador = "<E DIFERENTES>";
// The text has one more opening than closing parenthesis, so every filter that holds the marker
// must supply a closing one after it.
const char* const kDiferentes =
    " AND ((NOT D.CATEGORIA LIKE '3.3.90.39.03%')AND SUBSTRING(D.CATEC FROM 1 FOR 9) NOT "
    "IN('3.3.90.01','3.3.90.03','3.3.90.05','3.3.90.08','3.3.90.09','3.3.90.10') ";

}  // namespace

// The provider serves CDSMES, the six group sections and CDSGERAL, so all of them write through
// the same update hook.
TdmPrevAnexoII::TdmPrevAnexoII(db::Connection& Conexao)
    : ui::Component("dmPrevAnexoII"), DataSetProvider1(&Conexao, "DataSetProvider1")
{
    // The provider's own statement reads PREV_RESPONSAVEL, while CDSMES carries its own command
    // text for PREV_ANEXO4.
    DataSetProvider1.sql = "SELECT * FROM PREV_RESPONSAVEL";
    // The rows keep the provider's default column flags; only the key of an inserted line is taken.
    DataSetProvider1.BeforeUpdateRecord = [](db::Provider&, db::UpdateRow& row, db::UpdateKind, bool&) {
        // Only the inserted line's key is claimed here; markLineKey is not called, unlike in Annex
        // III.
        bimonthly::claimLineKey(row, "PREV_ANEXO4");
    };

    // CDSMES needs the provider set before its command text and fields so it can be opened and
    // saved through it.
    CDSMES.provider = &DataSetProvider1;
    CDSMES.commandText = "SELECT * FROM PREV_ANEXO4";
    defineLineFields(CDSMES);
    // The grid shows the lines by group and sequence, whatever order the table returns.
    CDSMES.setIndexFieldNames("GRUPO;SEQ");
    // Every post of a line passes through CDSMESBeforePost, which drops a line with no group.
    CDSMES.BeforePost = [this](db::ClientDataSet& ds) { CDSMESBeforePost(ds); };

    auto grupos = Grupos();
    // Section i+1 gets group i+1, so CDSGRUPO1 reads group 1 and CDSGRUPO6 reads group 6.
    for (size_t i = 0; i < grupos.size(); ++i)
        bimonthly::defineSection(*grupos[i], DataSetProvider1, bimonthly::sectionSql("PREV_ANEXO4", int(i) + 1),
                                 defineLineFields);

    // CDSGERAL shares the provider, so its rows also pass through the hook that claims line keys.
    bimonthly::defineIdentification(CDSGERAL, DataSetProvider1);
}

TdmPrevAnexoII::~TdmPrevAnexoII()
{
    // Clearing the global only when it matches keeps a later instance from being unset by an older
    // one.
    if (dmPrevAnexoII == this) dmPrevAnexoII = nullptr;
}

void TdmPrevAnexoII::defineLineFields(db::ClientDataSet& ds)
{
    // The key fields come first, then the two amounts as floats, one per month of the bimester.
    bimonthly::defineLineKeyFields(ds);
    ds.addFieldDef(FieldDef{"VALOR1", FieldType::Float, 0, 0});
    ds.addFieldDef(FieldDef{"VALOR2", FieldType::Float, 0, 0});
}

std::array<db::ClientDataSet*, 6> TdmPrevAnexoII::Grupos()
{
    // The order matters: index 0 is group 1, as the constructor and initialiseBimester rely on.
    return {&CDSGRUPO1, &CDSGRUPO2, &CDSGRUPO3, &CDSGRUPO4, &CDSGRUPO5, &CDSGRUPO6};
}

std::string TdmPrevAnexoII::TituloGrupo(int GRUPO)
{
    // Group 6, the observation line, has no title, so it gets "" like any number outside 1 to 5.
    switch (GRUPO) {
    case 1: return "I. Receita";
    case 2: return "II. Despesa";
    case 3: return "III. Resultado Previdenciário (I-II)";
    case 4: return "Quantitativo";
    case 5: return "Alíquotas";
    default: return {};
    }
}

const std::vector<TdmPrevAnexoII::LinhaFixa>& TdmPrevAnexoII::LinhasFixas()
{
    // GRUPO, SEQ, DESCR, filter under the 2018 codification, filter otherwise, SOBRESCREVE.
    static const std::vector<LinhaFixa> linhas = {
        // Revenue.
        {1, 10, "Contribuição do ente relativa à renumeração dos servidores civis",
         "(R.codre like '1218.03%' or R.codre like '7219.99%' or R.codre like '7218.03%' or R.codre like '7218.04%')",
         "(R.codre like '1210.29.01%' or R.codre like '7210.29%')", true},
        {1, 20, "Contribuição do ente relativa à renumeração dos militares", "", "", true},
        {1, 30, "Contribuição dos servidores civis ativos", "(R.codre like '1218.01.1%')", "R.codre like '1210.29.07%'",
         true},
        {1, 40, "Contribuição dos servidores inativos e pensionistas civis",
         "(R.codre like '1218.01.2%' or R.codre like '1218.01.3%' )",
         "(R.codre like '1210.29.09%' or R.codre like '1210.29.11%')", true},
        {1, 50, "Contribuição dos militares ativos", "", "", true},
        {1, 60, "Contribuição dos militares da reserva, reformados e seus pensionistas", "", "", true},
        {1, 70, "Receitas de aplicações de recursos",
         "(R.codre like '1321%' or R.codre like '1321.00.4%' or R.codre like '1310%')",
         "(R.codre like '1325%' or R.codre like '1328%') ", true},
        {1, 80, "Recebimentos oriundos da compensação financeira", "(R.codre like '1990.03.1%' )",
         "(R.codre like '1922.10.00%' ) ", true},
        // Excludes the codes of the prefixes 1218.03, 1218.01.1, 1218.01.2, 1218.01.3, 1990.03.1, 1321 (and
        // so 1321.00.4), 7218.03, 1928, 1990.99, 7990.01 and 1219, grouped by prefix length.
        {1, 90, "Outras",
         "(LEFT(R.codre,4) NOT IN('1321','1928','1219') AND LEFT(R.codre,7) NOT "
         "IN('1218.03','7218.03','1990.99','7990.01') AND LEFT(R.codre,9) NOT "
         "IN('1218.01.1','1218.01.2','1218.01.3','1990.03.1'))",
         "(SUBSTRING(R.CODRE FROM 1 FOR 10) NOT IN('1210.29.01','1210.29.07','1210.29.09','1210.29.11','1922.10.00'))"
         "AND(NOT R.CODRE LIKE '1325%')AND(NOT R.CODRE LIKE '1328%')AND(NOT R.CODRE LIKE '7210.29%')",
         true},
        // Expense.
        {2, 10, "Despesas com inativos e pensionistas civis",
         "(D.CATEC LIKE '3.1.90.01%%' OR D.CATEC LIKE '3.1.90.03%' OR D.CATEC LIKE '3.1.90.91%') ",
         "(D.CATEC LIKE '3.3.90.01%' OR D.CATEC LIKE '3.3.90.03%') ", true},
        {2, 20, "Despesas com inativos e pensionistas militares", "", "", true},
        {2, 30, "Despesas administrativas",
         "(D.CATEC LIKE '3.1.90.05%%' OR D.CATEC LIKE '3.1.91.94%' OR D.CATEC LIKE '4.4.90.52%' OR D.CATEC LIKE "
         "'4.4.90.51%') <E DIFERENTES>) ",
         "((D.CATEC LIKE '3.1.90.09%' OR D.CATEC LIKE '3.1.90.11%' OR D.CATEC LIKE '3.1.90.13%' OR D.CATEC LIKE "
         "'3.1.91.13%')OR((D.CATEC LIKE '3.3.90%')<E DIFERENTES>)))",
         true},
        {2, 40, "Despesas com aplicações de recursos", nullptr, "(D.CATEC LIKE '3.3.90.39.03%') ", true},
        {2, 50, "Pagamentos decorrentes da compensação financeira", nullptr,
         "(D.CATEC LIKE '3.3.20.01%' OR D.CATEC LIKE '3.3.20.03%') ", true},
        {2, 60, "Outras", "(D.CATEC LIKE '3.3.90.08%' OR D.CATEC LIKE '3.3.90.10%') ",
         "(D.CATEC LIKE '3.3.90.05%' OR D.CATEC LIKE '3.3.90.08%' OR D.CATEC LIKE '3.3.90.09%' OR D.CATEC LIKE "
         "'3.3.90.10%') ",
         true},
        // Typed lines. XII shares SEQ 80 with XI and so takes over XI's row.
        {3, 10, "IV.  Saldo financeiro do Regime Próprio de Previdência Social", nullptr, "", true},
        {3, 20, "V.   Remuneração dos Servidores Ativos", nullptr, "", true},
        {3, 30, "VI.  Remuneração dos Militares Ativos", nullptr, "", true},
        {3, 40, "VII. Base de calculo da contribuição dos Servidores Ativos", nullptr, "", true},
        {3, 50, "VIII.Base de calculo da contribuição dos Militares Ativos", nullptr, "", true},
        {3, 60, "IX.  Base de calculo da contribuição dos Inativos Civis", nullptr, "", true},
        {3, 70, "X.   Base de calculo da contribuição dos Inativos Militares", nullptr, "", true},
        {3, 80, "XI.  Base de calculo da contribuição dos Pensionistas Civis", nullptr, "", true},
        {3, 80, "XII. Base de calculo da contribuição dos Pensionistas Militares", nullptr, "", true},
        {4, 10, "Quantidade de Civis Ativos", nullptr, "", true},
        {4, 20, "Quantidade de Civis Inativos", nullptr, "", true},
        {4, 30, "Quantidade de Civis Pensionistas", nullptr, "", true},
        {4, 40, "Quantidade de Militares Ativos", nullptr, "", true},
        {4, 50, "Quantidade de Militares Inativos", nullptr, "", true},
        {4, 60, "Quantidade de Militares Pensionistas", nullptr, "", true},
        {5, 10, "Alíquotas de Civis Ativos", nullptr, "", true},
        {5, 20, "Alíquotas de Civis Inativos", nullptr, "", true},
        {5, 30, "Alíquotas de Civis Pensionistas", nullptr, "", true},
        {5, 40, "Alíquotas de Militares Ativos", nullptr, "", true},
        {5, 50, "Alíquotas de Militares Inativos", nullptr, "", true},
        {5, 60, "Alíquotas de Militares Pensionistas", nullptr, "", true},
        {5, 70, "Alíquotas do Ente Público", nullptr, "", true},
        // The observation line keeps what the user typed over its caption.
        {6, 10, "Observações:", nullptr, "", false},
    };
    // The static vector is built once, on the first call, and shared by every later call.
    return linhas;
}

void TdmPrevAnexoII::Inicializa_AnexoII()
{
    // M is stored before loading so that CARREGA, the report and the form's column titles all use
    // the same bimester.
    M = bimonthly::chosenBimester();
    // The callback writes the fixed lines after the bimester is loaded, so a stored line is
    // refreshed rather than appended twice.
    bimonthly::initialiseBimester(CDSMES, "PREV_ANEXO4", M, Grupos(), [this] {
        // The flag is read once per initialisation, so every line takes the same one of its two
        // filters.
        const bool estrutura2018 = UTILIZA_ESTRUTURA_2018();
        for (const LinhaFixa& l : LinhasFixas())
            CARREGA(M, l.GRUPO, l.SEQ, l.DESCR, bimonthly::filterOf(l, estrutura2018), l.SOBRESCREVE);
    });
}

void TdmPrevAnexoII::CARREGA(int BIM, int GRUPO, int SEQ, const std::string& DESCR, const std::string& FILTRO,
                             bool SOBRESCREVE)
{
    // Annex II's lines carry VALOR1 and VALOR2, which loadLine fills with zero on a new line.
    bimonthly::loadLine(CDSMES, BIM, GRUPO, SEQ, DESCR, FILTRO, SOBRESCREVE, {"VALOR1", "VALOR2"});
}

std::string TdmPrevAnexoII::SqlReceita(const std::string& Filtro, int Mes, const std::string& Empresa)
{
    // COALESCE makes a month with no matching receipts return 0 rather than NULL.
    return "SELECT COALESCE(SUM(C.VAREC),0) AS VALOR FROM RECEIT C  INNER JOIN RECDIS R ON R.FICHA=C.FICHA  WHERE "
           "R.EXTRA = 'N' AND " +
           Filtro + " AND EXTRACT(MONTH FROM C.DTLAN)=" + std::to_string(Mes) + " " + Empresa;
}

std::string TdmPrevAnexoII::SqlDespesa(const std::string& Filtro, int Mes, bool PrimeiroMes, const std::string& Empresa)
{
    // Only later months wrap the sum in COALESCE, so only the first month's query can return NULL
    // when no expense matches.
    const std::string inicio =
        PrimeiroMes ? "SELECT SUM(D.VADEM) AS VALOR  FROM DESPES D  INNER JOIN DESDIS I ON I.FICHA=D.FICHA WHERE "
                    : "SELECT COALESCE(SUM(D.VADEM),0) AS VALOR  FROM DESPES D  INNER JOIN DESDIS I ON I.FICHA=D.FICHA "
                      "WHERE ";
    return inicio + text::replaceAll(Filtro, kMarcador, kDiferentes) + "  AND EXTRACT(MONTH FROM D.DATAE)=" +
           std::to_string(Mes) + " " + Empresa;
}

void TdmPrevAnexoII::Importa_AnexoII()
{
    // The question is shown before any sum runs; the callback returns only the SQL text for one
    // line and one month.
    bimonthly::importAmounts(CDSMES, "Deseja que o programa importe as informações da contabilidade ?",
                             [](const std::string& filtro, std::int64_t grupo, int mes, bool primeiro) {
                                 // Groups 1 and 4 go to receipts, and every other group goes to
                                 // expenses, including the typed groups 3, 5 and 6.
                                 const bool receita = grupo == 1 || grupo == 4;
                                 return receita ? SqlReceita(filtro, mes, dmPrev->RETORNA_FILTRO("R"))
                                                : SqlDespesa(filtro, mes, primeiro, dmPrev->RETORNA_FILTRO("I"));
                             });
}

void TdmPrevAnexoII::CDSMESBeforePost(db::ClientDataSet& DataSet)
{
    // A line without a group would fall outside every section, so it is removed before it is
    // posted.
    bimonthly::dropLineWithoutGroup(DataSet);
}

void TdmPrevAnexoII::DataSetProvider1BeforeUpdateRecord(db::Provider&, db::UpdateRow& Row, db::UpdateKind, bool&)
{
    bimonthly::markLineKey(Row);
}

std::string TdmPrevAnexoII::RETORNA_FILTRO(const std::string& X)
{
    // qratualiza belongs to dmPrev and is shared, so it is closed first in case another caller
    // left it open.
    db::Query& q = dmPrev->qratualiza;
    // The guard closes the query on every exit, including when an exception is thrown while
    // reading.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.close(); }
    } fecha{q};
    q.close();
    q.setSql("SELECT * FROM CONPLA_PR_VINCODIGO");
    q.open();
    std::string condicoes;
    // Each row's two equalities are joined by JUNTA_CONDICOES with AND, and the rows are joined
    // with OR.
    for (q.first(); !q.eof(); q.next()) {
        const std::string condicao = JUNTA_CONDICOES(
            {X + ".VINGRUPO =" + "'" + q.fieldByName("vingrupo").asString() + "'",
             X + ".VINCODIGO =" + "'" + q.fieldByName("VINCODIGO").asString() + "'"},
            "AND");
        condicoes += (condicoes.empty() ? "" : " OR ") + condicao;
    }
    // An empty table yields an empty string, so nothing is appended and no company restriction
    // applies.
    if (condicoes.empty()) return std::string();
    return " AND  (" + condicoes + ")";
}
