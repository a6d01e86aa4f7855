#pragma once
// The engine's data access over the data module's two connections.
#include <string>

#include "ledger/uIPCASP.h"
#include "platform/db/Connection.h"

class TPCASPDataQORV : public IPCASPDataAccess {
public:
    // Conexao: the accounting database, open for the whole run; plano: the chart-of-accounts
    // database, connected only for the length of one fetch.
    TPCASPDataQORV(db::Connection& Conexao, db::Connection& plano) : Conexao_(Conexao), plano_(plano) {}

    // Connects plano (its before-connect handler runs each time), fetches all rows and
    // disconnects it again, also after an error.
    DataPacket ConsultaPlano(const std::string& SQL) override;
    // Fetches all rows through Conexao, connecting it when it happens to be closed; never
    // disconnects it.
    DataPacket ConsultaBase(const std::string& SQL) override;

private:
    db::Connection& Conexao_;
    db::Connection& plano_;
};
