#include "ledger/uTPCASPDataQORV.h"

#include "platform/db/Query.h"

namespace {

// Opening connects the connection when it is closed.
DataPacket Buscar(db::Connection& conexao, const std::string& nome, const std::string& sql)
{
    db::Query consulta(&conexao, nome);
    consulta.setSql(sql);
    consulta.open();
    DataPacket linhas = consulta.takePacket();
    consulta.close();
    return linhas;
}

}  // namespace

DataPacket TPCASPDataQORV::ConsultaPlano(const std::string& SQL)
{
    // plano stays closed between fetches, also after a failed one.
    DataPacket linhas;
    try {
        linhas = Buscar(plano_, "CDSPCASP", SQL);
    } catch (...) {
        plano_.disconnect();
        throw;
    }
    plano_.disconnect();
    return linhas;
}

DataPacket TPCASPDataQORV::ConsultaBase(const std::string& SQL)
{
    return Buscar(Conexao_, {}, SQL);
}
