/*
 * Data module for Annex IV. One provider over the connection serves CDSMES, which edits every
 * PREV_ANEXO2 line in GRUPO;SEQ order, the identification set CDSGERAL, and five section sets,
 * each fed with one group's lines. Inicializa_AnexoIV loads the chosen bimester and writes the
 * fixed lines from LinhasFixas through CARREGA. Importa_AnexoIV then fills the amounts, summing
 * revenue for groups 1 and 4 and expense for the others. Saving goes through the provider hook,
 * which marks each row's key before it is applied.
 */
#include "statements/udmPrevAnexoIV.h"

#include "app/uFuncoes.h"
#include "app/udmPrev.h"
#include "platform/ui/Dialogs.h"
#include "statements/BimesterStore.h"
#include "statements/BimonthlyAnnexData.h"

// Global instance; the destructor clears it only when it points at the object being destroyed.
TdmPrevAnexoIV* dmPrevAnexoIV = nullptr;

TdmPrevAnexoIV::TdmPrevAnexoIV(db::Connection& Conexao)
    : ui::Component("dmPrevAnexoIV"), DataSetProvider1(&Conexao, "DataSetProvider1")
{
    DataSetProvider1.sql = "SELECT * FROM PREV_RESPONSAVEL";
    // For every row being saved, the generic key marking runs first, and then claimLineKey for
    // PREV_ANEXO2.
    DataSetProvider1.BeforeUpdateRecord = [this](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind,
                                                 bool& applied) {
        DataSetProvider1BeforeUpdateRecord(p, row, kind, applied);
        bimonthly::claimLineKey(row, "PREV_ANEXO2");
    };

    CDSMES.provider = &DataSetProvider1;
    CDSMES.commandText = "SELECT * FROM PREV_ANEXO2";
    // Gives CDSMES the key fields plus the two amount columns.
    defineLineFields(CDSMES);
    // The grid shows the lines by group and sequence, whatever order the table returns.
    CDSMES.setIndexFieldNames("GRUPO;SEQ");
    // Rows posted without a group are dropped instead of being saved.
    CDSMES.BeforePost = [this](db::ClientDataSet& ds) { CDSMESBeforePost(ds); };

    bimonthly::defineIdentification(CDSGERAL, DataSetProvider1);
    CDSGERAL.OnReconcileError = [this](db::ClientDataSet& ds, const db::EReconcileError& e, db::UpdateKind kind,
                                       db::ReconcileAction& action) { CDSGERALReconcileError(ds, e, kind, action); };

    // CDSGRUPO3 holds group 4 (the amounts withheld); the observations are groups 3 and 5.
    const std::pair<db::ClientDataSet*, int> secoes[] = {
        {&CDSGRUPO1, 1}, {&CDSGRUPO2, 2}, {&CDSGRUPO3, 4}, {&CDSOBS1, 3}, {&CDSOBS2, 5},
    };
    // Each section set gets the SQL of its own group from sectionSql and the same line fields as
    // CDSMES.
    for (auto [ds, grupo] : secoes) bimonthly::defineSection(*ds, DataSetProvider1, bimonthly::sectionSql("PREV_ANEXO2", grupo),
                                  defineLineFields);
}

TdmPrevAnexoIV::~TdmPrevAnexoIV()
{
    // Destroying an instance other than the registered one leaves the global untouched.
    if (dmPrevAnexoIV == this) dmPrevAnexoIV = nullptr;
}

void TdmPrevAnexoIV::defineLineFields(db::ClientDataSet& ds)
{
    // The key fields come first, then VALOR1 and VALOR2 as floats.
    bimonthly::defineLineKeyFields(ds);
    ds.addFieldDef(FieldDef{"VALOR1", FieldType::Float, 0, 0});
    ds.addFieldDef(FieldDef{"VALOR2", FieldType::Float, 0, 0});
}

std::array<db::ClientDataSet*, 5> TdmPrevAnexoIV::Secoes()
{
    // Holds the same five sets as the constructor's section table; initialiseBimester receives
    // them in this order.
    return {&CDSGRUPO1, &CDSGRUPO2, &CDSGRUPO3, &CDSOBS1, &CDSOBS2};
}

std::string TdmPrevAnexoIV::TituloGrupo(int GRUPO)
{
    // Group 4 is numbered "1." because it opens the managing unit's part of the report. Groups 3
    // and 5, the observations, have no section title.
    switch (GRUPO) {
    case 1: return "1. Contribuições Repassadas";
    case 2: return "2. Pagamentos Diretos";
    case 4: return "1. Valores Retidos";
    default: return {};
    }
}

const std::vector<TdmPrevAnexoIV::LinhaFixa>& TdmPrevAnexoIV::LinhasFixas()
{
    // GRUPO, SEQ, DESCR, filter under the 2018 codification, filter otherwise, SOBRESCREVE.
    static const std::vector<LinhaFixa> linhas = {
        // Contributions passed on by the entity (revenue).
        {1, 10, "Do ente, relativas às renumerações dos servidores civis ativos", "recdis.codre like '1218.03%'",
         "recdis.codre like '1210.29.01%'", true},
        {1, 20, "Do ente, relativas às renumerações dos militares", "", "", true},
        {1, 30, "Dos servidores civis ativos", "recdis.codre like '1218.01.1%'", "recdis.codre like '1210.29.07%'",
         true},
        {1, 40, "Dos servidores inativos e pensionistas civis",
         "(recdis.codre like '1218.01.2%' or recdis.codre like '1218.01.3%')",
         "(recdis.codre like '1210.29.09%' or recdis.codre like '1210.29.11%')", true},
        {1, 50, "Dos militares ativos", "", "", true},
        {1, 60, "Dos militares da reserva, reformados e seus pensionistas", "", "", true},
        // Benefits paid directly by the entity (expense).
        {2, 10, "Benefícios mantidos pelo ente(quando deduzidos da contribuição devida",
         "(despes.catec like '3.1.90.03%') ", "(despes.catec like '3.1.90.01%' or despes.catec like '3.1.90.09%') ",
         true},
        // The entity's observation keeps what the user typed over its caption.
        {3, 10, "5.Observações:", "", "", false},
        // Amounts withheld by the managing unit (revenue).
        {4, 10, "Dos servidores inativos e pensionistas civis",
         "(recdis.codre like '1218.01.2%' or recdis.codre like '1218.01.3%')",
         "(recdis.codre like '1210.29.09%' or recdis.codre like '1210.29.11%')", true},
        {4, 20, "Dos militares da reserva, reformados e seus pensionistas", "", "", true},
        // The managing unit's observation.
        {5, 10, "4.Observações:", "", "", false},
    };
    return linhas;
}

void TdmPrevAnexoIV::Inicializa_AnexoIV()
{
    // M is set before initialisation so that every CARREGA call and the report use this bimester.
    M = bimonthly::chosenBimester();
    bimonthly::initialiseBimester(CDSMES, "PREV_ANEXO2", M, Secoes(), [this] {
        // The codification is checked once per initialisation and picks, through filterOf, which
        // of each line's two filters is written.
        const bool estrutura2018 = UTILIZA_ESTRUTURA_2018();
        for (const LinhaFixa& l : LinhasFixas())
            CARREGA(M, l.GRUPO, l.SEQ, l.DESCR, bimonthly::filterOf(l, estrutura2018), l.SOBRESCREVE);
    });
}

void TdmPrevAnexoIV::CARREGA(int BIM, int GRUPO, int SEQ, const std::string& DESCR, const std::string& FILTRO,
                             bool SOBRESCREVE)
{
    // The two amount columns named here are the ones an appended line receives as zero.
    bimonthly::loadLine(CDSMES, BIM, GRUPO, SEQ, DESCR, FILTRO, SOBRESCREVE, {"VALOR1", "VALOR2"});
}

std::string TdmPrevAnexoIV::SqlReceita(const std::string& Filtro, int Mes, const std::string& Empresa)
{
    // Sums the revenue of one month matching the filter; COALESCE yields 0 when no row matches.
    // Filtro "recdis.codre like '1218.03%'" with Mes 3 gives "... where recdis.codre like
    // '1218.03%' and extract(month from receit.dtlan)=3 ", and Empresa is appended verbatim after
    // that.
    return "select COALESCE(sum(varec),0) as valor from receit inner join recdis on recdis.ficha=receit.ficha  where " +
           Filtro + " and extract(month from receit.dtlan)=" + std::to_string(Mes) + " " + Empresa;
}

std::string TdmPrevAnexoIV::SqlDespesa(const std::string& Filtro, int Mes, bool PrimeiroMes, const std::string& Empresa)
{
    // The two texts differ only in how the same join is spelled.
    const std::string inicio =
        PrimeiroMes
            ? "select COALESCE(sum(despes.vadem),0) as valor from despes  inner join DESDIS on despes.ficha=desdis.ficha "
              "where "
            : "select COALESCE(sum(despes.vadem),0) as valor from despes  INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
              "where ";
    // Filters expense by the month of despes.datae, then appends the company filter.
    return inicio + Filtro + "  and extract(month from despes.datae)=" + std::to_string(Mes) + " " + Empresa;
}

void TdmPrevAnexoIV::Importa_AnexoIV()
{
    // The callback picks the query by the line's group: the revenue one with the RECDIS company
    // filter, or the expense one with the DESDIS filter.
    bimonthly::importAmounts(CDSMES, "Deseja que o programa importe as informações da contabilidade?",
                             [](const std::string& filtro, std::int64_t grupo, int mes, bool primeiro) {
                                 return GrupoDeReceita(grupo)
                                            ? SqlReceita(filtro, mes, dmPrev->RETORNA_FILTRO("RECDIS"))
                                            : SqlDespesa(filtro, mes, primeiro, dmPrev->RETORNA_FILTRO("DESDIS"));
                             });
}

void TdmPrevAnexoIV::CDSMESBeforePost(db::ClientDataSet& DataSet)
{
    bimonthly::dropLineWithoutGroup(DataSet);
}

void TdmPrevAnexoIV::DataSetProvider1BeforeUpdateRecord(db::Provider&, db::UpdateRow& Row, db::UpdateKind, bool&)
{
    bimonthly::markLineKey(Row);
}

void TdmPrevAnexoIV::CDSGERALReconcileError(db::ClientDataSet&, const std::exception& E, db::UpdateKind,
                                            db::ReconcileAction& Action)
{
    // Shows the error text between fixed lines, separated by carriage returns.
    ui::showMessage(std::string("Atenção: O seguinte erro ocorreu: ") + "\r\r" + E.what() + "\r" + "\r" +
                        "Operação Cancelada !!!",
                    "", ui::Icon::None);
    // Skip leaves this row out of the update instead of stopping on it.
    Action = db::ReconcileAction::Skip;
}
