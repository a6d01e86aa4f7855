#pragma once
// The data module: the accounting connection `Conexao`, the chart-of-accounts connection `plano`
// and the state chart-of-accounts engine built at start-up.
#include <memory>
#include <string>

#include "ledger/uIPCASP.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"

class TDM : public ui::Component {
public:
    TDM();
    ~TDM() override;

    db::Connection Conexao{"Conexao"};
    db::Connection plano{"plano"};
    db::Query qrCliente{&Conexao, "qrCliente"};
    // The engine, built once by DataModuleCreate; empty when that failed.
    std::shared_ptr<IPCASP> PCASP_OBJ;

    // Creation handler: connects, reads the entity's year and state and builds the engine.
    void DataModuleCreate();
    void ConexaoBeforeConnect(db::Connection& Sender);
    void planoBeforeConnect(db::Connection& Sender);
    // Test connection to FileName in the folder of path code Code (its first "D" made "B").
    bool TESTA_CONEXAO(const std::string& FileName, const std::string& Code);

    db::Connection* FindConnection(const std::string& name) override;
};

extern TDM* DM;

// Columns that qrCliente binds: opening it fails when CADCLI lacks one of them.
const std::vector<std::string>& qrClienteFields();
