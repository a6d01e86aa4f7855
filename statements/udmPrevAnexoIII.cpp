#include "statements/udmPrevAnexoIII.h"

#include <QComboBox>

#include "app/uFuncoes.h"
#include "app/uPrincipalPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dialogs.h"

TdmPrevAnexoIII* dmPrevAnexoIII = nullptr;

const char* const TdmPrevAnexoIII::kDeclaracao =
    "Declaro, sob as penas da lei, que o regime próprio de previdência não possui recursos aplicados nesse "
    "bimestre.";

namespace {

const char* const kSqlGrupo[] = {
    "SELECT * FROM PREV_ANEXO5 WHERE\nGRUPO=1 AND BIM=:BIM",
    "SELECT * FROM PREV_ANEXO5 WHERE\nGRUPO=2 AND BIM=:BIM",
};

const std::vector<std::string> kCamposGeral = {
    "ENTE_NOME",     "ENTE_UF",      "ENTE_CNPJ",     "ENTE_ENDER",    "ENTE_CEP",      "ENTE_LEGAL",
    "ENTE_CPF",      "ENTE_CARGO",   "ENTE_DDD",      "ENTE_FONE",     "ENTE_EMAIL",    "UNIDADE_NOME",
    "UNIDADE_UF",    "UNIDADE_CNPJ", "UNIDADE_ENDER", "UNIDADE_CEP",   "UNIDADE_LEGAL", "UNIDADE_CPF",
    "UNIDADE_CARGO", "UNIDADE_DDD",  "UNIDADE_FONE",  "UNIDADE_EMAIL",
};

}  // namespace

TdmPrevAnexoIII::TdmPrevAnexoIII(db::Connection& Conexao)
    : ui::Component("dmPrevAnexoIII"), DataSetProvider1(&Conexao, "DataSetProvider1")
{
    DataSetProvider1.sql = "SELECT * FROM PREV_RESPONSAVEL";
    DataSetProvider1.BeforeUpdateRecord = [this](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind,
                                                 bool& applied) {
        DataSetProvider1BeforeUpdateRecord(p, row, kind, applied);
    };

    CDSGERAL.provider = &DataSetProvider1;
    CDSGERAL.commandText = "SELECT * FROM PREV_RESPONSAVEL";
    for (const auto& f : kCamposGeral) CDSGERAL.addFieldDef(FieldDef{f, FieldType::String, 0, 0});
    CDSGERAL.OnReconcileError = [this](db::ClientDataSet& ds, const db::EReconcileError& e, db::UpdateKind kind,
                                       db::ReconcileAction& action) { CDSGERALReconcileError(ds, e, kind, action); };

    CDSMES.provider = &DataSetProvider1;
    CDSMES.commandText = "SELECT * FROM PREV_ANEXO5";
    defineLineFields(CDSMES);
    // The grid shows the lines by group and sequence, whatever order the table returns.
    CDSMES.setIndexFieldNames("GRUPO;SEQ");
    CDSMES.BeforePost = [this](db::ClientDataSet& ds) { CDSMESBeforePost(ds); };

    auto grupos = Grupos();
    for (size_t i = 0; i < grupos.size(); ++i) {
        grupos[i]->provider = &DataSetProvider1;
        grupos[i]->commandText = kSqlGrupo[i];
        defineLineFields(*grupos[i]);
        grupos[i]->setIndexFieldNames("SEQ");
    }
}

TdmPrevAnexoIII::~TdmPrevAnexoIII()
{
    if (dmPrevAnexoIII == this) dmPrevAnexoIII = nullptr;
}

void TdmPrevAnexoIII::defineLineFields(db::ClientDataSet& ds)
{
    ds.addFieldDef(FieldDef{"BIM", FieldType::Integer, 0, 0});
    ds.addFieldDef(FieldDef{"GRUPO", FieldType::Integer, 0, 0});
    ds.addFieldDef(FieldDef{"SEQ", FieldType::Integer, 0, 0});
    ds.addFieldDef(FieldDef{"FILTRO", FieldType::String, 200, 0});
    ds.addFieldDef(FieldDef{"DESCR", FieldType::String, 150, 0});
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

int TdmPrevAnexoIII::BimestreEscolhido()
{
    if (!PrincipalPrev) throw Exception("A janela principal não existe; não há bimestre escolhido.");
    return PrincipalPrev->cbBim->currentIndex() + 1;
}

void TdmPrevAnexoIII::Inicializa_AnexoIII()
{
    M = BimestreEscolhido();
    CDSMES.close();
    CDSMES.commandText = "SELECT * FROM PREV_ANEXO5 WHERE BIM=" + std::to_string(M);
    CDSMES.open();

    for (const LinhaFixa& l : LinhasFixas()) CARREGA(M, l.GRUPO, l.SEQ, l.DESCR, "", l.SOBRESCREVE);

    for (db::ClientDataSet* grupo : Grupos()) {
        grupo->close();
        grupo->setParam("BIM", M);
    }
    CDSMES.first();
}

void TdmPrevAnexoIII::CARREGA(int BIM, int GRUPO, int SEQ, const std::string& DESCR, const std::string& FILTRO,
                              bool SOBRESCREVE)
{
    if (CDSMES.locate("BIM;GRUPO;SEQ", {BIM, GRUPO, SEQ})) {
        CDSMES.edit();
        if (SOBRESCREVE) CDSMES.fieldByName("DESCR").setAsString(DESCR);
        CDSMES.fieldByName("FILTRO").setAsString(FILTRO);
        CDSMES.post();
        return;
    }
    CDSMES.append();
    CDSMES.fieldByName("BIM").setAsInteger(BIM);
    CDSMES.fieldByName("SEQ").setAsInteger(SEQ);
    CDSMES.fieldByName("GRUPO").setAsInteger(GRUPO);
    CDSMES.fieldByName("DESCR").setAsString(DESCR);
    CDSMES.fieldByName("FILTRO").setAsString(FILTRO);
    CDSMES.post();
}

void TdmPrevAnexoIII::Importa_AnexoIII()
{
    if (ui::showMessage("Deseja que o programa importe as informações da contabilidade?", "Atenção", ui::Icon::None,
                        {ui::Button::Yes, ui::Button::No}, ui::Button::No) != ui::Button::Yes)
        return;
    ui::showMessage("Calculo efetuado! Lembrando que as informações podem ser alteradas manualmente!", "Atenção",
                    ui::Icon::Warning);
}

void TdmPrevAnexoIII::CDSMESBeforePost(db::ClientDataSet& DataSet)
{
    if (DataSet.fieldByName("GRUPO").asString().empty()) {
        DataSet.cancel();
        throw EAbort();
    }
}

void TdmPrevAnexoIII::DataSetProvider1BeforeUpdateRecord(db::Provider&, db::UpdateRow& Row, db::UpdateKind, bool&)
{
    for (const char* campo : {"SEQ", "GRUPO", "BIM"}) {
        db::ProviderFlags& f = Row.flagsOf(campo);
        f.inUpdate = true;
        f.inWhere = true;
        f.inKey = true;
    }
}

void TdmPrevAnexoIII::CDSGERALReconcileError(db::ClientDataSet&, const db::EReconcileError& E, db::UpdateKind,
                                             db::ReconcileAction& Action)
{
    MENSAGEM(std::string("Atenção: O seguinte erro ocorreu: \r\r") + E.what() + "\r" + "\r" + "Operação Cancelada !!!",
             TMsgDlgType::mtWarning, {ui::Button::Ok});
    Action = db::ReconcileAction::Skip;
}
