#pragma once
// Annex III (financial statement of the fund's investments): the typed lines of a bimester in
// PREV_ANEXO5, their fixed captions, and the report with its declaration when nothing is invested.
#include <array>
#include <string>
#include <vector>

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Provider.h"
#include "platform/report/Document.h"
#include "platform/ui/Application.h"

class TdmPrevAnexoIII : public ui::Component {
public:
    explicit TdmPrevAnexoIII(db::Connection& Conexao);
    ~TdmPrevAnexoIII() override;

    struct LinhaFixa {
        int GRUPO;
        int SEQ;
        const char* DESCR;
        bool SOBRESCREVE;
    };
    // The fixed lines in the order they are written into a bimester (all typed, no filter).
    static const std::vector<LinhaFixa>& LinhasFixas();

    // Loads the chosen bimester into CDSMES and writes the fixed lines into it (nothing is saved).
    void Inicializa_AnexoIII();
    // Locates the line (BIM, GRUPO, SEQ) in CDSMES and refreshes it, or appends it without a value.
    void CARREGA(int BIM, int GRUPO, int SEQ, const std::string& DESCR, const std::string& FILTRO, bool SOBRESCREVE);
    // Asks, and on Yes only says that it is done: the lines are typed, nothing is read.
    void Importa_AnexoIII();
    // A row without group is dropped silently when posted.
    void CDSMESBeforePost(db::ClientDataSet& DataSet);
    // Marks SEQ, GRUPO and BIM as updatable, searched and key before each row is written.
    void DataSetProvider1BeforeUpdateRecord(db::Provider& Sender, db::UpdateRow& Row, db::UpdateKind UpdateKind,
                                            bool& Applied);
    // Warns about a refused row and skips it (it stays pending).
    void CDSGERALReconcileError(db::ClientDataSet& DataSet, const db::EReconcileError& E, db::UpdateKind UpdateKind,
                                db::ReconcileAction& Action);

    // The declaration printed when no line of the bimester has a stored value.
    static const char* const kDeclaracao;

    // Prepares the report: the declaration memo from the stored values, the period, the logo, and
    // the two sections reopened on the chosen bimester. Leaves dmPrev.qratualiza open on its test.
    void relatorioBeforePrint();
    // The report of the stored rows of the chosen bimester, as a page model (runs relatorioBeforePrint).
    report::Document relatorio();
    // Previews the report.
    void relatorioPrint();

    db::Provider DataSetProvider1;
    db::ClientDataSet CDSGERAL{"CDSGERAL"};
    db::ClientDataSet CDSMES{"CDSMES"};
    db::ClientDataSet CDSGRUPO1{"CDSGRUPO1"};
    db::ClientDataSet CDSGRUPO2{"CDSGRUPO2"};
    // The bimester of the last initialisation or report.
    int M = 0;

    // What relatorioBeforePrint set: the memo's lines, the period label, whether the logo shows.
    std::vector<std::string> ppMemo2;
    std::string peri;
    bool LogoVisivel = false;

    std::array<db::ClientDataSet*, 2> Grupos() { return {&CDSGRUPO1, &CDSGRUPO2}; }

private:
    static void defineLineFields(db::ClientDataSet& ds);
    std::vector<unsigned char> logo_;  // the picture read by relatorioBeforePrint
};

extern TdmPrevAnexoIII* dmPrevAnexoIII;
