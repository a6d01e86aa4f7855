/*
 * Checks the database layer against a fresh database file created for each fixture test in a
 * temporary directory. Tests cover text conversion between UTF-8 and the server's WIN1252, the
 * shape and codes of server errors, fixed-point reads of numeric sums, parameter binding by name
 * and position, typed reads and nulls, and scripts with changed terminators. Some tests need no
 * connection: parameter translation, UTF-8 validation and client library lookup. One test attaches
 * to a separate server named by environment variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Query.h"
#include "support/TestDb.h"

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the database before connecting to it, with the same owner parameters for both
        // steps.
        path = dir.file("T.FDB");
        db::Connection::createDatabase(testdb::ownerParams(path));
        conn.params = testdb::ownerParams(path);
        conn.connect();
    }
    testdb::TempDir dir;
    std::string path;
    db::Connection conn{"Conexao"};
};

TEST_F(DbTest, AccentedTextRoundTripsThroughWin1252)
{
    conn.execute("CREATE TABLE T (A VARCHAR(20), B CHAR(10), C BLOB SUB_TYPE TEXT)");
    conn.execute("INSERT INTO T VALUES ('Previdência', 'Exercício', 'Orçamento – “aspas”')");
    db::Query q(&conn);
    q.setSql("SELECT A, B, C, OCTET_LENGTH(A) AS N FROM T");
    q.open();
    // Field lookup ignores case.
    EXPECT_EQ(q.fieldByName("a").asString(), "Previdência");
    // "Exercício" has 9 characters, so CHAR(10) returns it with one trailing space.
    EXPECT_EQ(q.fieldByName("B").asString(), "Exercício ");  // CHAR keeps its padding
    EXPECT_EQ(q.fieldByName("c").asString(), "Orçamento – “aspas”");
    // "Previdência" has 11 characters and takes 11 bytes, so the accented letter reached the
    // server as one WIN1252 byte.
    EXPECT_EQ(q.fieldByName("N").asInteger(), 11);  // one byte a character on the server
}

TEST_F(DbTest, CharacterOutsideWin1252IsAClearError)
{
    conn.execute("CREATE TABLE T (A VARCHAR(20))");
    try {
        conn.execute("INSERT INTO T VALUES (?)", {Value("Ωmega")});
        FAIL() << "no error";
    } catch (const TDBXError& e) {
        // The error must name both the character that could not be converted and the character
        // set.
        EXPECT_NE(std::string(e.what()).find("Ω"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("WIN1252"), std::string::npos) << e.what();
    }
    // The failed insert left no row.
    EXPECT_TRUE(conn.select("SELECT * FROM T").rows.empty());
}

TEST_F(DbTest, UnknownTableCarriesItsCodesAndShapedMessage)
{
    try {
        conn.select("SELECT * FROM PREV_ANEXO4");
        FAIL() << "no error";
    } catch (const TDBXError& e) {
        EXPECT_TRUE(e.hasCode(335544580)) << e.what();
        // Message lines are joined with newlines. Column 15 is where PREV_ANEXO4 starts after the
        // 14 characters of "SELECT * FROM ".
        EXPECT_EQ(std::string(e.what()), "Table unknown\nPREV_ANEXO4\nAt line 1, column 15");
    }
}

TEST_F(DbTest, UnknownColumnNamesTheColumn)
{
    conn.execute("CREATE TABLE T (A INTEGER)");
    try {
        conn.select("SELECT NOPE FROM T");
        FAIL() << "no error";
    } catch (const TDBXError& e) {
        // rfind with position 0 tests that the message starts with these lines.
        EXPECT_EQ(std::string(e.what()).rfind("Column unknown\nNOPE\n", 0), 0u) << e.what();
    }
}

TEST(DbConnect, MissingFileGivesItsStatusCode)
{
    testdb::TempDir dir;
    db::Connection c;
    c.params = testdb::ownerParams(dir.file("NONE.FDB"));
    try {
        c.connect();
        FAIL() << "connected";
    } catch (const TDBXError& e) {
        // errorCode() gives the failure's status code, and the connection stays closed afterwards.
        EXPECT_EQ(e.errorCode(), 335544344) << e.what();
    }
    EXPECT_FALSE(c.connected());
}

TEST_F(DbTest, SumsOfNumericColumnsReadAsFixedPoint)
{
    conn.execute("CREATE TABLE V (A NUMERIC(15,2), B NUMERIC(18,4))");
    // 0.1 + 0.2 and the like are where binary rounding shows.
    for (int i = 0; i < 10; ++i) conn.execute("INSERT INTO V VALUES (0.10, 1234567.0001)");
    conn.execute("INSERT INTO V VALUES (0.20, -0.0003)");
    db::Query q(&conn);
    q.setSql("SELECT SUM(A) AS SA, SUM(B) AS SB FROM V");
    q.open();
    // 10 × 0.10 + 0.20 = 1.20 exactly. For B, 10 × 1234567.0001 − 0.0003 = 12345670.0007, which a
    // double sum would not keep.
    EXPECT_EQ(q.fieldByName("SA").asCurrency(), Currency::parse("1.20"));
    EXPECT_EQ(q.fieldByName("SB").asCurrency(), Currency::parse("12345670.0007"));
    // As text, B keeps the four decimals of its column's scale.
    EXPECT_EQ(q.fieldByName("SB").asString(), "12345670.0007");
}

TEST_F(DbTest, QuotesBindSafelyAsParameters)
{
    conn.execute("CREATE TABLE C (BALCO VARCHAR(20), TITCO VARCHAR(40))");
    conn.execute("INSERT INTO C VALUES ('111', 'Caixa')");
    db::Query q(&conn);
    q.setSql("SELECT TITCO FROM C WHERE BALCO = :X");
    // Parameter names ignore case. A value with quotes is bound as data, so it matches no row.
    q.setParam("x", Value("111' OR '1'='1"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    q.close();
    q.setParam("X", Value("111"));
    q.open();
    EXPECT_EQ(q.fieldByName("TITCO").asString(), "Caixa");

    conn.execute("INSERT INTO C VALUES (?, ?)", {Value("D'Ávila"), Value("O'Neil")});
    q.setSql("SELECT BALCO FROM C WHERE TITCO = ?");
    // After setSql with a '?' marker, the parameter is set by its zero-based index.
    q.setParam(size_t{0}, Value("O'Neil"));
    q.open();
    EXPECT_EQ(q.fieldByName("BALCO").asString(), "D'Ávila");
}

TEST_F(DbTest, TypedReadsAndNulls)
{
    conn.execute("CREATE TABLE R (I INTEGER, D DOUBLE PRECISION, DT DATE, TS TIMESTAMP, B BLOB, N VARCHAR(5))");
    Bytes bytes = {0, 1, 2, 255, 'x'};
    conn.execute("INSERT INTO R VALUES (?, ?, ?, ?, ?, NULL)",
                 {Value(42), Value(2.5), Value(Date{2012, 2, 29}), Value(Timestamp{{2012, 12, 31}, 23, 59, 58, 0}),
                  Value(bytes)});
    db::Query q(&conn, "qr");
    q.setSql("SELECT * FROM R");
    q.open();
    EXPECT_EQ(q.fieldByName("I").asInteger(), 42);
    EXPECT_DOUBLE_EQ(q.fieldByName("D").asDouble(), 2.5);
    EXPECT_EQ(q.fieldByName("DT").asDate(), (Date{2012, 2, 29}));
    // Dates read as text in dd.mm.yyyy form; a TIMESTAMP read as a date keeps only its day.
    EXPECT_EQ(q.fieldByName("DT").asString(), "29.02.2012");
    EXPECT_EQ(q.fieldByName("TS").asDate(), (Date{2012, 12, 31}));
    EXPECT_EQ(q.fieldByName("B").asBytes(), bytes);
    EXPECT_TRUE(q.fieldByName("N").isNull());
    // A NULL field reports isNull and reads as an empty string.
    EXPECT_EQ(q.fieldByName("N").asString(), "");
    EXPECT_THROW(q.fieldByName("MISSING"), EDatabaseError);
    try {
        q.fieldByName("MISSING");
    } catch (const EDatabaseError& e) {
        // The error message is prefixed with the query's name given at construction.
        EXPECT_STREQ(e.what(), "qr: Field 'MISSING' not found");
    }
}

TEST_F(DbTest, QueryReopensWithNewTextAndEmptyResultKeepsColumns)
{
    conn.execute("CREATE TABLE T (A INTEGER, B VARCHAR(3))");
    db::Query q(&conn);
    q.setSql("SELECT A, B FROM T");
    q.open();
    EXPECT_TRUE(q.eof());
    // An empty result still carries its column list, in select order.
    ASSERT_EQ(q.packet().fields.size(), 2u);
    EXPECT_EQ(q.packet().fields[1].name, "B");
    q.setSql("SELECT COUNT(*) AS N FROM T");
    q.open();
    EXPECT_EQ(q.fieldByName("n").asInteger(), 0);
}

TEST_F(DbTest, ScriptsWithSetTermCreateProcedures)
{
    // Statements end at ';' except inside comments and literals. SET TERM switches the terminator
    // to '^' for the procedure body and back. The last insert stores a literal ';'.
    db::runScript(conn, R"(
-- a table and a procedure
CREATE TABLE X (A INTEGER, S VARCHAR(5));
INSERT INTO X (A) VALUES (1); /* a comment ; with terminator */
INSERT INTO X (A) VALUES (2);
SET TERM ^ ;
CREATE PROCEDURE DOBRO (V INTEGER) RETURNS (R INTEGER) AS
BEGIN
  R = V * 2; -- inside; the body
  SUSPEND;
END^
SET TERM ; ^
COMMIT;
INSERT INTO X VALUES (3, ';');
)");
    auto rows = conn.select("SELECT R FROM DOBRO(21)").rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asInteger(), 42);
    EXPECT_EQ(conn.select("SELECT COUNT(*) FROM X").rows[0][0].asInteger(), 3);
    EXPECT_EQ(conn.select("SELECT S FROM X WHERE A = 3").rows[0][0].asString(), ";");
}

TEST(DbParams, NamedParametersOutsideQuotes)
{
    std::vector<std::string> names;
    // Each :NAME outside quotes and comments becomes '?'. Names are collected upper-cased in
    // order, once per occurrence, so :BIM and :bim give two entries.
    EXPECT_EQ(db::translateParams("SELECT ':X', a FROM t WHERE BIM=:BIM and c=:bim -- :no\n", &names),
              "SELECT ':X', a FROM t WHERE BIM=? and c=? -- :no\n");
    EXPECT_EQ(names, (std::vector<std::string>{"BIM", "BIM"}));

    names.clear();
    // A doubled quote inside a literal does not end it, so ':s' and ':X' stay text.
    EXPECT_EQ(db::translateParams("SELECT 'it'':s :X' /* :no */ FROM t WHERE a=:A", &names),
              "SELECT 'it'':s :X' /* :no */ FROM t WHERE a=?");
    EXPECT_EQ(names, (std::vector<std::string>{"A"}));
}

TEST(TextUtf8, OnlyWellFormedSequencesAreUtf8)
{
    const std::pair<std::string, bool> cases[] = {
        {"Previdência – “ok”", true}, {"", true},        {"\xF0\x9F\x98\x80", true},
        {"Previd\xEAncia", false},     {"\xC3", false},  {"\xC0\xAF", false},  // WIN1252 byte, cut, overlong
        {"\xED\xA0\x80", false},     {"\xF4\x90\x80\x80", false},           // surrogate, beyond Unicode
    };
    // Each string is checked as bytes against the expected answer.
    for (const auto& [s, valid] : cases) EXPECT_EQ(text::validUtf8(s), valid) << s;
}

TEST(DbClientLibrary, WindowsNamesMapToTheInstalledLibrary)
{
    std::string resolved;
    // A Windows library name, in any letter case, resolves to the installed shared library. The
    // name out-parameter is optional.
    EXPECT_TRUE(db::clientLibraryLoads("fbclient.DLL", &resolved));
    EXPECT_EQ(resolved, "libfbclient.so.2");
    EXPECT_TRUE(db::clientLibraryLoads("fbclient.dll"));
    EXPECT_FALSE(db::clientLibraryLoads("nosuchclient.dll"));
}

// Against the test server that scripts/test starts (scripts/fbserver).
TEST(DbServer, AttachQueryAndRefusedPassword)
{
    const std::string missing = testdb::serverMissing();
    // serverMissing() returns an empty string when the test server can be used, and otherwise the
    // reason. The assert stops before the environment variables are read.
    ASSERT_TRUE(missing.empty()) << missing;
    const char* host = std::getenv("PREV_FB_SERVER");
    testdb::TempDir dir;
    // A server connection string is host, a colon, and the database path on that host.
    std::string remote = std::string(host) + ":" + dir.file("S.FDB");
    db::ConnectionParams p = testdb::ownerParams(remote);
    p.password = std::getenv("PREV_FB_SYSDBA_PASSWORD");
    db::Connection::createDatabase(p);
    db::Connection c;
    c.params = p;
    c.connect();
    EXPECT_EQ(c.select("SELECT 'Exercício' FROM RDB$DATABASE").rows.at(0).at(0).asString(), "Exercício");
    c.disconnect();

    db::Connection bad;
    bad.params = p;
    bad.params.password = "wrong-password";
    try {
        bad.connect();
        FAIL() << "connected with a wrong password";
    } catch (const TDBXError& e) {
        // A refused login must carry its status code among the error's codes.
        EXPECT_TRUE(e.hasCode(335544472)) << e.what();
    }
    // Dropped only when no assert above stopped the test.
    db::Connection::dropDatabase(p);
}

}  // namespace
