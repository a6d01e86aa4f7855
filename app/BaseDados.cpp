/*
 * Builds the data module around two database connections that share the program's credentials and
 * charset but differ in lock waiting. Their before-connect handlers resolve database files through
 * path codes, probe each with a throwaway connection first and ask the application to terminate
 * when the file or client library is missing. DataModuleCreate then connects, reads the entity's
 * exercise year and state from cadcli and builds the chart-of-accounts engine over both
 * connections. The engine source installed in the constructor reads PCASP_OBJ at each call and is
 * removed again before the engine is released.
 */
#include "app/BaseDados.h"

#include "app/ConfigPaths.h"
#include "app/uFuncoes.h"
#include "ledger/uTPCASP.h"
#include "ledger/uTPCASPDataQORV.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"

// The destructor clears this global only when it still points at the instance being destroyed.
TDM* DM = nullptr;

namespace {

const char* const User = "QRMQORV8";
const char* const Password = "mzrq";
const char* const Role = "RoleName";

// Both connections and every test connection in TESTA_CONEXAO take their credentials from here, so
// all of them connect as the same user and role.
void setProgramUser(db::ConnectionParams& p)
{
    p.user = User;
    p.password = Password;
    p.role = Role;
}

}  // namespace

// Built once on first call and returned by reference; DataModuleCreate looks up each name after
// opening qrCliente.
const std::vector<std::string>& qrClienteFields()
{
    static const std::vector<std::string> fields = {
        "CGC", "CLNT1", "CLNT2", "CLNT3", "CID", "ENDERE", "MEXER", "CADAUT", "EMPREQ", "PRE", "PREN", "DFI",
        "DFIN", "TES", "TESN", "CON", "CONN", "ODE", "ODEN", "ALM", "ALMN", "SEC", "SECN", "PES", "PESN", "LAN",
        "LANN", "TIMB", "TIPIMP", "SEN", "CORZER", "AUTORIZN", "AUTORIZC", "CONTABN", "CONTABC", "VALIDO",
        "PRINTEMP", "RECMAT", "FORNEC", "PROC", "ALTANTER", "EST", "ESTADO", "CHAVE", "ALMOXARIFE", "ORCAMENTO",
        "EMPPADRAO", "SUBPADRAO", "SEN0", "ALMOLIC", "ALMOEMP", "SEN2", "RESTO", "RODAPE", "CPFPRE", "CPFCON",
        "ANULAREPNUM", "RESERVA", "CONTROLE_RESERVA", "DOTACAO_RESERVA", "ALMOLICBLOQ", "ALMOFICEMP",
        "ALMODESDOBRO", "LIQUIDACAO", "BAIXA", "ESTOQUE_SETOR", "ORDIMP", "ORDCRE", "ATU_CHAVE", "ALMOFICLIC",
        "ALMODESDOBROLIC", "DIGITO_EMP", "PRITEMEMP", "DESDOBRO_EMPENHO", "PGVINCODIGO", "LIQEMP", "PRINT_REC",
        "EMP_DIG", "DATA_EMPLIQ", "BAIXA_EXTRA", "FCUSTO", "LIQPADRAO", "ALMLIQENTRADA", "N_VER_INCONS",
        "PGTO_SEM_SALDO", "PLANO_PADRAO", "FORMATO_EMP", "INCORPA_EMP", "PEDIDO_EMP", "VINC_EMPENHO", "DTANT_EMP",
        "IMPTRANSF", "IMPORTAITEM", "CONCAUTO", "CORR_EXTRA", "MASCARA_RECEITA", "ENVIA_PRESTACAO", "PCASP",
        "BAIXAEMP_EMPENHAR", "FORMATO_PAG", "PGVINCODIGO_EXTRA",
        // small integers, integers, floating point, timestamp, dates
        "VIEM", "TAFO", "MFIO", "NOVVEL", "ULTEMPGERLICIT", "EMPRESA", "NIVEL_RECEITA", "MVM", "DEPEDU", "DTMOE",
        "BLOQUEIO", "BLOQUEIOC", "BLOQUEIOP", "BLOQUEIO_CONDIA", "TRAVA", "TRAVADIARIO", "TRAVAFINAL"};
    return fields;
}

TDM::TDM() : ui::Component("DM")
{
    Conexao.params.charset = "WIN1252";
    // Conexao gives up on a lock conflict instead of waiting, while plano below waits.
    Conexao.params.waitOnLocks = false;
    setProgramUser(Conexao.params);
    // The handlers run at each connect, so the database path comes from the configuration as it
    // stands at connect time, not at construction.
    Conexao.beforeConnect = [this](db::Connection& c) { ConexaoBeforeConnect(c); };
    plano.params.charset = "WIN1252";
    plano.params.waitOnLocks = true;
    setProgramUser(plano.params);
    plano.beforeConnect = [this](db::Connection& c) { planoBeforeConnect(c); };
    // The source returns whatever PCASP_OBJ holds when called, so it yields null until
    // DataModuleCreate has built the engine.
    SetEngineSource([this] { return PCASP_OBJ.get(); });
}

TDM::~TDM()
{
    // The source is cleared first and the engine released before the connections it was built over
    // are closed.
    SetEngineSource({});
    PCASP_OBJ.reset();
    plano.disconnect();
    Conexao.disconnect();
    if (DM == this) DM = nullptr;
}

db::Connection* TDM::FindConnection(const std::string& name)
{
    // Names compare case-insensitively; any other name yields nullptr.
    if (text::sameText(name, "Conexao")) return &Conexao;
    if (text::sameText(name, "plano")) return &plano;
    return nullptr;
}

void TDM::ConexaoBeforeConnect(db::Connection& Sender)
{
    // Unlike TESTA_CONEXAO, this reads Qorv.ini from the program folder itself rather than from
    // PASTA_CONFIGURACAO's folder.
    IniFile ini(ProgramFolder() + "Qorv.ini");
    std::string ano = ini.readString("QORV", "ano", "");
    std::string dll = ini.readString("QORV", "DLL", "fbclient.DLL");
    // A blank DLL entry falls back to the default client library, as a missing one does.
    if (text::trim(dll).empty()) dll = "fbclient.DLL";
    // The Firebird client library stands where the Windows driver library stood.
    if (!db::clientLibraryLoads(dll)) {
        MENSAGEM("Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (" + dll +
                     ") !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque "
                     "a opção \"Biblioteca para Conexão (II)\" .\r\rO Sistema será finalizado.!",
                 TMsgDlgType::mtError, {ui::Button::Ok});
        ui::application().Terminate();
    }
    // An empty or missing ano gives the file name QORV.FDB.
    std::string fileName = "QORV" + ano + ".FDB";
    // The file is probed under path code D, which TESTA_CONEXAO turns into B, so the probe and the
    // real connection use the same folder.
    if (TESTA_CONEXAO(fileName, "D")) {
        Sender.params.database = CAMINHO_ARQUIVO("B") + fileName;
        setProgramUser(Sender.params);
    } else {
        MENSAGEM("Base de Dados do sistema não encontrada " + fileName + "!!! O Sistema será finalizado.",
                 TMsgDlgType::mtError, {ui::Button::Ok});
        ui::application().Terminate();
    }
}

void TDM::planoBeforeConnect(db::Connection& Sender)
{
    Sender.disconnect();
    // TESTA_CONEXAO turns "TD" into "TB", the same code used for the database path below.
    if (TESTA_CONEXAO("TCE_PCASP.FDB", "TD")) {
        Sender.disconnect();
        Sender.params.charset = "WIN1252";
        Sender.params.database = CAMINHO_ARQUIVO("TB") + "TCE_PCASP.FDB";
    } else {
        ui::showMessage("Base de Dados com o plano de contas AUDESP não encontrada TCE_PCASP.FDB!!! O Sistema será "
                        "finalizado.",
                        "Erro na Base de Dados", ui::Icon::Error);
        ui::application().Terminate();
    }
}

bool TDM::TESTA_CONEXAO(const std::string& FileName, const std::string& Code)
{
    // The probe takes its client library from the configuration folder's qorv.ini, defaulting to
    // fbclient.dll when the entry is empty.
    IniFile ini(PASTA_CONFIGURACAO("QORV.INI", false) + "qorv.ini");
    std::string dll = ini.readString("QORV", "DLL", "");
    std::string code = Code;
    size_t d = code.find('D');
    // Only the first "D" changes: "D" becomes "B", "TD" becomes "TB", "DF" becomes "BF"; a code
    // without "D" is kept.
    if (d != std::string::npos) code[d] = 'B';
    std::string database = CAMINHO_ARQUIVO(code) + FileName;
    if (dll.empty()) dll = "fbclient.dll";
    db::Connection test("FBConnection");
    test.params.database = database;
    setProgramUser(test.params);
    try {
        if (!db::clientLibraryLoads(dll)) return false;
        test.connect();
        test.disconnect();
        return true;
    } catch (...) {
        test.disconnect();
        return false;
    }
}

void TDM::DataModuleCreate()
{
    // Connecting runs ConexaoBeforeConnect, which sets the database path.
    Conexao.connect();
    if (!qrCliente.active()) {
        qrCliente.setSql("select * from cadcli");
        qrCliente.open();
    }
    // Looking up each listed column makes a CADCLI that lacks one fail here, before the engine is
    // built.
    for (const auto& f : qrClienteFields()) qrCliente.fieldByName(f);  // persistent fields must exist
    std::string exercicio = qrCliente.fieldByName("mexer").asString();
    std::string estado = qrCliente.fieldByName("est").asString();
    // The engine's data access works over both connections and stays alive through the shared
    // pointers; only qrCliente is closed afterwards.
    auto access = std::make_shared<TPCASPDataQORV>(Conexao, plano);
    PCASP_OBJ = std::make_shared<TPCASP>(estado, exercicio, access);
    qrCliente.close();
}
