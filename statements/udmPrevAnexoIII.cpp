/*
 * Holds Annex III's data: the text lines of one bimester in PREV_ANEXO5, held in CDSMES and split
 * into two group sections. Inicializa_AnexoIII loads the chosen bimester and writes each fixed
 * caption through CARREGA with no filter and no amount columns. The identification set CDSGERAL
 * shares the provider and reports refused rows through CDSGERALReconcileError. The import only
 * asks and shows a notice.
 */
#include "statements/udmPrevAnexoIII.h"

#include "app/uFuncoes.h"
#include "platform/ui/Dialogs.h"
#include "statements/BimesterStore.h"
#include "statements/BimonthlyAnnexData.h"

TdmPrevAnexoIII* dmPrevAnexoIII = nullptr;

// The report prints this text when no line of the bimester has a stored value.
const char* const TdmPrevAnexoIII::kDeclaracao =
    "Declaro, sob as penas da lei, que o regime próprio de previdência não possui recursos aplicados nesse "
    "bimestre.";

TdmPrevAnexoIII::TdmPrevAnexoIII(db::Connection& Conexao)
    : ui::Component("dmPrevAnexoIII"), DataSetProvider1(&Conexao, "DataSetProvider1")
{
    DataSetProvider1.sql = "SELECT * FROM PREV_RESPONSAVEL";
    // Each row is marked with its key columns first, then an inserted line's key is claimed, so
    // both run for every set that shares the provider.
    DataSetProvider1.BeforeUpdateRecord = [this](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind,
                                                 bool& applied) {
        DataSetProvider1BeforeUpdateRecord(p, row, kind, applied);
        bimonthly::claimLineKey(row, "PREV_ANEXO5");
    };

    bimonthly::defineIdentification(CDSGERAL, DataSetProvider1);
    // The form's save calls this handler too, passing CDSMES, so refused lines of both sets get
    // the same warning.
    CDSGERAL.OnReconcileError = [this](db::ClientDataSet& ds, const db::EReconcileError& e, db::UpdateKind kind,
                                       db::ReconcileAction& action) { CDSGERALReconcileError(ds, e, kind, action); };

    CDSMES.provider = &DataSetProvider1;
    CDSMES.commandText = "SELECT * FROM PREV_ANEXO5";
    defineLineFields(CDSMES);
    // The grid shows the lines by group and sequence, whatever order the table returns.
    CDSMES.setIndexFieldNames("GRUPO;SEQ");
    CDSMES.BeforePost = [this](db::ClientDataSet& ds) { CDSMESBeforePost(ds); };

    auto grupos = Grupos();
    for (size_t i = 0; i < grupos.size(); ++i)
        bimonthly::defineSection(*grupos[i], DataSetProvider1, bimonthly::sectionSql("PREV_ANEXO5", int(i) + 1),
                                 defineLineFields);
}

TdmPrevAnexoIII::~TdmPrevAnexoIII()
{
    if (dmPrevAnexoIII == this) dmPrevAnexoIII = nullptr;
}

void TdmPrevAnexoIII::defineLineFields(db::ClientDataSet& ds)
{
    bimonthly::defineLineKeyFields(ds);
    // The single value is text of up to 100 characters, since the lines hold dates, names and
    // rates typed by the user.
    ds.addFieldDef(FieldDef{"VALOR1", FieldType::String, 100, 0});
}

const std::vector<TdmPrevAnexoIII::LinhaFixa>& TdmPrevAnexoIII::LinhasFixas()
{
    // GRUPO, SEQ, DESCR, SOBRESCREVE. Group 2 starts at SEQ 30; "Data do resgate" shares SEQ 70
    // with "Data de emissão" and so takes over its row.
    static const std::vector<LinhaFixa> linhas = {
        {1, 10, "Data", true},
        {1, 20, "Gestor", true},
        {1, 30, "Segmento", true},
        {1, 40, "Tipo de ativos", true},
        {2, 30, "Preço unitário", true},
        {2, 40, "Quantidade", true},
        {2, 50, "Valor Ativo/Operação", true},
        {2, 60, "Emissor", true},
        {2, 70, "Data de emissão", true},
        {2, 80, "Valor do resgate", true},
        {2, 70, "Data do resgate", true},
        {2, 90, "Indexador", true},
        {2, 100, "Taxa de Juros", true},
        {2, 110, "Instituição custodiante", true},
        {2, 120, "Contraparte", true},
        // The observation line keeps what the user typed over its caption.
        {2, 130, "Observação:", false},
    };
    return linhas;
}

void TdmPrevAnexoIII::Inicializa_AnexoIII()
{
    M = bimonthly::chosenBimester();
    bimonthly::initialiseBimester(CDSMES, "PREV_ANEXO5", M, Grupos(), [this] {
        // The filter is always "", because nothing in this annex is read from the ledger.
        for (const LinhaFixa& l : LinhasFixas()) CARREGA(M, l.GRUPO, l.SEQ, l.DESCR, "", l.SOBRESCREVE);
    });
}

void TdmPrevAnexoIII::CARREGA(int BIM, int GRUPO, int SEQ, const std::string& DESCR, const std::string& FILTRO,
                              bool SOBRESCREVE)
{
    // The empty list means loadLine sets no amount column on a new line.
    bimonthly::loadLine(CDSMES, BIM, GRUPO, SEQ, DESCR, FILTRO, SOBRESCREVE, {});
}

void TdmPrevAnexoIII::Importa_AnexoIII()
{
    // No is the default button, so pressing Enter leaves the annex unchanged.
    if (ui::showMessage("Deseja que o programa importe as informações da contabilidade?", "Atenção", ui::Icon::None,
                        {ui::Button::Yes, ui::Button::No}, ui::Button::No) != ui::Button::Yes)
        return;
    // After Yes only this notice is shown; no line is read or changed.
    ui::showMessage("Calculo efetuado! Lembrando que as informações podem ser alteradas manualmente!", "Atenção",
                    ui::Icon::Warning);
}

void TdmPrevAnexoIII::CDSMESBeforePost(db::ClientDataSet& DataSet)
{
    bimonthly::dropLineWithoutGroup(DataSet);
}

void TdmPrevAnexoIII::DataSetProvider1BeforeUpdateRecord(db::Provider&, db::UpdateRow& Row, db::UpdateKind, bool&)
{
    // SEQ, GRUPO and BIM are marked as the key so that the save finds the stored row by them.
    bimonthly::markLineKey(Row);
}

void TdmPrevAnexoIII::CDSGERALReconcileError(db::ClientDataSet&, const db::EReconcileError& E, db::UpdateKind,
                                             db::ReconcileAction& Action)
{
    MENSAGEM(std::string("Atenção: O seguinte erro ocorreu: \r\r") + E.what() + "\r" + "\r" + "Operação Cancelada !!!",
             TMsgDlgType::mtWarning, {ui::Button::Ok});
    // Skip leaves the row pending in the set, so the form can stay open for it to be corrected or
    // cancelled.
    Action = db::ReconcileAction::Skip;
}
