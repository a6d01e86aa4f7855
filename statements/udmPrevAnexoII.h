#pragma once
// Annex II (revenues and expenses of the fund): the lines of a bimester in PREV_ANEXO4, their
// fixed captions and import filters, the import of the amounts from the ledger, and the report.
#include <array>
#include <string>
#include <vector>

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Provider.h"
#include "platform/report/Document.h"
#include "platform/ui/Application.h"
#include "statements/BimonthlyAnnexData.h"

class TdmPrevAnexoII : public ui::Component {
public:
    explicit TdmPrevAnexoII(db::Connection& Conexao);
    ~TdmPrevAnexoII() override;

    // One fixed line with its filters.
    using LinhaFixa = bimonthly::FixedLine;
    // The fixed lines in the order they are written into a bimester.
    static const std::vector<LinhaFixa>& LinhasFixas();
    // The title of the report's section that prints a group's lines ("" for a group no section prints).
    static std::string TituloGrupo(int GRUPO);

    // Loads the chosen bimester into CDSMES and writes the fixed lines into it (nothing is saved).
    void Inicializa_AnexoII();
    // Locates the line (BIM, GRUPO, SEQ) in CDSMES and refreshes it, or appends it with zero amounts.
    void CARREGA(int BIM, int GRUPO, int SEQ, const std::string& DESCR, const std::string& FILTRO, bool SOBRESCREVE);
    // Asks, then fills VALOR1 and VALOR2 of every line from the ledger.
    void Importa_AnexoII();
    // A row without group is dropped silently when posted.
    void CDSMESBeforePost(db::ClientDataSet& DataSet);
    // Marks SEQ, GRUPO and BIM as updatable, searched and key columns of the row being saved, as
    // Annex IV does. Not wired in this module.
    void DataSetProvider1BeforeUpdateRecord(db::Provider& Sender, db::UpdateRow& Row, db::UpdateKind UpdateKind,
                                            bool& Applied);
    // " AND  (" + one condition on X.VINGRUPO and X.VINCODIGO per row of CONPLA_PR_VINCODIGO + ")", or empty.
    std::string RETORNA_FILTRO(const std::string& X);

    // The import's sums of one line for one month; Empresa is the company filter (dmPrev.RETORNA_FILTRO).
    static std::string SqlReceita(const std::string& Filtro, int Mes, const std::string& Empresa);
    static std::string SqlDespesa(const std::string& Filtro, int Mes, bool PrimeiroMes, const std::string& Empresa);

    // The report of the stored rows of the bimester of the last initialisation, as a page model.
    report::Document relatorio();
    // Previews the report.
    void relatorioPrint();

    db::Provider DataSetProvider1;
    db::ClientDataSet CDSMES{"CDSMES"};
    db::ClientDataSet CDSGRUPO1{"CDSGRUPO1"};
    db::ClientDataSet CDSGRUPO2{"CDSGRUPO2"};
    db::ClientDataSet CDSGRUPO3{"CDSGRUPO3"};
    db::ClientDataSet CDSGRUPO4{"CDSGRUPO4"};
    db::ClientDataSet CDSGRUPO5{"CDSGRUPO5"};
    db::ClientDataSet CDSGRUPO6{"CDSGRUPO6"};
    db::ClientDataSet CDSGERAL{"CDSGERAL"};
    // The bimester of the last initialisation.
    int M = 0;

    // CDSGRUPO1 to CDSGRUPO6.
    std::array<db::ClientDataSet*, 6> Grupos();

private:
    static void defineLineFields(db::ClientDataSet& ds);
};

extern TdmPrevAnexoII* dmPrevAnexoII;
