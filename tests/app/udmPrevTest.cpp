/*
 * Tests TdmPrev, the module's data module, mostly on a small temporary database that the fixture
 * builds. That database holds a CADCLI with every column the report header binds, one entity row,
 * and the few other tables these operations read. The fixture disconnects before making dm, and
 * its own exec and rows helpers connect on demand. Tests can therefore check whether an operation
 * reconnects, what it left in the database and which datasets it left open. The sections cover the
 * TABDEF version gate, creating and seeding the PREV_ tables, the query helpers, the report header
 * sources and connection handling. A last test runs the main calls on the suite's full database as
 * the program's user.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/udmPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/TestDb.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// CADCLI with every column the report header binds; EMPRESA is the entity's company.
std::string createCadcli(const std::string& without = "")
{
    // These header fields are computed, not columns: END_CGC and ANO are built from other columns
    // and TIPO comes from TABEMPRESA.
    const std::set<std::string> computed = {"END_CGC", "ANO", "TIPO"};
    std::string sql;
    for (const auto& f : TdmPrev::cdsclienteFields()) {
        // `without` leaves one column out, so a test can make the table lack it. The default empty
        // string matches no field name.
        if (computed.count(f) || f == without) continue;
        // Only EMPRESA is an integer; every other column is VARCHAR(100). For fields CGC and CLNT1
        // this builds "CREATE TABLE CADCLI (CGC VARCHAR(100), CLNT1 VARCHAR(100)".
        sql += (sql.empty() ? "CREATE TABLE CADCLI (" : ", ") + f + (f == "EMPRESA" ? " INTEGER" : " VARCHAR(100)");
    }
    return sql + ")";
}

// A fresh accounting database with the suite's tables these operations read, CADCLI holding one entity.
class DmPrevTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("QORV2019.FDB");
        testdb::createDatabase(path, {});
        conexao.params = testdb::ownerParams(path);
        exec(createCadcli());
        exec("INSERT INTO CADCLI (CGC, CLNT1, EST, ENDERE, CID, MEXER, EMPRESA) VALUES "
             "('12.345.678/0001-90', 'PREFEITURA MUNICIPAL DE VILA NOVA', 'SP', 'RUA DAS FLORES, 10', 'VILA NOVA', "
             "'2019', 1)");
        exec("CREATE TABLE VERSAO (NROSCRIPT INTEGER, DATA TIMESTAMP)");
        exec("CREATE TABLE TABEMPRESA (EMPRESA INTEGER, NOME VARCHAR(60), TIPO INTEGER)");
        exec("CREATE TABLE CONDIA_TCE (SEQUENCIA INTEGER, IE INTEGER, DATAE DATE, UG VARCHAR(10))");
        exec("CREATE TABLE CONPLA_TCE (BALCO VARCHAR(20), TITCO VARCHAR(80))");
        exec("CREATE TABLE LOGO (LOGO BLOB SUB_TYPE 0, MOSTRA CHAR(1))");
        // dm starts on a closed connection, so each test sees whether the operation connects by
        // itself.
        conexao.disconnect();
        dm = std::make_unique<TdmPrev>(conexao);
    }

    void exec(const std::string& sql, const std::vector<Value>& params = {})
    {
        // dm or the test may have left the connection closed, so each statement connects first.
        conexao.connect();
        conexao.execute(sql, params);
    }
    // Columns of a table in their order, as "NAME TYPE".
    std::vector<std::string> describe(const std::string& table)
    {
        std::vector<std::string> out;
        // Field type codes 8, 27 and 37 are spelled as INTEGER, DOUBLE PRECISION and
        // VARCHAR(length), and any other type as "TYPE n". A column thus reads as "FILTRO
        // VARCHAR(280)".
        for (const auto& r : rows("SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || CASE F.RDB$FIELD_TYPE WHEN 8 THEN "
                                  "'INTEGER' WHEN 27 THEN 'DOUBLE PRECISION' WHEN 37 THEN 'VARCHAR(' || "
                                  "F.RDB$CHARACTER_LENGTH || ')' ELSE 'TYPE ' || F.RDB$FIELD_TYPE END "
                                  "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                                  "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '" +
                                  table + "' ORDER BY RF.RDB$FIELD_POSITION"))
            out.push_back(r[0]);
        return out;
    }
    Rows rows(const std::string& sql)
    {
        Rows out;
        conexao.connect();
        const DataPacket p = conexao.select(sql);
        for (const auto& r : p.rows) {
            out.emplace_back();
            // NULL becomes "<null>", so expectations can compare whole results as tables of
            // strings.
            for (const auto& v : r) out.back().push_back(v.isNull() ? "<null>" : v.asString());
        }
        return out;
    }

    testdb::TempDir dir;
    std::string path;
    db::Connection conexao{"Conexao"};
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<TdmPrev> dm;
};

// ---- TABDEF_OK ----

struct TabdefCase {
    std::optional<int> script;  // the VERSAO row, none: an empty table
    // The argument passed to TABDEF_OK: whether it may show its message.
    bool msg;
    // The result TABDEF_OK must return.
    bool expected;
    std::string message;  // empty: no dialog
};

TEST_F(DmPrevTest, TabdefOkGatesOnScript12148)
{
    // The lines are separated by \r. The current script number comes after "é ", followed by ".\rO
    // módulo será finalizado!".
    const std::string explanation =
        "Para utilizar esta versão da prestação de contas da previdência social! É necessário ATUALIZAR O TABDEF no "
        "mínimo para o script 12148 !\rO script atual do seu banco de dados é ";
    // 12148 is the lowest script that passes: 12147 fails and 20000 passes. The message appears
    // only when the script is too old and msg is true. With no VERSAO row, no number appears
    // before the period.
    const std::vector<TabdefCase> cases = {
        {12147, true, false, explanation + "12147.\rO módulo será finalizado!"},
        {12147, false, false, ""},
        {12148, true, true, ""},
        {20000, true, true, ""},
        {std::nullopt, true, false, explanation + ".\rO módulo será finalizado!"},  // an empty VERSAO reads as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script ? std::to_string(*c.script) : "empty VERSAO");
        exec("DELETE FROM VERSAO");
        if (c.script) exec("INSERT INTO VERSAO VALUES (?, CURRENT_TIMESTAMP)", {*c.script});
        // Disconnected before each call, so the checks below show that TABDEF_OK connects and
        // leaves the connection open but its dataset closed.
        conexao.disconnect();
        const size_t before = dialogs.shown().size();
        if (!c.message.empty()) dialogs.answer(ui::Button::Ok);

        EXPECT_EQ(dm->TABDEF_OK(c.msg), c.expected);

        EXPECT_TRUE(conexao.connected());
        EXPECT_FALSE(dm->ClientDataSet1.active());
        ASSERT_EQ(dialogs.shown().size(), before + (c.message.empty() ? 0 : 1));
        if (!c.message.empty()) {
            const auto& shown = dialogs.shown().back();
            EXPECT_EQ(shown.text, c.message);
            EXPECT_EQ(shown.icon, ui::Icon::Information);
            EXPECT_EQ(shown.caption, "Informação");
            EXPECT_EQ(shown.buttons, std::vector<ui::Button>{ui::Button::Ok});
        }
    }
}

TEST_F(DmPrevTest, TabdefOkReportsAnUnreadableVersao)
{
    exec("DROP TABLE VERSAO");
    try {
        dm->TABDEF_OK(true);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The driver's text follows the "Erro : " prefix.
        EXPECT_EQ(e.message(), "Erro : Table unknown\nVERSAO\nAt line 1, column 15");
        // The exception is a plain Exception, not a TDBXError, and no dialog is shown.
        EXPECT_EQ(dynamic_cast<const TDBXError*>(&e), nullptr);  // a plain error in its place
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// ---- CRIA_PREV_RESPONSAVEL ----

const std::vector<std::pair<std::string, std::vector<std::string>>> kCreated = {
    {"PREV_RESPONSAVEL",
     {"ENTE_NOME VARCHAR(80)", "ENTE_UF VARCHAR(2)", "ENTE_CNPJ VARCHAR(18)", "ENTE_ENDER VARCHAR(100)",
      "ENTE_CEP VARCHAR(9)", "ENTE_LEGAL VARCHAR(80)", "ENTE_LEGAL_ENDERECO VARCHAR(100)", "ENTE_CPF VARCHAR(14)",
      "ENTE_CARGO VARCHAR(40)", "ENTE_DDD VARCHAR(3)", "ENTE_FONE VARCHAR(10)", "ENTE_EMAIL VARCHAR(60)",
      "UNIDADE_NOME VARCHAR(80)", "UNIDADE_UF VARCHAR(2)", "UNIDADE_CNPJ VARCHAR(18)", "UNIDADE_ENDER VARCHAR(100)",
      "UNIDADE_CEP VARCHAR(9)", "UNIDADE_LEGAL VARCHAR(80)", "UNIDADE_LEGAL_ENDERECO VARCHAR(100)",
      "UNIDADE_CPF VARCHAR(14)", "UNIDADE_CARGO VARCHAR(40)", "UNIDADE_DDD VARCHAR(3)", "UNIDADE_FONE VARCHAR(10)",
      "UNIDADE_EMAIL VARCHAR(60)"}},
    {"PREV_ANEXO4",
     {"BIM INTEGER", "GRUPO INTEGER", "SEQ INTEGER", "FILTRO VARCHAR(280)", "DESCR VARCHAR(150)",
      "VALOR1 DOUBLE PRECISION", "VALOR2 DOUBLE PRECISION"}},
    {"PREV_ANEXO5",
     {"BIM INTEGER", "GRUPO INTEGER", "SEQ INTEGER", "FILTRO VARCHAR(200)", "DESCR VARCHAR(150)",
      "VALOR1 VARCHAR(100)"}},
    {"PREV_ANEXO2",
     {"BIM INTEGER", "GRUPO INTEGER", "SEQ INTEGER", "FILTRO VARCHAR(200)", "DESCR VARCHAR(150)",
      "VALOR1 DOUBLE PRECISION", "VALOR2 DOUBLE PRECISION"}},
    {"PREV_ANEXO_CHAVE", {"TABELA VARCHAR(31)", "BIM INTEGER", "GRUPO INTEGER", "SEQ INTEGER"}},
};

// Ordering by RDB$RELATION_ID gives the order in which the tables were created.
const char* const kPrevTablesInOrder =
    "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'PREV_' "
    "ORDER BY RDB$RELATION_ID";
const char* const kResponsavel =
    "SELECT ENTE_NOME, ENTE_UF, ENTE_CNPJ, ENTE_ENDER, ENTE_CEP, UNIDADE_NOME FROM PREV_RESPONSAVEL";

TEST_F(DmPrevTest, CriaPrevResponsavelCreatesTheTablesInOrderAndSeedsTheEntity)
{
    dm->CRIA_PREV_RESPONSAVEL();

    // On a database without them, the five tables are created in this order with exactly the
    // columns of kCreated.
    EXPECT_EQ(rows(kPrevTablesInOrder), (Rows{{"PREV_RESPONSAVEL"}, {"PREV_ANEXO4"}, {"PREV_ANEXO5"}, {"PREV_ANEXO2"},
                                              {"PREV_ANEXO_CHAVE"}}));
    for (const auto& [table, columns] : kCreated) EXPECT_EQ(describe(table), columns) << table;
    // The seeded row keeps only the digits of the CNPJ and joins the address and the city with " -
    // ". Columns with nothing to fill stay NULL.
    EXPECT_EQ(rows(kResponsavel), (Rows{{"PREFEITURA MUNICIPAL DE VILA NOVA", "SP", "12345678000190",
                                         "RUA DAS FLORES, 10 - VILA NOVA", "<null>", "<null>"}}));
    // CDSGERAL is left open on the row it seeded.
    EXPECT_TRUE(dm->CDSGERAL.active());
    EXPECT_EQ(dm->CDSGERAL.recordCount(), 1u);
    EXPECT_EQ(dm->CDSGERAL.fieldByName("ENTE_CNPJ").asString(), "12345678000190");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DmPrevTest, SecondRunChangesNothing)
{
    dm->CRIA_PREV_RESPONSAVEL();
    const Rows tables = rows(kPrevTablesInOrder);
    // These changes come after the first run. The second run must neither reseed the row nor touch
    // the existing rows.
    exec("UPDATE CADCLI SET CLNT1 = 'OUTRO NOME', CGC = '98.765.432/0001-10'");
    exec("INSERT INTO PREV_ANEXO4 (BIM, GRUPO, SEQ, DESCR) VALUES (1, 1, 1, 'linha')");

    dm->CRIA_PREV_RESPONSAVEL();

    EXPECT_EQ(rows(kPrevTablesInOrder), tables);
    EXPECT_EQ(rows("SELECT ENTE_NOME, ENTE_CNPJ FROM PREV_RESPONSAVEL"),
              (Rows{{"PREFEITURA MUNICIPAL DE VILA NOVA", "12345678000190"}}));
    EXPECT_EQ(rows("SELECT DESCR FROM PREV_ANEXO4"), (Rows{{"linha"}}));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DmPrevTest, ExistingEmptyTableIsSeededAndOnlyMissingTablesAreCreated)
{
    // Index 0 is PREV_RESPONSAVEL and index 2 is PREV_ANEXO5. Both exist before the run, so they
    // come first in creation order.
    exec(TdmPrev::PrevTables()[0].createStatement);
    exec(TdmPrev::PrevTables()[2].createStatement);

    dm->CRIA_PREV_RESPONSAVEL();

    EXPECT_EQ(rows(kPrevTablesInOrder), (Rows{{"PREV_RESPONSAVEL"}, {"PREV_ANEXO5"}, {"PREV_ANEXO4"}, {"PREV_ANEXO2"},
                                              {"PREV_ANEXO_CHAVE"}}));
    // The existing but empty PREV_RESPONSAVEL still gets its entity row.
    EXPECT_EQ(rows("SELECT ENTE_NOME FROM PREV_RESPONSAVEL"), (Rows{{"PREFEITURA MUNICIPAL DE VILA NOVA"}}));
}

// The key table is left out silently only where this user may not create it; any other failure to
// make it is an error of the start.
TEST_F(DmPrevTest, KeyTableThatCannotBeMadeForAnotherReasonIsAnError)
{
    // Another table already holds the constraint name PK_PREV_ANEXO_CHAVE, so creating the key
    // table fails for a reason other than permission.
    exec("CREATE TABLE OUTRA (K INTEGER NOT NULL, CONSTRAINT PK_PREV_ANEXO_CHAVE PRIMARY KEY (K))");
    try {
        dm->CRIA_PREV_RESPONSAVEL();
        ADD_FAILURE() << "no error";
    } catch (const TDBXError& e) {
        EXPECT_NE(std::string(e.what()).find("CREATE TABLE PREV_ANEXO_CHAVE failed"), std::string::npos) << e.what();
    }
    // The four tables made before the failure stay.
    EXPECT_EQ(rows(kPrevTablesInOrder), (Rows{{"PREV_RESPONSAVEL"}, {"PREV_ANEXO4"}, {"PREV_ANEXO5"}, {"PREV_ANEXO2"}}));
}

// Another workstation makes the key table between this start's look and its own creation: the start
// goes on with that table.
TEST_F(DmPrevTest, KeyTableMadeMeanwhileByAnotherStartIsTakenAsMade)
{
    // Before any CREATE TABLE of PREV_ANEXO_CHAVE, this DDL trigger creates that table in an
    // autonomous transaction, which is committed on its own. dm's own creation then finds the
    // table already there. The session variable keeps the trigger's inner CREATE from firing it
    // again.
    exec("CREATE TRIGGER OUTRA_ESTACAO BEFORE CREATE TABLE AS BEGIN "
         "IF (RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME') = 'PREV_ANEXO_CHAVE' AND "
         "RDB$GET_CONTEXT('USER_SESSION', 'OUTRA') IS NULL) THEN BEGIN "
         "RDB$SET_CONTEXT('USER_SESSION', 'OUTRA', '1'); "
         "IN AUTONOMOUS TRANSACTION DO EXECUTE STATEMENT 'CREATE TABLE PREV_ANEXO_CHAVE (TABELA VARCHAR(31) NOT NULL, "
         "BIM INTEGER NOT NULL, GRUPO INTEGER NOT NULL, SEQ INTEGER NOT NULL)'; END END");
    dm->CRIA_PREV_RESPONSAVEL();
    EXPECT_EQ(rows(kPrevTablesInOrder), (Rows{{"PREV_RESPONSAVEL"}, {"PREV_ANEXO4"}, {"PREV_ANEXO5"}, {"PREV_ANEXO2"},
                                              {"PREV_ANEXO_CHAVE"}}));
    EXPECT_TRUE(dialogs.shown().empty());
}

struct SeedCase {
    // Values put into CADCLI before the run.
    std::string cgc, endere, cid;
    // Expected ENTE_CNPJ and ENTE_ENDER.
    std::string cnpj, ender;
};

TEST_F(DmPrevTest, SeedingTakesTheCnpjDigitsAndAddressDashCity)
{
    const std::string rua90(90, 'R');
    // Dots, slashes and dashes are removed, but parentheses and spaces stay: "(12)
    // 345.678/0001-90" becomes "(12) 345678000190". Empty address and city give " - ". Twenty
    // digits are cut to ENTE_CNPJ's 18. A 90-character street plus " - VILA NOVA" makes 102
    // characters, cut to ENTE_ENDER's 100, which ends in " - VILA NO".
    const std::vector<SeedCase> cases = {
        {"12.345.678/0001-90", "RUA DAS FLORES, 10", "VILA NOVA", "12345678000190", "RUA DAS FLORES, 10 - VILA NOVA"},
        {"12345678000190", "", "", "12345678000190", " - "},
        {"(12) 345.678/0001-90", "AV. CENTRAL", "SÃO JOÃO", "(12) 345678000190", "AV. CENTRAL - SÃO JOÃO"},
        {"1234567890.1234567890", "A", "B", "123456789012345678", "A - B"},  // fields keep their size
        {"12.345.678/0001-90", rua90, "VILA NOVA", "12345678000190", rua90 + " - VILA NO"},
    };
    // The table exists beforehand, so each case empties it and the run seeds it again.
    exec(TdmPrev::PrevTables()[0].createStatement);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cgc + " / " + c.endere);
        exec("DELETE FROM PREV_RESPONSAVEL");
        exec("UPDATE CADCLI SET CGC = ?, ENDERE = ?, CID = ?", {c.cgc, c.endere, c.cid});
        dm->CRIA_PREV_RESPONSAVEL();
        EXPECT_EQ(rows("SELECT ENTE_CNPJ, ENTE_ENDER FROM PREV_RESPONSAVEL"), (Rows{{c.cnpj, c.ender}}));
    }
}

TEST_F(DmPrevTest, RefusedSeedingRowIsReportedAndTriedAgainAtTheNextStart)
{
    // The CHECK rejects 'SP', the state of the fixture's entity, so the seeded row is refused on
    // insert.
    exec("CREATE TABLE PREV_RESPONSAVEL (ENTE_NOME VARCHAR(80),  ENTE_UF VARCHAR(2) CHECK (ENTE_UF <> 'SP'),  "
         "ENTE_CNPJ VARCHAR(18),  ENTE_ENDER VARCHAR(100),  ENTE_CEP VARCHAR(9),  ENTE_LEGAL VARCHAR(80),  "
         "ENTE_CPF VARCHAR(14),  ENTE_CARGO VARCHAR(40),  ENTE_DDD VARCHAR(3),  ENTE_FONE VARCHAR(10),  "
         "ENTE_EMAIL VARCHAR(60), UNIDADE_NOME VARCHAR(80),  UNIDADE_UF VARCHAR(2),  UNIDADE_CNPJ VARCHAR(18),  "
         "UNIDADE_ENDER VARCHAR(100),  UNIDADE_CEP VARCHAR(9), UNIDADE_LEGAL VARCHAR(80), UNIDADE_CPF VARCHAR(14),  "
         "UNIDADE_CARGO VARCHAR(40),  UNIDADE_DDD VARCHAR(3),  UNIDADE_FONE VARCHAR(10),  UNIDADE_EMAIL VARCHAR(60))");

    // Two starts in a row: each one reports the refusal, and with the table still empty the next
    // start tries to seed it again.
    for (int start = 1; start <= 2; ++start) {
        dialogs.answer(ui::Button::Ok);
        dm->CRIA_PREV_RESPONSAVEL();

        ASSERT_EQ(dialogs.shown().size(), static_cast<size_t>(start));
        const auto& shown = dialogs.shown().back();
        // The reconcile message is the driver's text between this prefix and suffix, with no
        // caption and no icon.
        const std::string prefix = "Atenção: O seguinte erro ocorreu: \r\r";
        const std::string suffix = "\r\rOperação Cancelada !!!";
        EXPECT_EQ(shown.text.rfind(prefix, 0), 0u) << shown.text;
        EXPECT_NE(shown.text.find("CHECK constraint"), std::string::npos) << shown.text;
        EXPECT_EQ(shown.text.substr(shown.text.size() - suffix.size()), suffix);
        EXPECT_EQ(shown.caption, "");
        EXPECT_EQ(shown.icon, ui::Icon::None);

        EXPECT_TRUE(rows("SELECT * FROM PREV_RESPONSAVEL").empty());
        EXPECT_TRUE(dm->CDSGERAL.active());
        EXPECT_TRUE(dm->CDSGERAL.isEmpty());
        // the later tables are created all the same
        EXPECT_EQ(rows(kPrevTablesInOrder).size(), 5u);
    }
}

TEST_F(DmPrevTest, ReconcileHandlerShowsThePlainMessageAndSkipsTheRow)
{
    dialogs.answer(ui::Button::Ok);
    // Starts at raAbort, so the test sees the handler change it to raSkip.
    TdmPrev::TReconcileAction action = TdmPrev::TReconcileAction::raAbort;
    dm->CDSGERALReconcileError(EDatabaseError("Key violation"), action);

    EXPECT_EQ(action, TdmPrev::TReconcileAction::raSkip);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Atenção: O seguinte erro ocorreu: \r\rKey violation\r\rOperação Cancelada !!!");
    EXPECT_EQ(dialogs.shown()[0].caption, "");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::None);
    EXPECT_EQ(dialogs.shown()[0].buttons, std::vector<ui::Button>{ui::Button::Ok});
}

TEST_F(DmPrevTest, PrevResponsavelWithoutAnEditedColumnNamesTheField)
{
    exec("CREATE TABLE PREV_RESPONSAVEL (ENTE_NOME VARCHAR(80), ENTE_UF VARCHAR(2))");
    try {
        dm->CRIA_PREV_RESPONSAVEL();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // The error names the dataset, CDSGERAL, and the first edited column the table lacks.
        EXPECT_EQ(e.message(), "CDSGERAL: Field 'ENTE_CNPJ' not found");
    }
    EXPECT_EQ(rows(kPrevTablesInOrder), (Rows{{"PREV_RESPONSAVEL"}}));  // the later tables are not examined
}

// ---- Query operations ----

struct FinalizacaoCase {
    std::string name;
    std::vector<std::string> inserts;  // rows of CONDIA_TCE
    // Whether VERIFICA_FINALIZACAO should return true.
    bool expected;
    // The month expected in the out-parameter. -1 is its starting value, so it shows the parameter
    // was left unchanged.
    int mes;
};

TEST_F(DmPrevTest, VerificaFinalizacaoReadsTheMonthOfTheClosingEntries)
{
    // Closing entries are the IE 33 rows, and the month is taken from their DATAE: the IE 10 row
    // in January is ignored and June gives 6. With no IE 33 row, or one without a date, the result
    // is false and a warning is shown.
    const std::vector<FinalizacaoCase> cases = {
        {"closed in December", {"(1, 33, '31.12.2019')", "(2, 33, '31.12.2019')"}, true, 12},
        {"closed in June", {"(1, 10, '31.01.2019')", "(2, 33, '30.06.2019')"}, true, 6},
        {"no closing entries", {"(1, 10, '31.01.2019')"}, false, -1},
        {"closing entry without a date", {"(1, 33, NULL)"}, false, -1},
        {"empty diary", {}, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM CONDIA_TCE");
        for (const auto& values : c.inserts) exec("INSERT INTO CONDIA_TCE (SEQUENCIA, IE, DATAE) VALUES " + values);
        const size_t before = dialogs.shown().size();
        if (!c.expected) dialogs.answer(ui::Button::Ok);

        int mes = -1;
        EXPECT_EQ(dm->VERIFICA_FINALIZACAO(mes), c.expected);

        EXPECT_EQ(mes, c.mes);
        EXPECT_TRUE(dm->qratualiza.active());  // left open
        ASSERT_EQ(dialogs.shown().size(), before + (c.expected ? 0 : 1));
        if (!c.expected) {
            const auto& shown = dialogs.shown().back();
            EXPECT_EQ(shown.text, "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!");
            EXPECT_EQ(shown.caption, "Atenção");
            EXPECT_EQ(shown.icon, ui::Icon::Warning);
        }
    }
}

struct FiltroCase {
    std::vector<std::string> companies;  // rows of TABEMPRESA: (EMPRESA, TIPO)
    // The table alias passed in, and the filter expected for it.
    std::string alias, expected;
};

TEST_F(DmPrevTest, RetornaFiltroRestrictsToThePensionFundCompany)
{
    // A company of type 8 gives " AND (<alias>.EMPRESA=<its code>)", with a leading space, so it
    // can be appended to a WHERE clause. Without a type 8 company, including a NULL type or an
    // empty table, the filter is empty.
    const std::vector<FiltroCase> cases = {
        {{"(1, 1)", "(7, 8)"}, "R", " AND (R.EMPRESA=7)"},
        {{"(7, 8)"}, "DESDIS", " AND (DESDIS.EMPRESA=7)"},
        {{"(1, 1)", "(2, NULL)"}, "R", ""},
        {{}, "R", ""},
    };
    for (const auto& c : cases) {
        exec("DELETE FROM TABEMPRESA");
        for (const auto& values : c.companies) exec("INSERT INTO TABEMPRESA (EMPRESA, TIPO) VALUES " + values);
        EXPECT_EQ(dm->RETORNA_FILTRO(c.alias), c.expected) << c.expected;
        // The scratch query is closed after each call.
        EXPECT_FALSE(dm->qratualiza.active());
    }
}

TEST_F(DmPrevTest, DevolveNomeFindsTheAccountByItsCodeAsGiven)
{
    exec("INSERT INTO CONPLA_TCE VALUES ('111110100', 'CAIXA')");
    exec("INSERT INTO CONPLA_TCE VALUES ('1''2', 'CONTA COM APOSTROFO')");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"111110100", "CAIXA"},
        {"999", ""},
        {"1'2", "CONTA COM APOSTROFO"},
        {"1'", ""},                 // a quote no longer breaks the statement
        {"x' OR '1'='1", ""},       // nor changes it
        {"", ""},
    };
    for (const auto& [code, title] : cases) {
        // The code is matched exactly as given. A code that is not found, or an empty one, gives
        // an empty title.
        EXPECT_EQ(dm->DEVOLVE_NOME(code), title) << code;
        EXPECT_FALSE(dm->QRAUX.active());
    }
}

TEST_F(DmPrevTest, RetornaMexerIsTheExerciseYearOrEmpty)
{
    // The MEXER column of the entity in CADCLI, or an empty string when CADCLI has no row.
    EXPECT_EQ(dm->RETORNA_MEXER(), "2019");
    EXPECT_FALSE(dm->qratualiza.active());
    exec("DELETE FROM CADCLI");
    EXPECT_EQ(dm->RETORNA_MEXER(), "");
}

TEST_F(DmPrevTest, ScratchQueryOperationsCloseItAlsoOnError)
{
    exec("DROP TABLE TABEMPRESA");
    // After a failing query the scratch component is closed before the TDBXError reaches the
    // caller.
    EXPECT_THROW(dm->RETORNA_FILTRO("R"), TDBXError);
    EXPECT_FALSE(dm->qratualiza.active());
    exec("DROP TABLE CONPLA_TCE");
    EXPECT_THROW(dm->DEVOLVE_NOME("1"), TDBXError);
    EXPECT_FALSE(dm->QRAUX.active());
}

// ---- Report header sources ----

TEST_F(DmPrevTest, EntityHeaderDoesNotNeedATabempresaRow)
{
    const EntityHeader h = dm->ppCliente();
    EXPECT_FALSE(h.Empty);
    EXPECT_EQ(h.CLNT1, "PREFEITURA MUNICIPAL DE VILA NOVA");
    EXPECT_EQ(h.ENDERE, "RUA DAS FLORES, 10");
    EXPECT_EQ(h.CGC, "12.345.678/0001-90");
    EXPECT_EQ(h.CID, "VILA NOVA");
    EXPECT_EQ(h.MEXER, "2019");
    // END_CGC is ENDERE + "     -     CNPJ:" + CGC. ANO is "Orçamento Programa     -     Exercício
    // de  " + MEXER, with two spaces before the year.
    EXPECT_EQ(h.END_CGC, "RUA DAS FLORES, 10     -     CNPJ:12.345.678/0001-90");
    EXPECT_EQ(h.ANO, "Orçamento Programa     -     Exercício de  2019");
    // With no TABEMPRESA row the header is still read, and TIPO is NULL.
    EXPECT_TRUE(h.TIPO.isNull());

    exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)");
    exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (7, 'INSTITUTO', 8)");
    const EntityHeader withCompany = dm->ppCliente();
    EXPECT_EQ(withCompany.CLNT1, "PREFEITURA MUNICIPAL DE VILA NOVA");
    // TIPO is the type of the company whose code matches CADCLI.EMPRESA (1), not of the type 8
    // company.
    EXPECT_EQ(withCompany.TIPO.asInteger(), 1);
}

TEST_F(DmPrevTest, EntityHeaderNeedsEveryBoundColumn)
{
    exec("DROP TABLE CADCLI");
    exec(createCadcli("SAGRES2014"));
    try {
        dm->ppCliente();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // The error names the cdscliente dataset and the absent column, and the header query is
        // closed afterwards.
        EXPECT_EQ(e.message(), "cdscliente: Field 'SAGRES2014' not found");
    }
    EXPECT_FALSE(dm->SQLqrcliente.active());
}

TEST_F(DmPrevTest, EntityHeaderOfAnEmptyCadcliIsBlank)
{
    exec("DELETE FROM CADCLI");
    const EntityHeader h = dm->ppCliente();
    // With no CADCLI row the header is marked Empty and its texts are blank.
    EXPECT_TRUE(h.Empty);
    EXPECT_EQ(h.CLNT1, "");
}

struct LogoCase {
    std::optional<std::string> mostra;  // none: LOGO has no row
    // Expected value of ReportLogo::Visible().
    bool visible;
};

TEST_F(DmPrevTest, LogoIsShownWhenMostraIsExactlyS)
{
    // Arbitrary bytes, which must come back unchanged in LOGO.
    const Bytes image = {0x42, 0x4d, 0x00, 0xff, 0x10};
    // Only an exact upper-case "S" shows the logo. Empty is true only when LOGO has no row.
    const std::vector<LogoCase> cases = {{"S", true}, {"N", false}, {"s", false}, {"", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mostra ? "'" + *c.mostra + "'" : "no row");
        exec("DELETE FROM LOGO");
        if (c.mostra) exec("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, ?)", {image, *c.mostra});
        const ReportLogo logo = dm->ppLogo();
        EXPECT_EQ(logo.Empty, !c.mostra);
        EXPECT_EQ(logo.Visible(), c.visible);
        if (c.mostra) {
            EXPECT_EQ(logo.LOGO, image);
        }
    }
}

// ---- Connection of the components ----

TEST_F(DmPrevTest, SetConexaoBindsOnlyUnboundQueriesAndCloseConexaoClosesAll)
{
    db::Connection other("outra");
    // SetConexao binds only the queries that have no connection. QRAUX keeps the fixture's
    // connection.
    dm->qratualiza.connection = nullptr;
    dm->SetConexao(other);
    EXPECT_EQ(dm->qratualiza.connection, &other);
    EXPECT_EQ(dm->QRAUX.connection, &conexao);
    // Bound back to the fixture's database so the calls below run on it.
    dm->qratualiza.connection = &conexao;

    int mes = 0;
    exec("INSERT INTO CONDIA_TCE (SEQUENCIA, IE, DATAE) VALUES (1, 33, '31.12.2019')");
    dm->VERIFICA_FINALIZACAO(mes);
    dm->CRIA_PREV_RESPONSAVEL();
    ASSERT_TRUE(dm->qratualiza.active());
    ASSERT_TRUE(dm->CDSGERAL.active());
    // CloseConexao closes both the query and the dataset left open by the earlier calls.
    dm->CloseConexao();
    EXPECT_FALSE(dm->qratualiza.active());
    EXPECT_FALSE(dm->CDSGERAL.active());
}

// ---- On the suite's database, as the program's user ----

TEST(DmPrevOnTheSuiteDatabase, StartsAsTheProgramUser)
{
    testdb::TempDir dir;
    const std::string path = dir.file("QORV2018.FDB");
    // The suite's full accounting database, opened with the program's user rather than the owner.
    testdb::createAccountingDatabase(path);
    db::Connection conexao("Conexao");
    conexao.params = testdb::programParams(path);
    ui::ScriptedDialogs dialogs;
    TdmPrev dm(conexao);

    // Its VERSAO is recent enough and CRIA_PREV_RESPONSAVEL runs without a dialog. The seeded
    // values and the type 8 company 7 come from its sample data.
    EXPECT_TRUE(dm.TABDEF_OK(true));
    dm.CRIA_PREV_RESPONSAVEL();
    EXPECT_EQ(dm.CDSGERAL.fieldByName("ENTE_ENDER").asString(), "Praça da Matriz, 100 - Centro - São José do Exemplo");
    EXPECT_EQ(dm.CDSGERAL.fieldByName("ENTE_CNPJ").asString(), "12345678000190");
    EXPECT_EQ(dm.RETORNA_FILTRO("R"), " AND (R.EMPRESA=7)");
    EXPECT_EQ(dm.RETORNA_MEXER(), "2018");

    const EntityHeader h = dm.ppCliente();
    EXPECT_EQ(h.CLNT1, "PREFEITURA MUNICIPAL DE EXEMPLO");
    EXPECT_EQ(h.TIPO.asInteger(), 1);
    EXPECT_FALSE(dm.ppLogo().Visible());
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
