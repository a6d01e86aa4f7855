#pragma once
// Annex IV (proof of the contributions passed on to the fund): the lines of a bimester in
// PREV_ANEXO2, their fixed captions and import filters, the import of the amounts from the ledger,
// and the report that certifies them.
#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Provider.h"
#include "platform/report/Document.h"
#include "platform/ui/Application.h"
#include "statements/BimonthlyAnnexData.h"

class TdmPrevAnexoIV : public ui::Component {
public:
    explicit TdmPrevAnexoIV(db::Connection& Conexao);
    ~TdmPrevAnexoIV() override;

    // One fixed line with its filters (every line has both).
    using LinhaFixa = bimonthly::FixedLine;
    // The fixed lines in the order they are written into a bimester.
    static const std::vector<LinhaFixa>& LinhasFixas();
    // The title of the report's section that prints a group's lines ("" for a group no section prints).
    static std::string TituloGrupo(int GRUPO);

    // Loads the chosen bimester into CDSMES and writes the fixed lines into it (nothing is saved).
    void Inicializa_AnexoIV();
    // Locates the line (BIM, GRUPO, SEQ) in CDSMES and refreshes it, or appends it with zero amounts.
    void CARREGA(int BIM, int GRUPO, int SEQ, const std::string& DESCR, const std::string& FILTRO, bool SOBRESCREVE);
    // Asks, then fills VALOR1 and VALOR2 of every line from the ledger.
    void Importa_AnexoIV();
    // A row without group is dropped silently when posted.
    void CDSMESBeforePost(db::ClientDataSet& DataSet);
    // Marks SEQ, GRUPO and BIM as updatable, searched and key columns of the row being saved.
    void DataSetProvider1BeforeUpdateRecord(db::Provider& Sender, db::UpdateRow& Row, db::UpdateKind UpdateKind,
                                            bool& Applied);
    // Shows the refused row's error and skips it.
    void CDSGERALReconcileError(db::ClientDataSet& DataSet, const std::exception& E, db::UpdateKind UpdateKind,
                                db::ReconcileAction& Action);

    // The import's sums of one line for one month; Empresa is the company filter (dmPrev.RETORNA_FILTRO).
    static std::string SqlReceita(const std::string& Filtro, int Mes, const std::string& Empresa);
    static std::string SqlDespesa(const std::string& Filtro, int Mes, bool PrimeiroMes, const std::string& Empresa);
    // Groups 1 and 4 are summed from revenue, every other group from expense.
    static bool GrupoDeReceita(std::int64_t Grupo) { return Grupo == 1 || Grupo == 4; }

    // The report of the stored rows of the bimester of the last initialisation, as a page model
    // (relatorioBeforePrint runs first).
    report::Document relatorio();
    // Previews the report.
    void relatorioPrint();

    db::Provider DataSetProvider1;
    db::ClientDataSet CDSMES{"CDSMES"};
    db::ClientDataSet CDSGERAL{"CDSGERAL"};
    db::ClientDataSet CDSGRUPO1{"CDSGRUPO1"};  // group 1: contributions passed on by the entity
    db::ClientDataSet CDSGRUPO2{"CDSGRUPO2"};  // group 2: benefits paid directly by the entity
    db::ClientDataSet CDSGRUPO3{"CDSGRUPO3"};  // group 4: amounts withheld by the managing unit
    db::ClientDataSet CDSOBS1{"CDSOBS1"};      // group 3: the entity's observation
    db::ClientDataSet CDSOBS2{"CDSOBS2"};      // group 5: the managing unit's observation
    // The bimester of the last initialisation.
    int M = 0;

    // The section data sets in the order the initialisation closes them.
    std::array<db::ClientDataSet*, 5> Secoes();

private:
    static void defineLineFields(db::ClientDataSet& ds);
};

extern TdmPrevAnexoIV* dmPrevAnexoIV;
