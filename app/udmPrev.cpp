/*
 * Data module of the social-security accounts module: six queries on one connection, checks of the
 * database's script number, creation of the module's tables with seeding of the responsible row,
 * and the entity header and logo read for reports. qratualiza and QRAUX are scratch queries shared
 * by many methods; each method closes them and sets its own SQL, so a call discards the previous
 * call's result. Queries opened through openWithFields fail with EDatabaseError and are left
 * closed when a required column is missing. The global dmPrev is cleared when the instance it
 * points to is destroyed.
 */
#include "app/udmPrev.h"

#include <algorithm>

#include "app/BaseDados.h"
#include "app/uFuncoes.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

// Set elsewhere; the destructor resets it only when it still points to the dying instance.
TdmPrev* dmPrev = nullptr;

namespace {

// Lowest NROSCRIPT in VERSAO that TABDEF_OK accepts.
const int kScriptMinimo = 12148;

const char* const kSqlVersao = "SELECT * FROM VERSAO";
const char* const kSqlGeral = "SELECT * FROM PREV_RESPONSAVEL";
const char* const kSqlLogo = "select * from LOGO";
// Left join: an entity whose company has no TABEMPRESA row still gets its header (TIPO null).
const char* const kSqlCliente =
    "SELECT  A.*,A.ENDERE||'     -     CNPJ:'||A.CGC AS End_CGC,'Orçamento Programa     -     Exercício de  '||"
    "A.Mexer as Ano, B.TIPO FROM CADCLI A LEFT JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA";

// Columns each query must return; openWithFields checks them after opening.
const std::vector<std::string> kCamposVersao = {"NROSCRIPT", "DATA"};
const std::vector<std::string> kCamposLogo = {"LOGO", "MOSTRA"};
const std::vector<std::string> kCamposGeral = {
    "ENTE_NOME",    "ENTE_UF",    "ENTE_CNPJ",     "ENTE_ENDER",    "ENTE_CEP",     "ENTE_LEGAL",
    "ENTE_CPF",     "ENTE_CARGO", "ENTE_DDD",      "ENTE_FONE",     "ENTE_EMAIL",   "UNIDADE_NOME",
    "UNIDADE_UF",   "UNIDADE_CNPJ", "UNIDADE_ENDER", "UNIDADE_CEP", "UNIDADE_LEGAL", "UNIDADE_CPF",
    "UNIDADE_CARGO", "UNIDADE_DDD", "UNIDADE_FONE", "UNIDADE_EMAIL",
};

// Fails as a data set with persistent fields does when its rows lack one of them.
void checkFields(const std::string& dataSet, const DataPacket& packet, const std::vector<std::string>& fields)
{
    // The first missing name stops the check, e.g. "CDSGERAL: Field 'ENTE_UF' not found".
    for (const auto& f : fields)
        if (packet.indexOf(f) < 0) throw EDatabaseError(dataSet + ": Field '" + f + "' not found");
}

// Closes the query before rethrowing, so a failed check never leaves it open with incomplete
// columns.
void openWithFields(db::Query& query, const std::string& dataSet, const std::vector<std::string>& fields)
{
    query.open();
    try {
        checkFields(dataSet, query.packet(), fields);
    } catch (...) {
        query.close();
        throw;
    }
}

// Closes a scratch query when the operation leaves, also on error.
class ClosesOnExit {
public:
    explicit ClosesOnExit(db::Query& q) : q_(q) {}
    ~ClosesOnExit() { q_.close(); }
    ClosesOnExit(const ClosesOnExit&) = delete;
    ClosesOnExit& operator=(const ClosesOnExit&) = delete;

private:
    // Held by reference: the query must outlive the guard.
    db::Query& q_;
};

}  // namespace

// Each query is bound to the same connection and named; their SQL is set here, and TABDEF_OK and
// openCDSGERAL set it again before opening.
TdmPrev::TdmPrev(db::Connection& Conexao)
    : ui::Component("dmPrev"),
      ClientDataSet1(&Conexao, "ClientDataSet1"),
      qratualiza(&Conexao, "qratualiza"),
      QRAUX(&Conexao, "QRAUX"),
      SQLqrcliente(&Conexao, "SQLqrcliente"),
      SqlDtLogo(&Conexao, "SqlDtLogo"),
      CDSGERAL(&Conexao, "CDSGERAL"),
      Conexao_(Conexao)
{
    ClientDataSet1.setSql(kSqlVersao);
    SQLqrcliente.setSql(kSqlCliente);
    SqlDtLogo.setSql(kSqlLogo);
    CDSGERAL.setSql(kSqlGeral);
}

TdmPrev::~TdmPrev()
{
    if (dmPrev == this) dmPrev = nullptr;
}

const std::vector<TdmPrev::TableDefinition>& TdmPrev::PrevTables()
{
    // Built once. CRIA_PREV_RESPONSAVEL walks this list in order, so PREV_RESPONSAVEL is created
    // and seeded before the annex tables and the key table.
    static const std::vector<TableDefinition> tables = {
        {"PREV_RESPONSAVEL",
         "CREATE TABLE PREV_RESPONSAVEL (ENTE_NOME VARCHAR(80),  ENTE_UF VARCHAR(2),  ENTE_CNPJ VARCHAR(18),  "
         "ENTE_ENDER VARCHAR(100),  ENTE_CEP VARCHAR(9),  ENTE_LEGAL VARCHAR(80),  ENTE_LEGAL_ENDERECO VARCHAR(100), "
         "ENTE_CPF VARCHAR(14),  ENTE_CARGO VARCHAR(40),  ENTE_DDD VARCHAR(3),  ENTE_FONE VARCHAR(10),  "
         "ENTE_EMAIL VARCHAR(60), UNIDADE_NOME VARCHAR(80),  UNIDADE_UF VARCHAR(2),  UNIDADE_CNPJ VARCHAR(18),  "
         "UNIDADE_ENDER VARCHAR(100),  UNIDADE_CEP VARCHAR(9), UNIDADE_LEGAL VARCHAR(80),  "
         "UNIDADE_LEGAL_ENDERECO VARCHAR(100), UNIDADE_CPF VARCHAR(14),  UNIDADE_CARGO VARCHAR(40),  "
         "UNIDADE_DDD VARCHAR(3),  UNIDADE_FONE VARCHAR(10),  UNIDADE_EMAIL VARCHAR(60))"},
        {"PREV_ANEXO4",
         "CREATE TABLE PREV_ANEXO4 (BIM INTEGER,  GRUPO INTEGER , SEQ INTEGER,  FILTRO VARCHAR(280), "
         "DESCR VARCHAR(150),  VALOR1 DOUBLE PRECISION,  VALOR2 DOUBLE PRECISION )"},
        {"PREV_ANEXO5",
         "CREATE TABLE PREV_ANEXO5 (BIM INTEGER,  GRUPO INTEGER , SEQ INTEGER,  FILTRO VARCHAR(200), "
         "DESCR VARCHAR(150),  VALOR1 VARCHAR(100) )"},
        {"PREV_ANEXO2",
         "CREATE TABLE PREV_ANEXO2 (BIM INTEGER,  GRUPO INTEGER , SEQ INTEGER,  FILTRO VARCHAR(200), "
         "DESCR VARCHAR(150),  VALOR1 DOUBLE PRECISION,  VALOR2 DOUBLE PRECISION )"},
        // The annex tables have no key: each line that a bimester's store inserts takes its key here, in
        // the same transaction, so that two users storing the same new bimester cannot both insert it.
        {"PREV_ANEXO_CHAVE",
         "CREATE TABLE PREV_ANEXO_CHAVE (TABELA VARCHAR(31) NOT NULL, BIM INTEGER NOT NULL, GRUPO INTEGER NOT NULL, "
         "SEQ INTEGER NOT NULL, CONSTRAINT PK_PREV_ANEXO_CHAVE PRIMARY KEY (TABELA, BIM, GRUPO, SEQ))"},
    };
    return tables;
}

const std::vector<std::string>& TdmPrev::cdsclienteFields()
{
    // The columns DM.qrCliente binds except four, then the header's own and the entity query's.
    static const std::vector<std::string> fields = [] {
        const std::vector<std::string> notBound = {"ENVIA_PRESTACAO", "BAIXAEMP_EMPENHAR", "FORMATO_PAG",
                                                   "PGVINCODIGO_EXTRA"};
        std::vector<std::string> f;
        for (const auto& c : qrClienteFields())
            if (std::find(notBound.begin(), notBound.end(), c) == notBound.end()) f.push_back(c);
        const std::vector<std::string> own = {
            // text
            "CARREGA_XML", "BLOQBANCO", "BLOQNOME", "BLOQMSG", "SEMXML", "DATA_TRABALHO", "SUPLEMENTA_NO_EMP",
            "CODBARRASREC", "CONVRECEBIMENTO", "CONVERSAO_DIARIO", "SEPARA_RESTOS", "PERMISSAO", "CONSIDERA_ANOANT",
            "CODIF_REC", "VINC_AUDESP", "DATAHORAREL", "SIOPE_VINCULO", "CIDADE_IBGE", "RGF_DP_PASEP",
            "RREO_RCL_FUNDEB", "RD_DESPESANIVEL", "DIARIO_AJUSTE_RP", "RREO_ANX_9_ANTIGO", "OBRIG_DIARIA_LIQ", "CEP",
            "PERM_LIQUIDAR_NOTA_EMPENHO_DIF", "ADP_TIPOBALANC", "TRANSP_WEB", "CONTATCE", "VINC_CRODES_AUDESP",
            "VINC_PREVRECORC_AUDESP", "BAIXAEMP_SALDOFICHAEXTRA", "BAIXAEMP_PERM_AD", "CONCEMP_NEMPGSIGAP",
            "DTEMP_MENOR_DTPEDIDO", "SIA_INTEGRA", "SIA_SERVIDOR", "SIA_PORTA", "SIA_GERA_GUIA", "SIA_CONSULTA",
            "CHEQUE_COPIA", "CHEQUE_SALVA", "BLOQUSER", "ALTSENHA", "COLLATEPT_BR", "TCEMT_NIVELDETALHA",
            "MONITOR_ESTACAO", "TCEMT_CONTA", "TCEMT_NUMLIC", "TCECE_REC", "ANX10_PUBLICA_RO", "LICNAOENT",
            "ABERTURA_DIARIO", "DP_APURACAO_AUDESP", "RECONHECE_FERIAS", "RECONHECE_13", "INDICADOR_AUDESP",
            "SIOPS_VINCULO", "SIGAP_USACONTAC", "SIGAP_USAPODER", "CONVERSAO_DIARIO_CONJUNTO", "CHEQUE_DADOS",
            "SAGRES2014", "ADP_CONV", "ADP_SOMAMETA", "RREO_RGF_PACS_PSF",
            // integers
            "COD_MUNIC", "CICLO_PPA", "PREF_AUDESP", "BAIXAEMP_QTDE_AD", "BLOQUSER_TENT", "ALTSENHA_DIAS", "HABITANTES",
            "SIA_CODIF", "DIARIO_IMPORTA_XML",
            // dates
            "DT_CONVERSAO_DIARIO", "TRAVA_PLANEJAMENTO",
            // timestamps
            "STATUS_USER", "STATUS_MENSAGEM",
            // computed by the entity query
            "END_CGC", "ANO", "TIPO",
        };
        f.insert(f.end(), own.begin(), own.end());
        return f;
    }();
    return fields;
}

std::vector<db::Query*> TdmPrev::queries()
{
    // SetConexao and CloseConexao act only on this list, so a new query must be added here to be
    // bound and closed with the others.
    return {&ClientDataSet1, &qratualiza, &QRAUX, &SQLqrcliente, &SqlDtLogo, &CDSGERAL};
}

bool TdmPrev::TABDEF_OK(bool MSG)
{
    // Connects on demand so the check can run before anything else opened the connection.
    if (!Conexao_.connected()) Conexao_.connect();

    ClientDataSet1.close();
    ClientDataSet1.setSql(kSqlVersao);
    try {
        // Any failure to open or a missing column is rethrown as Exception with the text prefixed
        // by "Erro : ".
        openWithFields(ClientDataSet1, "ClientDataSet1", kCamposVersao);
    } catch (const std::exception& e) {
        throw Exception(std::string("Erro : ") + e.what());
    }
    // Placed after a successful open so the query is closed on both returns below.
    ClosesOnExit closes(ClientDataSet1);

    const db::Field script = ClientDataSet1.fieldByName("NROSCRIPT");
    // A script of 12148 or more returns true; 12147 returns false, and with MSG set the user also
    // sees the current script number.
    if (script.asInteger() >= kScriptMinimo) return true;
    if (MSG)
        MENSAGEM("Para utilizar esta versão da prestação de contas da previdência social! É necessário ATUALIZAR O "
                 "TABDEF no mínimo para o script " +
                     std::to_string(kScriptMinimo) + " !" + "\r" + "O script atual do seu banco de dados é " +
                     script.asString() + "." + "\r" + "O módulo será finalizado!",
                 TMsgDlgType::mtInformation, {ui::Button::Ok});
    return false;
}

void TdmPrev::CRIA_PREV_RESPONSAVEL()
{
    for (const auto& table : PrevTables()) {
        const std::string name = table.name;
        const bool responsavel = name == "PREV_RESPONSAVEL";
        const bool chaves = name == "PREV_ANEXO_CHAVE";
        // Uses a fresh query on each call, so checking existence does not disturb the shared
        // queries.
        const auto existe = [&] {
            db::Query q(&Conexao_);
            q.setSql("select RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='" + name + "' ");
            q.open();
            return !q.isEmpty();
        };
        // Where the key table cannot be made (no right to create a table, a read-only database) the annexes
        // are stored without it, and where another workstation made it meanwhile with it.
        const auto semTabelaChaves = [&] {
            try {
                throw;
            } catch (const TDBXError& e) {
                if (db::refusedForLackOfRights(e.statusCodes()) || db::refusedAsReadOnly(e.statusCodes())) return true;
                try {
                    return existe();
                } catch (const TDBXError&) {
                    return false;
                }
            } catch (...) {
                return false;
            }
        };
        try {
            if (!existe()) {
                db::Query cria(&Conexao_);
                cria.setSql(table.createStatement);
                cria.execSql();
                // Every user who stores an annex takes keys there, whoever made the table.
                if (chaves) {
                    cria.setSql("GRANT SELECT, INSERT, DELETE ON PREV_ANEXO_CHAVE TO PUBLIC");
                    cria.execSql();
                }
            }
        } catch (...) {
            // Only the key table's failure can be skipped; any other table's error, or a key-table
            // error that is not excused, goes on to the caller.
            if (chaves && semTabelaChaves()) continue;
            // The seeding runs all the same; an error of its own takes the place of the first.
            if (responsavel) seedPrevResponsavel();
            throw;
        }
        // Runs on every call, not only after creation; seedPrevResponsavel inserts only when the
        // table is empty.
        if (responsavel) seedPrevResponsavel();
    }
}

void TdmPrev::openCDSGERAL()
{
    CDSGERAL.close();
    CDSGERAL.setSql(kSqlGeral);
    openWithFields(CDSGERAL, "CDSGERAL", kCamposGeral);
}

void TdmPrev::seedPrevResponsavel()
{
    openCDSGERAL();
    // With PREV_RESPONSAVEL already holding a row, nothing is inserted and the data set is only
    // reopened.
    if (CDSGERAL.isEmpty()) {
        qratualiza.close();
        qratualiza.setSql("SELECT * FROM CADCLI");
        qratualiza.open();
        // The data set's fields hold at most their size.
        auto field = [](const std::string& value, int size) { return Value(text::copy(value, 1, size)); };
        const std::vector<Value> row = {
            field(qratualiza.fieldByName("CLNT1").asString(), 80),
            field(qratualiza.fieldByName("EST").asString(), 2),
            field(TIRA_MASCARA(qratualiza.fieldByName("CGC").asString()), 18),
            field(qratualiza.fieldByName("ENDERE").asString() + " - " + qratualiza.fieldByName("CID").asString(), 100),
        };
        try {
            db::Query insere(&Conexao_);
            insere.setSql("INSERT INTO PREV_RESPONSAVEL (ENTE_NOME, ENTE_UF, ENTE_CNPJ, ENTE_ENDER) VALUES (?, ?, ?, ?)");
            // Parameters are bound by position, in the order of the INSERT's column list.
            for (size_t i = 0; i < row.size(); ++i) insere.setParam(i, row[i]);
            insere.execSql();
        } catch (const Exception& e) {
            // A refused row is reported and stays unsaved; the seeding is tried again at the next start.
            TReconcileAction action = TReconcileAction::raAbort;
            // The error is shown to the user and the insert is not repeated here.
            CDSGERALReconcileError(e, action);
        }
    }
    // Reopened so CDSGERAL holds the inserted row, or stays empty when the insert failed.
    openCDSGERAL();
}

bool TdmPrev::VERIFICA_FINALIZACAO(int& MES)
{
    qratualiza.close();
    // Month of datae of the IE=33 row: a datae in March gives MES=3 and true. An empty MES text
    // counts as not found. qratualiza is left open.
    qratualiza.setSql("SELECT extract(month from datae) MES FROM condia_tce WHERE IE=33 ");
    qratualiza.open();
    const std::string mes = qratualiza.fieldByName("MES").asString();
    if (!mes.empty()) {
        MES = static_cast<int>(StrToInt(mes));
        return true;
    }
    ui::showMessage("Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!", "Atenção",
                    ui::Icon::Warning);
    return false;
}

std::string TdmPrev::RETORNA_FILTRO(const std::string& X)
{
    // The guard closes qratualiza after the return value has been built.
    ClosesOnExit closes(qratualiza);
    qratualiza.close();
    qratualiza.setSql("SELECT * FROM TABEMPRESA WHERE TIPO = 8");
    qratualiza.open();
    // With no company of TIPO 8 the caller appends nothing. Otherwise the first row is used: X="A"
    // and EMPRESA 5 give " AND (A.EMPRESA=5)".
    if (qratualiza.isEmpty()) return std::string();
    return " AND (" + X + ".EMPRESA=" + qratualiza.fieldByName("EMPRESA").asString() + ")";
}

std::string TdmPrev::DEVOLVE_NOME(const std::string& X)
{
    ClosesOnExit closes(QRAUX);
    QRAUX.close();
    // Clears parameters left by earlier uses of QRAUX before binding BALCO.
    QRAUX.clearParams();
    QRAUX.setSql("SELECT TITCO FROM CONPLA_TCE WHERE BALCO=:BALCO");
    QRAUX.setParam("BALCO", X);
    QRAUX.open();
    // An account with no CONPLA_TCE row gives an empty name.
    return QRAUX.isEmpty() ? std::string() : QRAUX.fieldByName("TITCO").asString();
}

std::string TdmPrev::RETORNA_MEXER()
{
    ClosesOnExit closes(qratualiza);
    qratualiza.close();
    qratualiza.setSql("SELECT MEXER FROM CADCLI");
    qratualiza.open();
    // An empty CADCLI gives an empty text.
    return qratualiza.isEmpty() ? std::string() : qratualiza.fieldByName("MEXER").asString();
}

void TdmPrev::CDSGERALReconcileError(const std::exception& E, TReconcileAction& Action)
{
    ui::showMessage(std::string("Atenção: O seguinte erro ocorreu: ") + "\r\r" + E.what() + "\r\r" +
                        "Operação Cancelada !!!",
                    "", ui::Icon::None);
    // Action is always set to raSkip, whatever value is passed in.
    Action = TReconcileAction::raSkip;
}

void TdmPrev::SetConexao(db::Connection& Conexao)
{
    // Only queries without a connection take the new one; queries already bound keep theirs.
    for (db::Query* q : queries())
        if (!q->connection) q->connection = &Conexao;
}

void TdmPrev::CloseConexao()
{
    // Closes all six queries; the connection itself stays as it is.
    for (db::Query* q : queries()) q->close();
}

DataPacket TdmPrev::cdscliente()
{
    SQLqrcliente.close();
    // Closed first so the query runs again on each call; the rows are taken from the query and
    // returned.
    openWithFields(SQLqrcliente, "cdscliente", cdsclienteFields());
    return SQLqrcliente.takePacket();
}

DataPacket TdmPrev::cdsLogo()
{
    SqlDtLogo.close();
    openWithFields(SqlDtLogo, "cdsLogo", kCamposLogo);
    return SqlDtLogo.takePacket();
}

EntityHeader TdmPrev::ppCliente()
{
    const DataPacket rows = cdscliente();
    EntityHeader h;
    // With no CADCLI row the header is returned as default-constructed and Empty is not set to
    // false.
    if (rows.rows.empty()) return h;
    auto text = [&](const char* f) { return rows.value(0, f).asString(); };
    h.Empty = false;
    h.CLNT1 = text("CLNT1");
    h.ENDERE = text("ENDERE");
    h.CGC = text("CGC");
    h.CID = text("CID");
    h.MEXER = text("MEXER");
    h.END_CGC = text("END_CGC");
    h.ANO = text("ANO");
    // TIPO stays a Value rather than text, so the null that the left join gives for a company
    // without a TABEMPRESA row stays distinguishable.
    h.TIPO = rows.value(0, "TIPO");
    return h;
}

ReportLogo TdmPrev::ppLogo()
{
    const DataPacket rows = cdsLogo();
    ReportLogo logo;
    if (rows.rows.empty()) return logo;
    logo.Empty = false;
    // Only the first row is used: LOGO is read as bytes and MOSTRA as text.
    logo.LOGO = rows.value(0, "LOGO").asBytes();
    logo.MOSTRA = rows.value(0, "MOSTRA").asString();
    return logo;
}
