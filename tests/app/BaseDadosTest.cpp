#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "app/BaseDados.h"
#include "app/uFuncoes.h"
#include "ledger/uTPCASPDataQORV.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/QtApp.h"
#include "support/TestDb.h"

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

// The error dialog of a year database that the test connection cannot reach.
void expectNotFound(const ui::RecordedDialog& d, const std::string& fileName)
{
    EXPECT_EQ(d.text, "Base de Dados do sistema não encontrada " + fileName + "!!! O Sistema será finalizado.");
    EXPECT_EQ(d.caption, "Erro");
    EXPECT_EQ(d.icon, ui::Icon::Error);
    EXPECT_EQ(d.buttons, std::vector<ui::Button>{ui::Button::Ok});
}

// Without a year the file is "QORV.FDB" in the folder "ARQ" of the data folder: found only when it is there.
TEST_F(BaseDadosTest, WithoutYearTheFileIsQorvFdbInArq)
{
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        ui::resetApplication();
        testdb::Installation inst("2018");
        inst.createDatabases();
        std::ofstream(inst.folder() + "/Qorv.ini", std::ios::trunc)
            << "[QORV]\nCaminho_Base_Dados=" << inst.folder() << "/\nSO_Servidor=LINUX\n";
        const std::string semAno = inst.folder() + "/ARQ/QORV.FDB";
        if (present) {
            std::filesystem::create_directories(inst.folder() + "/ARQ");
            testdb::createAccountingDatabase(semAno);
        }
        ui::ScriptedDialogs dialogs;
        if (!present) {
            dialogs.answer(ui::Button::Ok);
            dialogs.answer(ui::Button::Ok);  // opening without a database, through the handler
        }
        auto dm = create();
        if (present) {
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(dm->Conexao.params.database, semAno);
            EXPECT_TRUE(dm->PCASP_OBJ);
            EXPECT_FALSE(ui::application().Terminated());
        } else {
            ASSERT_EQ(dialogs.shown().size(), 2u);
            expectNotFound(dialogs.shown()[0], "QORV.FDB");
            EXPECT_TRUE(dialogs.shown()[1].text.starts_with("O seguinte erro ocorreu...\rErro:"))
                << dialogs.shown()[1].text;
            EXPECT_FALSE(dm->Conexao.connected());
            EXPECT_FALSE(dm->PCASP_OBJ);
            EXPECT_TRUE(ui::application().Terminated());
        }
    }
}

// "DLL=" with nothing after it: both connections take the Firebird client, nothing is said.
TEST_F(BaseDadosTest, EmptyClientLibraryTakesTheDefault)
{
    testdb::Installation inst("2018");
    inst.createDatabases();
    inst.setIni("DLL", "");
    auto dm = create();  // any dialog would fail the test
    EXPECT_TRUE(dm->Conexao.connected());
    EXPECT_EQ(dm->Conexao.params.database, inst.yearDatabase());
    EXPECT_TRUE(dm->PCASP_OBJ);
    EXPECT_FALSE(ui::application().Terminated());
}

// A CADCLI without one of the entity query's bound columns: the creation stops at the query and the
// handler names the missing field as a structure error.
TEST_F(BaseDadosTest, CadcliWithoutABoundColumnIsAStructureError)
{
    for (const char* coluna : {"ALMOXARIFE", "TRAVAFINAL", "MEXER"}) {
        SCOPED_TRACE(coluna);
        ui::resetApplication();
        testdb::Installation inst("2018");
        inst.createDatabases();
        inst.exec(std::string("ALTER TABLE CADCLI DROP ") + coluna);
        ui::ScriptedDialogs dialogs;
        dialogs.answer(ui::Button::Ok);
        auto dm = create();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const ui::RecordedDialog& d = dialogs.shown()[0];
        EXPECT_EQ(d.text, std::string("O Campo \"") + coluna +
                              "\" não foi encontrado na tabela qrCliente!! \rAtualize a estrutura dos arquivos!!!\r"
                              "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" "
                              "!!!\r\rCaso a atualização não resolver o problema, atualize a \"Definição das "
                              "tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.");
        EXPECT_EQ(d.caption, "ERRO DE ESTRUTURA");
        EXPECT_EQ(d.icon, ui::Icon::Information);
        EXPECT_TRUE(dm->Conexao.connected());
        EXPECT_FALSE(dm->PCASP_OBJ);
        EXPECT_FALSE(ui::application().Terminated());
    }
}

// Against the test server that scripts/test starts (scripts/fbserver), with the program's user made
// inactive: the test connection fails like a missing file, and the user sees the not-found dialog.
TEST_F(BaseDadosTest, ServerRefusingTheLoginShowsTheNotFoundDialog)
{
    const std::string missing = testdb::serverMissing();
    ASSERT_TRUE(missing.empty()) << missing;
    const char* host = std::getenv("PREV_FB_SERVER");
    const char* password = std::getenv("PREV_FB_SYSDBA_PASSWORD");
    testdb::Installation inst("2018");
    inst.setIni("Servidor", host);
    // Both databases made through the server, which then holds them.
    auto onServer = [&](const std::string& path) {
        db::ConnectionParams p = testdb::ownerParams(std::string(host) + ":" + path);
        p.password = password;
        return p;
    };
    auto create = [&](const std::string& path, std::initializer_list<const char*> fixtures) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        db::Connection::createDatabase(onServer(path));
        db::Connection c;
        c.params = onServer(path);
        for (const char* f : fixtures) db::runScript(c, testdb::readFile(testdb::fixturePath(f)));
    };
    create(inst.yearDatabase(), {"qorv_schema.sql", "qorv_base_seed.sql"});
    create(inst.chartDatabase(), {"tce_pcasp_schema.sql", "tce_pcasp_seed.sql"});
    db::Connection sysdba;
    sysdba.params = onServer(inst.yearDatabase());
    sysdba.connect();
    sysdba.execute("ALTER USER QRMQORV8 INACTIVE USING PLUGIN Srp");
    // The user is made active again at the latest when the test ends, whatever happened.
    struct Reativa {
        db::Connection& c;
        bool feito = false;
        void operator()()
        {
            if (!std::exchange(feito, true)) c.execute("ALTER USER QRMQORV8 ACTIVE USING PLUGIN Srp");
        }
        ~Reativa()
        {
            try {
                (*this)();
            } catch (...) {
            }
        }
    } reativa{sysdba};

    {
        ui::ScriptedDialogs dialogs;
        dialogs.answer(ui::Button::Ok);
        dialogs.answer(ui::Button::Ok);  // opening without a database, through the handler
        auto dm = this->create();
        ASSERT_EQ(dialogs.shown().size(), 2u);
        expectNotFound(dialogs.shown()[0], "QORV2018.FDB");
        EXPECT_EQ(dialogs.shown()[1].text.find("Você não tem Acesso"), std::string::npos) << dialogs.shown()[1].text;
        EXPECT_FALSE(dm->Conexao.connected());
        EXPECT_TRUE(ui::application().Terminated());
    }

    // The same installation with the user active again starts without a word.
    reativa();
    ui::resetApplication();
    auto dm = this->create();
    EXPECT_TRUE(dm->Conexao.connected());
    EXPECT_EQ(dm->Conexao.params.database, std::string(host) + ":" + inst.yearDatabase());
    EXPECT_TRUE(dm->PCASP_OBJ);
    dm.reset();
    sysdba.disconnect();
    db::Connection::dropDatabase(onServer(inst.yearDatabase()));
    db::Connection::dropDatabase(onServer(inst.chartDatabase()));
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
