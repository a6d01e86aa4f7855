#include <gtest/gtest.h>

#include "ledger/uTPCASPDataQORV.h"
#include "platform/core/Exceptions.h"
#include "support/TestDb.h"

// plano connects anew for every fetch, so its before-connect handler runs each time; a failed
// connect reaches the caller and leaves the accounting connection untouched.
TEST(TPCASPDataQORV, EachChartFetchConnectsThroughItsHandler)
{
    testdb::TempDir pasta;
    db::Connection conexao("Conexao");
    db::Connection plano("plano");
    int antesDeConectar = 0;
    plano.beforeConnect = [&](db::Connection& c) {
        ++antesDeConectar;
        c.params = testdb::programParams(pasta.file("TCE_PCASP.FDB"));  // no such file
    };
    TPCASPDataQORV dados(conexao, plano);

    for (int vez = 1; vez <= 2; ++vez) {
        EXPECT_THROW(dados.ConsultaPlano("select exerc_inicial from ESTADOS_PCASP where uf = 'SP'"), TDBXError);
        EXPECT_EQ(antesDeConectar, vez);
        EXPECT_FALSE(plano.connected());
    }
    EXPECT_FALSE(conexao.connected());
}
