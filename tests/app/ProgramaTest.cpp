/*
 * Starts the whole program inside the test process through runProgram against a fresh installation
 * of the 2018 year database and checks what it shows, its exit code and what it leaves in the
 * database. Every message box goes to the scripted dialogs, and each test queues Ok answers for
 * the boxes it expects. The cases cover a refused access code, missing databases, a database
 * script that is too old, a normal first start that creates the PREV_ tables and seeds the header
 * row, second starts, and quitting from the menu. select opens its own owner connection, so each
 * read sees the program's committed work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace {

// The text of the box shown when the access code is refused.
const std::string kNotFromLauncher = "Este programa só pode ser executado pelo Módulo Principal !";

class ProgramaTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }

    // Rows of the year database, read as its owner.
    DataPacket select(const std::string& sql)
    {
        // A new connection for each query, made with the owner's parameters for the year database.
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        return c.select(sql);
    }
    // The program's own tables in the order they were created.
    std::vector<std::string> prevTables()
    {
        std::vector<std::string> names;
        // Ordering by relation id gives the tables in the order they were created.
        for (const auto& row : select("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                      "WHERE RDB$RELATION_NAME STARTING WITH 'PREV_' ORDER BY RDB$RELATION_ID")
                                   .rows)
            names.push_back(row[0].asString());
        return names;
    }
    void answerOk(int times)
    {
        for (int i = 0; i < times; ++i) dialogs.answer(ui::Button::Ok);
    }

    testdb::Installation inst{"2018"};
    ui::ScriptedDialogs dialogs;
};

// Started other than by the launcher: the window's creation stops at the check, showing it repeats the
// check, and the program ends at the first turn of its loop.
class AccessCodeTest : public ProgramaTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(AccessCodeTest, RefusedCodeShowsTheErrorAndEnds)
{
    // Both databases exist, so only the access code can stop the program.
    inst.createDatabases();
    // Two boxes are expected: one from creating the window and one from showing it.
    answerOk(2);
    const auto start = testprog::runProgram(GetParam());
    EXPECT_FALSE(start.loopRan);
    EXPECT_EQ(start.exitCode, 0);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const auto& box : dialogs.shown()) {
        EXPECT_EQ(box.text, kNotFromLauncher);
        EXPECT_EQ(box.caption, "Atenção");
        EXPECT_EQ(box.icon, ui::Icon::Error);
        EXPECT_EQ(box.buttons, std::vector<ui::Button>{ui::Button::Ok});
    }
    EXPECT_TRUE(prevTables().empty());  // the window's set-up stopped at the check
}

std::string codeCaseName(const ::testing::TestParamInfo<std::vector<std::string>>& info)
{
    // Names are matched to the cases by instantiation order, so this list must keep the same
    // length and order as the Values below.
    static const std::vector<std::string> names = {"NoParameters", "UpperCase", "UpperCaseWithUser", "TrailingBlank"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Codes, AccessCodeTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"ZV"},
                                           std::vector<std::string>{"ZV", "x", "JOAO", "DA", "SILVA"},
                                           std::vector<std::string>{"zv "}),
                         codeCaseName);

TEST_F(ProgramaTest, MissingYearDatabaseIsNamedAndTheProgramEnds)
{
    inst.createChartDatabase();
    // Four boxes: the same missing-database box appears first and third, and the runtime's report
    // comes last.
    answerOk(4);
    const auto start = testprog::runProgram(testprog::kLauncher);
    EXPECT_FALSE(start.loopRan);
    EXPECT_EQ(start.exitCode, 1);
    // The data module's connection fails (its error goes to the application's handler); the schema gate
    // tries again, and its error is the runtime's report that ends the program.
    ASSERT_EQ(dialogs.shown().size(), 4u);
    for (size_t i : {0u, 2u}) {
        EXPECT_EQ(dialogs.shown()[i].text,
                  "Base de Dados do sistema não encontrada QORV2018.FDB!!! O Sistema será finalizado.");
        EXPECT_EQ(dialogs.shown()[i].icon, ui::Icon::Error);
    }
    const auto& last = dialogs.shown().back();
    EXPECT_EQ(last.caption, "Application Error");
    EXPECT_EQ(last.icon, ui::Icon::Error);
    // rfind with start position 0 checks only that the report begins with "Exception ".
    EXPECT_EQ(last.text.rfind("Exception ", 0), 0u) << last.text;
}

TEST_F(ProgramaTest, MissingChartDatabaseShowsItsBoxAndTheProgramEnds)
{
    inst.createYearDatabase();
    // More answers than boxes are queued, since the test checks only the first box and that the
    // access-code box never appears.
    answerOk(10);
    const auto start = testprog::runProgram(testprog::kLauncher);
    EXPECT_FALSE(start.loopRan);
    EXPECT_EQ(start.exitCode, 0);
    ASSERT_FALSE(dialogs.shown().empty());
    const auto& box = dialogs.shown().front();
    EXPECT_EQ(box.text,
              "Base de Dados com o plano de contas AUDESP não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");
    EXPECT_EQ(box.caption, "Erro na Base de Dados");
    EXPECT_EQ(box.icon, ui::Icon::Error);
    for (const auto& shown : dialogs.shown()) EXPECT_NE(shown.text, kNotFromLauncher);
}

TEST_F(ProgramaTest, ScriptTooOldShowsTheRequiredScriptAndNoWindow)
{
    inst.createDatabases();
    // Sets the database script to 12147, one below the 12148 the message says is needed.
    inst.exec("UPDATE VERSAO SET NROSCRIPT = 12147");
    answerOk(1);
    const auto start = testprog::runProgram(testprog::kLauncher);
    EXPECT_FALSE(start.loopRan);
    EXPECT_EQ(start.exitCode, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Para utilizar esta versão da prestação de contas da previdência social! É necessário ATUALIZAR O "
              "TABDEF no mínimo para o script 12148 !\rO script atual do seu banco de dados é 12147.\rO módulo será "
              "finalizado!");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Information);
    EXPECT_TRUE(prevTables().empty());
}

TEST_F(ProgramaTest, CurrentScriptCreatesTheTablesInOrderAndSeedsTheHeaderRow)
{
    inst.createDatabases();
    bool windowShown = false;
    const auto start = testprog::runProgram(testprog::kLauncher, [&] {
        // The window is checked while the message loop is turning, before runProgram asks the
        // program to terminate.
        windowShown = PrincipalPrev && PrincipalPrev->isVisible();
    });
    EXPECT_TRUE(start.loopRan);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(prevTables(), (std::vector<std::string>{"PREV_RESPONSAVEL", "PREV_ANEXO4", "PREV_ANEXO5", "PREV_ANEXO2",
                                                      "PREV_ANEXO_CHAVE"}));
    const auto rows = select("SELECT ENTE_NOME, ENTE_UF, ENTE_CNPJ, ENTE_ENDER, UNIDADE_NOME FROM PREV_RESPONSAVEL");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, "ENTE_NOME").asString(), "PREFEITURA MUNICIPAL DE EXEMPLO");
    EXPECT_EQ(rows.value(0, "ENTE_UF").asString(), "SP");
    EXPECT_EQ(rows.value(0, "ENTE_CNPJ").asString(), "12345678000190");
    EXPECT_EQ(rows.value(0, "ENTE_ENDER").asString(), "Praça da Matriz, 100 - Centro - São José do Exemplo");
    EXPECT_TRUE(rows.value(0, "UNIDADE_NOME").isNull());
    // The global window pointer is null again once runProgram returns.
    EXPECT_EQ(PrincipalPrev, nullptr);  // torn down with the program
}

TEST_F(ProgramaTest, SecondStartChangesNothing)
{
    inst.createDatabases();
    testprog::runProgram(testprog::kLauncher);
    const auto tables = select("SELECT RDB$RELATION_NAME, RDB$RELATION_ID FROM RDB$RELATIONS "
                               "WHERE RDB$RELATION_NAME STARTING WITH 'PREV_' ORDER BY RDB$RELATION_ID");
    // Changing the client's name and CNPJ shows that the second start neither reseeds the header
    // row nor recreates tables.
    inst.exec("UPDATE CADCLI SET CLNT1 = 'PREFEITURA RENOMEADA', CGC = '99.999.999/0001-99'");

    const auto start = testprog::runProgram(testprog::kLauncher);
    EXPECT_TRUE(start.loopRan);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(select("SELECT RDB$RELATION_NAME, RDB$RELATION_ID FROM RDB$RELATIONS "
                     "WHERE RDB$RELATION_NAME STARTING WITH 'PREV_' ORDER BY RDB$RELATION_ID")
                  .rows,
              tables.rows);
    const auto rows = select("SELECT ENTE_NOME, ENTE_CNPJ FROM PREV_RESPONSAVEL");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, "ENTE_NOME").asString(), "PREFEITURA MUNICIPAL DE EXEMPLO");
    EXPECT_EQ(rows.value(0, "ENTE_CNPJ").asString(), "12345678000190");
}

TEST_F(ProgramaTest, EmptyHeaderTableIsSeededAtTheNextStart)
{
    inst.createDatabases();
    testprog::runProgram(testprog::kLauncher);
    // Emptying the header table makes the next start seed it again, this time from the renamed
    // client.
    inst.exec("DELETE FROM PREV_RESPONSAVEL");
    inst.exec("UPDATE CADCLI SET CLNT1 = 'PREFEITURA RENOMEADA'");
    testprog::runProgram(testprog::kLauncher);
    const auto rows = select("SELECT ENTE_NOME FROM PREV_RESPONSAVEL");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, "ENTE_NOME").asString(), "PREFEITURA RENOMEADA");
}

TEST_F(ProgramaTest, SairEndsTheMessageLoop)
{
    inst.createDatabases();
    bool stillRunning = true;
    const auto start = testprog::runProgram(testprog::kLauncher, [&] {
        PrincipalPrev->Sair1->trigger();
        // Triggering Sair marks the application as terminated before the lambda returns.
        stillRunning = !ui::application().Terminated();
    });
    EXPECT_TRUE(start.loopRan);
    EXPECT_FALSE(stillRunning);
}

}  // namespace
