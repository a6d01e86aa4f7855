#include <gtest/gtest.h>

#include <fstream>

#include "app/BaseDados.h"
#include "app/uFuncoes.h"
#include "ledger/uTPCASPDataQORV.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace {

class BaseDadosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        ui::resetApplication();
    }
    // Creates the data module as the program block does: an error goes to the application-wide
    // handler, which the first look-up of the configuration folder installs.
    std::unique_ptr<TDM> create()
    {
        auto dm = std::make_unique<TDM>();
        DM = dm.get();
        ui::application().RunCreation([&] { dm->DataModuleCreate(); });
        return dm;
    }
};

TEST_F(BaseDadosTest, StartUpBuildsTheEngineAndLeavesPlanoClosed)
{
    testdb::Installation inst("2018");
    inst.createDatabases();
    auto dm = create();  // any dialog would fail the test
    ASSERT_TRUE(dm->PCASP_OBJ);
    EXPECT_TRUE(dm->Conexao.connected());
    EXPECT_FALSE(dm->plano.connected());
    EXPECT_FALSE(dm->qrCliente.active());
    EXPECT_TRUE(UTILIZA_ESTRUTURA_2018());
    EXPECT_EQ(dm->Conexao.params.user, "QRMQORV8");
    EXPECT_EQ(dm->Conexao.params.database, inst.yearDatabase());
}

TEST_F(BaseDadosTest, HandEditedConfigurationOpensTheYearDatabase)
{
    testdb::Installation inst("2018");
    inst.createDatabases();
    // Blanks around keys and values, quotes, CRLF and a BOM, as an administrator's editor leaves them.
    std::ofstream(inst.folder() + "/Qorv.ini", std::ios::binary | std::ios::trunc)
        << "\xEF\xBB\xBF[QORV]\r\n"
           "ano = 2018\r\n"
           "SO_Servidor=LINUX \r\n"
           " Caminho_Base_Dados = \"" + inst.folder() + "/\" \r\n"
           "DLL = \r\n";
    auto dm = create();  // any dialog would fail the test
    EXPECT_TRUE(dm->Conexao.connected());
    EXPECT_EQ(dm->Conexao.params.database, inst.folder() + "/ARQ2018/QORV2018.FDB");
    ASSERT_TRUE(dm->PCASP_OBJ);
}

TEST_F(BaseDadosTest, TocantinsIn2018KeepsTheOldCodification)
{
    testdb::Installation inst("2018");
    inst.createDatabases();
    inst.exec("UPDATE CADCLI SET EST = 'TO'");
    auto dm = create();
    ASSERT_TRUE(dm->PCASP_OBJ);
    EXPECT_FALSE(UTILIZA_ESTRUTURA_2018());
}

TEST_F(BaseDadosTest, WithoutEngineTheCodificationQuestionIsAClearError)
{
    testdb::Installation inst("2018");
    inst.createYearDatabase();  // no TCE_PCASP.FDB
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Button::Ok);
    dialogs.answer(ui::Button::Ok);  // the failed fetch, through the application-wide handler
    auto dm = create();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Base de Dados com o plano de contas AUDESP não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");
    EXPECT_EQ(dialogs.shown()[0].caption, "Erro na Base de Dados");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(ui::application().Terminated());
    EXPECT_FALSE(dm->PCASP_OBJ);
    EXPECT_EQ(dialogs.shown()[1].text.rfind("O seguinte erro ocorreu...\rErro:", 0), 0u) << dialogs.shown()[1].text;
    EXPECT_FALSE(dm->plano.connected());
    EXPECT_THROW(UTILIZA_ESTRUTURA_2018(), Exception);
}

TEST_F(BaseDadosTest, MissingYearDatabaseShowsItsNameAndRequestsTermination)
{
    testdb::Installation inst("2019");
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Button::Ok);
    dialogs.answer(ui::Button::Ok);  // opening without a database, through the handler
    auto dm = create();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, "Base de Dados do sistema não encontrada QORV2019.FDB!!! O Sistema será finalizado.");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(ui::application().Terminated());
    EXPECT_FALSE(dm->Conexao.connected());
    EXPECT_FALSE(dm->PCASP_OBJ);
}

TEST_F(BaseDadosTest, ClientLibraryThatCannotLoadIsNamed)
{
    testdb::Installation inst("2018");
    inst.createDatabases();
    inst.setIni("DLL", "gds32.dll");
    ui::ScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i) dialogs.answer(ui::Button::Ok);
    auto dm = create();
    // The library box; the test connection, reading the same file, cannot load it either; then
    // the opening without a database reaches the handler.
    ASSERT_EQ(dialogs.shown().size(), 3u);
    EXPECT_EQ(dialogs.shown()[1].text, "Base de Dados do sistema não encontrada QORV2018.FDB!!! O Sistema será finalizado.");
    EXPECT_EQ(dialogs.shown()[0].text,
              "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (gds32.dll) !!! "
              "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
              "\"Biblioteca para Conexão (II)\" .\r\rO Sistema será finalizado.!");
    EXPECT_TRUE(ui::application().Terminated());
}

TEST_F(BaseDadosTest, ChartFetchesConnectAndDisconnectEachTime)
{
    testdb::Installation inst("2018");
    inst.createDatabases();
    auto dm = create();
    TPCASPDataQORV access(dm->Conexao, dm->plano);

    DataPacket empty = access.ConsultaPlano("SELECT * FROM ESTADOS_PCASP WHERE 1 = 0");
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_FALSE(empty.fields.empty());  // an empty result still carries its columns
    EXPECT_FALSE(dm->plano.connected());

    EXPECT_THROW(access.ConsultaPlano("SELECT * FROM NAO_EXISTE"), TDBXError);
    EXPECT_FALSE(dm->plano.connected());

    inst.exec("UPDATE LOGO SET LOGO = x'89504E470D0A1A0A00'");
    DataPacket logo = access.ConsultaBase("SELECT LOGO FROM LOGO");
    ASSERT_EQ(logo.rows.size(), 1u);
    EXPECT_EQ(logo.rows[0][0].asBytes(), (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00}));
    EXPECT_TRUE(dm->Conexao.connected());
}

}  // namespace
