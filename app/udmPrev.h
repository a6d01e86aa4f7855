#pragma once
// The report data module that every statement shares: the schema-version gate, the program's own
// tables, the two scratch queries, the entity and logo printed in every report's header, and small
// query operations.
#include <exception>
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"

// The entity row of every report's header (pipeline "Cliente").
struct EntityHeader {
    bool Empty = true;  // no row: the header prints blank
    std::string CLNT1, ENDERE, CGC, CID, MEXER;
    std::string END_CGC, ANO;
    Value TIPO;  // null when the entity's company has no TABEMPRESA row
};

// The logo of every report's header (pipeline "Logotipo").
struct ReportLogo {
    bool Empty = true;  // LOGO has no row
    Bytes LOGO;
    std::string MOSTRA;
    bool Visible() const { return MOSTRA == "S"; }
};

class TdmPrev : public ui::Component {
public:
    // What a reconcile handler decides for a row the database refused.
    enum class TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

    explicit TdmPrev(db::Connection& Conexao);
    ~TdmPrev() override;

    // True when the schema script is 12148 or later; otherwise False, with the explanation when MSG.
    bool TABDEF_OK(bool MSG);
    // Creates the missing tables of the program and seeds PREV_RESPONSAVEL from CADCLI.
    void CRIA_PREV_RESPONSAVEL();
    // True with MES the month of the diary's closing entries; False after a warning when none has a date.
    bool VERIFICA_FINALIZACAO(int& MES);
    // " AND (X.EMPRESA=<pension-fund company>)", or empty.
    std::string RETORNA_FILTRO(const std::string& X);
    // Title of account X in CONPLA_TCE, or empty.
    std::string DEVOLVE_NOME(const std::string& X);
    // Exercise year of CADCLI, or empty.
    std::string RETORNA_MEXER();

    void CDSGERALReconcileError(const std::exception& E, TReconcileAction& Action);

    // Binds every query without a connection to Conexao.
    void SetConexao(db::Connection& Conexao);
    // Closes every query of the module.
    void CloseConexao();

    // The rows of the entity query and of LOGO, checked against the fields the reports bind.
    DataPacket cdscliente();
    DataPacket cdsLogo();
    // First rows of the above, as the report header prints them.
    EntityHeader ppCliente();
    ReportLogo ppLogo();

    // Fields the entity header binds; opening fails when one is missing.
    static const std::vector<std::string>& cdsclienteFields();
    // The program's tables, in creation order, with their statements.
    struct TableDefinition {
        const char* name;
        const char* createStatement;
    };
    static const std::vector<TableDefinition>& PrevTables();

    db::Query ClientDataSet1;  // VERSAO
    db::Query qratualiza;      // the system's shared scratch query
    db::Query QRAUX;
    db::Query SQLqrcliente;    // the entity query
    db::Query SqlDtLogo;       // "select * from LOGO"
    db::Query CDSGERAL;        // PREV_RESPONSAVEL

private:
    std::vector<db::Query*> queries();
    db::Connection& Conexao_;  // DM.Conexao
    void openCDSGERAL();
    void seedPrevResponsavel();
};

extern TdmPrev* dmPrev;
