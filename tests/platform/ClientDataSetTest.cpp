/*
 * Tests the client data set's in-memory editing and how a provider writes those edits back to a
 * table that has no key. It also covers data sets built only in memory and the parsing of a
 * SELECT's table name. The fixture makes a fresh database for each test, connects, creates LINHAS
 * and links the data set to a provider over that connection. Its helpers insert rows, read back
 * what the table holds and what the data set shows, reopen the data set for one bimester and post
 * one DESCR edit. Most tests edit, append or delete, call ApplyUpdates with an error limit, then
 * compare the change count, the reconcile callback's arguments and the stored rows.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

namespace {

// A table of annex-like lines without a key, as the statements keep them.
class ClientDataSetTest : public ::testing::Test {
protected:
    // The table is created before any test opens the data set, and the provider is set before
    // ApplyUpdates, which writes through it.
    void SetUp() override
    {
        testdb::createDatabase(dir.file("T.FDB"), {});
        conn.params = testdb::ownerParams(dir.file("T.FDB"));
        conn.connect();
        // The table has no primary key, so rows must be found by their column values. DESCR is NOT
        // NULL so that a test can make the table refuse a row just by leaving it empty.
        conn.execute("CREATE TABLE LINHAS (BIM INTEGER, GRUPO INTEGER, SEQ INTEGER, DESCR VARCHAR(10) NOT NULL, "
                     "VALOR DOUBLE PRECISION)");
        cds.provider = &provider;
    }

    void insert(int bim, int grupo, int seq, const std::string& descr, Value valor)
    {
        conn.execute("INSERT INTO LINHAS VALUES (?, ?, ?, ?, ?)", {bim, grupo, seq, descr, valor});
    }

    // The table's rows as "BIM GRUPO SEQ DESCR VALOR", in key order.
    std::vector<std::string> stored()
    {
        std::vector<std::string> out;
        // Sorting also by DESCR gives equal-key rows a fixed order, so tests can compare whole
        // vectors.
        DataPacket p = conn.select("SELECT * FROM LINHAS ORDER BY BIM, GRUPO, SEQ, DESCR");
        for (const auto& r : p.rows) {
            std::string line;
            // The first value gets no leading space and a null prints as "null". Numbers print in
            // their shortest form, so 1.0 prints as "1" and 1.5 as "1.5".
            for (const auto& v : r) line.append(line.empty() ? "" : " ").append(v.isNull() ? "null" : v.asString());
            out.push_back(line);
        }
        return out;
    }

    // The data set's rows as "SEQ DESCR", in its order.
    std::vector<std::string> shown()
    {
        std::vector<std::string> out;
        for (int r = 0; r < cds.recordCount(); ++r)
            out.push_back(cds.valueAt(r, "SEQ").asString() + " " + cds.valueAt(r, "DESCR").asString());
        return out;
    }

    void openBimester(int bim)
    {
        // Closing first lets this run on an open data set, as the looped tests do, so the new
        // parameter is used on reopen.
        cds.close();
        cds.commandText = "SELECT * FROM LINHAS WHERE BIM=:BIM";
        cds.setParam("BIM", bim);
        cds.open();
    }

    // The cursor stays on the edited row, so later calls act on that row.
    void editDescr(const std::string& descr)
    {
        cds.edit();
        cds.fieldByName("DESCR").setAsString(descr);
        cds.post();
    }

    // Members are built in declaration order and destroyed in reverse. The directory outlives the
    // connection, the provider holds a pointer to the connection and the data set holds a pointer
    // to the provider, so this order must be kept.
    testdb::TempDir dir;
    db::Connection conn{"Conexao"};
    db::Provider provider{&conn, "DataSetProvider1"};
    db::ClientDataSet cds{"CDSMES"};
};

using Strings = std::vector<std::string>;

// Three pending changes are applied in one call: a modify of SEQ 10, a delete of SEQ 20 and an
// insert. The bimester-2 row is never read, so it is left alone.
TEST_F(ClientDataSetTest, AppliesAppendsEditsAndDeletesOfTheChosenBimester)
{
    insert(1, 1, 10, "A", 1.5);
    insert(1, 1, 20, "B", 2.0);
    insert(2, 1, 10, "A", 1.5);
    openBimester(1);
    ASSERT_EQ(cds.recordCount(), 2);

    ASSERT_TRUE(cds.locate("SEQ", {10}));
    editDescr("A2");
    cds.next();
    cds.deleteRecord();
    cds.append();
    cds.fieldByName("BIM").setAsInteger(1);
    cds.fieldByName("GRUPO").setAsInteger(2);
    cds.fieldByName("SEQ").setAsInteger(10);
    cds.fieldByName("DESCR").setAsString("Novo");
    cds.post();
    // One modify, one delete and one insert make three.
    EXPECT_EQ(cds.ChangeCount(), 3);

    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);
    // The appended row never set VALOR, so it is stored as null.
    EXPECT_EQ(stored(), (Strings{"1 1 10 A2 1.5", "1 2 10 Novo null", "2 1 10 A 1.5"}));
    EXPECT_EQ(shown(), (Strings{"10 A2", "10 Novo"}));

    // What was written is the new original: a second round finds it.
    cds.first();
    editDescr("A3");
    // Rows are found by every column read (see the next tests), so a return of 0 means the row was
    // matched by its posted values, A2, not by A.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(stored()[0], "1 1 10 A3 1.5");
}

// Without a key, each row in memory stands for one row of the table: of two equal rows, changing
// or deleting one changes exactly one.
TEST_F(ClientDataSetTest, EqualRowsOfATableWithoutKeyChangeOneByOne)
{
    insert(1, 1, 10, "X", 1.0);
    // The two rows are identical, so no WHERE clause can tell them apart.
    insert(1, 1, 10, "X", 1.0);
    openBimester(1);
    editDescr("Y");
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    // Only one of the two X rows became Y, and sorting by DESCR puts the X row first.
    EXPECT_EQ(stored(), (Strings{"1 1 10 X 1", "1 1 10 Y 1"}));

    // The last row in memory is the one still holding X, so deleting it must remove only an X row.
    cds.last();
    cds.deleteRecord();
    ASSERT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(stored(), (Strings{"1 1 10 Y 1"}));
}

TEST_F(ClientDataSetTest, RowChangedBehindItsBackIsFoundByKeyColumnsOnly)
{
    insert(1, 1, 10, "A", 1.0);
    openBimester(1);
    // This changes VALOR behind the data set's back, so the value it read (1) no longer matches.
    conn.execute("UPDATE LINHAS SET VALOR = 9");
    editDescr("B");

    std::vector<std::string> messages;
    cds.OnReconcileError = [&](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind kind,
                               db::ReconcileAction&) {
        EXPECT_EQ(kind, db::UpdateKind::Modify);
        messages.push_back(e.what());
    };
    // With -1 there is no error limit. The return value is the number of refused rows, here the
    // one modify.
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(messages, (Strings{"Record not found or changed by another user"}));
    EXPECT_EQ(cds.ChangeCount(), 1);
    EXPECT_EQ(stored(), (Strings{"1 1 10 A 9"}));

    // With key columns named and WhereKeyOnly, the row is found by BIM, GRUPO and SEQ alone, so
    // the changed VALOR no longer blocks it.
    provider.keyFields = {"BIM", "GRUPO", "SEQ"};
    provider.updateMode = db::UpdateMode::WhereKeyOnly;
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    // VALOR stays 9, not the 1 that was read, so only the column that was edited gets written.
    EXPECT_EQ(stored(), (Strings{"1 1 10 B 9"}));
}

// A refused row reaches the reconcile callback with the server's message and codes, stays
// pending, and is written once corrected.
TEST_F(ClientDataSetTest, RefusedRowIsReconciledAndStaysPendingUntilCorrected)
{
    insert(1, 1, 10, "A", 1.0);
    openBimester(1);
    editDescr("A2");
    cds.append();
    cds.fieldByName("BIM").setAsInteger(1);
    cds.fieldByName("SEQ").setAsInteger(20);
    cds.post();  // DESCR is null: the table refuses it

    std::vector<std::string> messages;
    std::vector<std::int64_t> codes;
    db::UpdateKind kind{};
    std::string seqOnCursor;
    cds.OnReconcileError = [&](db::ClientDataSet& ds, const db::EReconcileError& e, db::UpdateKind k,
                               db::ReconcileAction& action) {
        // Skip is the action the callback receives before it changes anything.
        EXPECT_EQ(action, db::ReconcileAction::Skip);
        messages.push_back(e.what());
        codes = e.statusCodes();
        kind = k;
        // During the callback the cursor is on the refused row, so SEQ reads 20.
        seqOnCursor = ds.fieldByName("SEQ").asString();
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(messages, (Strings{"validation error for column \"LINHAS\".\"DESCR\", value \"*** null ***\""}));
    EXPECT_NE(std::find(codes.begin(), codes.end(), 335544347), codes.end());  // isc_not_valid
    EXPECT_EQ(kind, db::UpdateKind::Insert);
    EXPECT_EQ(seqOnCursor, "20");
    // The modify is written even though the insert in the same call was refused.
    EXPECT_EQ(stored(), (Strings{"1 1 10 A2 1"}));  // the accepted row is written
    EXPECT_EQ(cds.ChangeCount(), 1);

    ASSERT_TRUE(cds.locate("SEQ", {20}));
    editDescr("B");
    EXPECT_EQ(cds.ApplyUpdates(-1), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(stored(), (Strings{"1 null 20 B null", "1 1 10 A2 1"}));  // nulls sort first
}

TEST_F(ClientDataSetTest, ErrorsBeyondMaxErrorsRollEverythingBack)
{
    struct Case {
        int maxErrors;
        Strings stored;
        int pending;
    };
    // maxErrors 0 allows no error, so the one refused insert rolls back everything and both
    // changes stay pending. With 1 or -1 the single error fits the limit, so the edit is written
    // and only the refused insert stays pending.
    const Case cases[] = {
        {0, {"1 1 10 A 1"}, 2},
        {1, {"1 1 10 A2 1"}, 1},
        {-1, {"1 1 10 A2 1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxErrors);
        conn.execute("DELETE FROM LINHAS");
        insert(1, 1, 10, "A", 1.0);
        openBimester(1);
        editDescr("A2");
        cds.append();
        // The appended row has no DESCR, so the table refuses it.
        cds.fieldByName("SEQ").setAsInteger(20);
        cds.post();
        // The refused insert is counted in every case, whether or not the batch was rolled back.
        EXPECT_EQ(cds.ApplyUpdates(c.maxErrors), 1);
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(cds.ChangeCount(), c.pending);
    }
}

TEST_F(ClientDataSetTest, ReconcileActionDecidesWhatBecomesOfTheRefusedRow)
{
    struct Case {
        db::ReconcileAction action;
        int pending;
        std::string descr;
    };
    // Skip, Correct and Abort keep the edit pending with B. Merge clears the pending change but
    // keeps B in the row. Cancel and Refresh clear it and put A back. No action makes the same
    // call write the row, so the table keeps A with VALOR 2.
    const Case cases[] = {
        {db::ReconcileAction::Skip, 1, "B"},
        {db::ReconcileAction::Correct, 1, "B"},
        {db::ReconcileAction::Abort, 1, "B"},
        {db::ReconcileAction::Merge, 0, "B"},
        {db::ReconcileAction::Cancel, 0, "A"},
        {db::ReconcileAction::Refresh, 0, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        conn.execute("DELETE FROM LINHAS");
        insert(1, 1, 10, "A", 1.0);
        openBimester(1);
        // This makes the later modify fail its row lookup, so every case reaches the callback.
        conn.execute("UPDATE LINHAS SET VALOR = 2");
        editDescr("B");
        cds.OnReconcileError = [&](db::ClientDataSet&, const db::EReconcileError&, db::UpdateKind,
                                   db::ReconcileAction& action) { action = c.action; };
        EXPECT_EQ(cds.ApplyUpdates(-1), 1);
        EXPECT_EQ(cds.ChangeCount(), c.pending);
        EXPECT_EQ(cds.fieldByName("DESCR").asString(), c.descr);
        EXPECT_EQ(stored(), (Strings{"1 1 10 A 2"}));
    }
}

TEST_F(ClientDataSetTest, CancelUpdatesRestoresTheRowsAsRead)
{
    insert(1, 1, 10, "A", 1.0);
    insert(1, 1, 20, "B", 2.0);
    insert(1, 1, 30, "C", 3.0);
    openBimester(1);
    cds.first();
    cds.deleteRecord();
    editDescr("B2");
    cds.append();
    cds.fieldByName("DESCR").setAsString("Novo");
    cds.post();
    cds.last();
    cds.edit();
    cds.fieldByName("DESCR").setAsString("pendente");  // still in the edit buffer
    // The deleted SEQ 10 row is hidden, and the last row is still in its edit buffer.
    ASSERT_EQ(shown(), (Strings{"20 B2", "30 C", " pendente"}));

    // This drops the delete, the modify, the append and the open edit, and leaves the data set in
    // Browse.
    cds.CancelUpdates();
    EXPECT_EQ(cds.state(), db::DataSetState::Browse);
    EXPECT_EQ(cds.ChangeCount(), 0);
    // The rows come back in the order they were read, with the deleted one where it was.
    EXPECT_EQ(shown(), (Strings{"10 A", "20 B", "30 C"}));
    // Nothing is pending, so applying writes nothing and the table keeps its three rows.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(stored().size(), 3u);
}

// A post that changes nothing, or edits a row back to what was read, leaves no change to save.
TEST_F(ClientDataSetTest, OnlyRealChangesCount)
{
    insert(1, 1, 10, "A", 1.0);
    openBimester(1);
    // Posting A over A is no change. B makes one change, and A again matches what was read, so the
    // count falls back to 0.
    editDescr("A");
    EXPECT_EQ(cds.ChangeCount(), 0);
    editDescr("B");
    EXPECT_EQ(cds.ChangeCount(), 1);
    editDescr("A");
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(ClientDataSetTest, BeforePostAbortsSilently)
{
    insert(1, 1, 10, "A", 1.0);
    openBimester(1);
    // The guard of the annex modules: a row without group is dropped.
    cds.BeforePost = [](db::ClientDataSet& ds) {
        if (ds.fieldByName("GRUPO").asString().empty()) {
            ds.cancel();
            throw EAbort();
        }
    };
    cds.append();
    cds.fieldByName("DESCR").setAsString("sem grupo");
    EXPECT_THROW(cds.post(), EAbort);
    EXPECT_EQ(cds.state(), db::DataSetState::Browse);
    EXPECT_EQ(shown(), (Strings{"10 A"}));
    EXPECT_EQ(cds.ChangeCount(), 0);

    // A handler that does not cancel leaves the row in edit mode.
    cds.BeforePost = [](db::ClientDataSet&) { throw EAbort(); };
    cds.edit();
    cds.fieldByName("DESCR").setAsString("B");
    EXPECT_THROW(cds.post(), EAbort);
    EXPECT_EQ(cds.state(), db::DataSetState::Edit);
    EXPECT_EQ(cds.fieldByName("DESCR").asString(), "B");
    cds.cancel();
    EXPECT_EQ(cds.fieldByName("DESCR").asString(), "A");
}

TEST_F(ClientDataSetTest, LocateMatchesEveryFieldExactly)
{
    insert(1, 1, 10, "a", 1.0);
    insert(1, 2, 10, "b", 2.0);
    insert(1, 2, 20, "c", 3.0);
    cds.commandText = "SELECT * FROM LINHAS ORDER BY GRUPO, SEQ";
    cds.open();
    // The field names are separated by semicolons and the values follow in the same order. recNo
    // counts from 1, so the second row in GRUPO, SEQ order is 2.
    EXPECT_TRUE(cds.locate("GRUPO;SEQ", {2, 10}));
    EXPECT_EQ(cds.recNo(), 2);
    // A failed locate leaves the cursor where it was.
    EXPECT_FALSE(cds.locate("GRUPO;SEQ", {1, 20}));
    EXPECT_EQ(cds.recNo(), 2);
    // Matching is case-sensitive unless caseInsensitive is set.
    EXPECT_FALSE(cds.locate("DESCR", {"C"}));
    EXPECT_TRUE(cds.locate("DESCR", {"C"}, {.caseInsensitive = true}));
    EXPECT_EQ(cds.recNo(), 3);
}

TEST_F(ClientDataSetTest, ProviderHandlerMayWriteTheRowItself)
{
    conn.execute("CREATE TABLE REGISTRO (SEQ INTEGER, DESCR VARCHAR(10))");
    openBimester(1);
    // Setting applied to true tells the provider the row is already written, so nothing is
    // inserted into LINHAS.
    provider.BeforeUpdateRecord = [](db::Provider&, db::UpdateRow& row, db::UpdateKind kind, bool& applied) {
        ASSERT_EQ(kind, db::UpdateKind::Insert);
        row.transaction->execute("INSERT INTO REGISTRO VALUES (?, ?)", {row.newValue("SEQ"), row.newValue("DESCR")});
        applied = true;
    };
    cds.append();
    cds.fieldByName("SEQ").setAsInteger(10);
    cds.fieldByName("DESCR").setAsString("X");
    cds.post();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(conn.select("SELECT DESCR FROM REGISTRO").rows.at(0).at(0).asString(), "X");
}

TEST_F(ClientDataSetTest, PersistentFieldsLimitWhatTheDataSetShows)
{
    insert(1, 1, 10, "A", 1.0);
    cds.commandText = "SELECT * FROM LINHAS";
    // With field defs added, only these two columns become fields, and DESCR is cut to 4
    // characters.
    cds.addFieldDef({"SEQ", FieldType::Integer});
    cds.addFieldDef({"DESCR", FieldType::String, 4});
    cds.open();
    EXPECT_EQ(cds.fieldCount(), 2);
    try {
        cds.fieldByName("VALOR");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "CDSMES: Field 'VALOR' not found");
    }
    try {
        cds.fieldByName("DESCR").setAsString("x");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // A field can be written only after edit or append.
        EXPECT_STREQ(e.what(), "CDSMES: Dataset not in edit or insert mode");
    }
    editDescr("abcdefgh");
    EXPECT_EQ(cds.fieldByName("DESCR").asString(), "abcd");
    // VALOR, which has no field, still matches and is not overwritten, so its 1 survives.
    EXPECT_EQ(cds.ApplyUpdates(0), 0);  // columns without a field are still searched and kept
    EXPECT_EQ(stored(), (Strings{"1 1 10 abcd 1"}));

    cds.close();
    // FALTA is not among the selected columns, so open fails and the data set stays inactive.
    cds.addFieldDef({"FALTA", FieldType::String, 4});
    EXPECT_THROW(cds.open(), EDatabaseError);
    EXPECT_FALSE(cds.active());
}

// The annual statements' row tables: created in memory, ordered by a required field, equal
// keys in order of arrival.
TEST(ClientDataSetMemory, IndexedRowsKeepArrivalOrderWithinEqualKeys)
{
    db::ClientDataSet cds("CDSATIVO");
    // The true makes ORDEM required, which the missing-value error below checks.
    cds.addFieldDef({"ORDEM", FieldType::Integer}, true);
    cds.addFieldDef({"NOME1", FieldType::String, 60});
    cds.addFieldDef({"SALDO", FieldType::Float});
    cds.setIndexFieldNames("ORDEM");
    cds.createDataSet();
    for (auto [ordem, nome] : std::vector<std::pair<int, std::string>>{{4, "a"}, {2, "b"}, {4, "c"}, {2, "d"}}) {
        cds.append();
        cds.fieldByName("ORDEM").setAsInteger(ordem);
        cds.fieldByName("NOME1").setAsString(nome);
        cds.post();
    }
    std::string order;
    for (cds.first(); !cds.eof(); cds.next()) order += cds.fieldByName("NOME1").asString();
    // Sorting by ORDEM gives 2: b, d then 4: a, c, with each pair in the order it was appended.
    EXPECT_EQ(order, "bdac");

    ASSERT_TRUE(cds.locate("ORDEM", {4}));
    cds.edit();
    cds.fieldByName("SALDO").setAsFloat(-250.5);
    cds.post();
    // Locate finds the first ORDEM 4 row (a), and after the post the cursor stays on it.
    EXPECT_EQ(cds.fieldByName("NOME1").asString(), "a");
    EXPECT_DOUBLE_EQ(cds.fieldByName("SALDO").asDouble(), -250.5);

    cds.append();
    cds.fieldByName("NOME1").setAsString("sem ordem");
    try {
        cds.post();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'ORDEM' must have a value");
    }
    // A refused post leaves the row in Insert so it can still be completed.
    EXPECT_EQ(cds.state(), db::DataSetState::Insert);
}

// A field takes a text as a value of its kind, or refuses it with a data-set error naming it.
TEST(ClientDataSetMemory, FieldTakesATextOfItsKindOrRefusesIt)
{
    struct Caso {
        const char* field;
        const char* text;
        Value taken;          // when not refused
        const char* refusal;  // nullptr: taken
    };
    // Float fields allow spaces and a sign but take only a dot as the decimal point. The Decimal
    // field also takes a comma: "1,5" becomes 15000 at scale 4, which is 1.5. An empty text makes
    // a number null but a string empty. Dates read day first, with either / or a dot, and 29/02 is
    // accepted only in a leap year.
    const Caso casos[] = {
        {"VALOR1", "1250.5", Value(1250.5), nullptr},
        {"VALOR1", " -3 ", Value(-3.0), nullptr},
        {"VALOR1", "", Value(), nullptr},
        {"VALOR1", "abc", {}, "'abc' is not a valid floating point value for field 'VALOR1'"},
        {"VALOR1", "2,5", {}, "'2,5' is not a valid floating point value for field 'VALOR1'"},
        {"QTD", "42", Value(std::int64_t{42}), nullptr},
        {"QTD", "+9000000000", Value(std::int64_t{9000000000}), nullptr},
        {"QTD", "4.2", {}, "'4.2' is not a valid integer value for field 'QTD'"},
        {"DATA", "29/02/2020", Value(Date{2020, 2, 29}), nullptr},
        {"DATA", "1.3.2021", Value(Date{2021, 3, 1}), nullptr},
        {"DATA", "29/02/2021", {}, "'29/02/2021' is not a valid date for field 'DATA'"},
        {"DATA", "abc", {}, "'abc' is not a valid date for field 'DATA'"},
        {"DESCR", "", Value(""), nullptr},
        {"PRECO", "12345678901.2345", Value(Decimal{123456789012345, 4}), nullptr},
        {"PRECO", "1,5", Value(Decimal{15000, 4}), nullptr},
        {"PRECO", "1x", {}, "'1x' is not a valid floating point value for field 'PRECO'"},
    };
    db::ClientDataSet cds("CDS");
    cds.addFieldDef({"VALOR1", FieldType::Float});
    cds.addFieldDef({"QTD", FieldType::Integer});
    cds.addFieldDef({"DATA", FieldType::Date});
    cds.addFieldDef({"DESCR", FieldType::String, 10});
    cds.addFieldDef({"PRECO", FieldType::Decimal, 0, 4});
    cds.createDataSet();
    // One appended row serves every case, so each case starts from whatever value the case before
    // it left.
    cds.append();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const db::DataField f = cds.fieldByName(c.field);
        const Value antes = f.value();
        try {
            f.setAsString(c.text);
            EXPECT_EQ(c.refusal, nullptr);
            EXPECT_EQ(f.value(), c.taken);
        } catch (const db::EInvalidFieldText& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.refusal);
            // A refused text leaves the field's earlier value unchanged.
            EXPECT_EQ(f.value(), antes);
        }
    }
}

// Whether the row in edit differs from what it held before the edit, by the value written in a field.
TEST(ClientDataSetMemory, EditChangedComparesTheRowWithItsValuesBeforeTheEdit)
{
    struct Caso {
        const char* nome;
        bool novaLinha;  // an appended row instead of the stored one (VALOR1 5, DESCR "A")
        const char* field;
        Value written;
        bool changed;
    };
    // The comparison is by value, not by type: Decimal 50000 at scale 4 equals 5.0. On a new row,
    // an empty text equals the null it replaces, but 0.0 does not.
    const Caso casos[] = {
        {"SameAmount", false, "VALOR1", Value(5.0), false},
        {"SameAmountAsAnotherNumber", false, "VALOR1", Value(Decimal{50000, 4}), false},
        {"OtherAmount", false, "VALOR1", Value(7.0), true},
        {"AmountCleared", false, "VALOR1", Value(), true},
        {"SameText", false, "DESCR", Value("A"), false},
        {"OtherText", false, "DESCR", Value("B"), true},
        {"NewRowEmptyText", true, "DESCR", Value(""), false},
        {"NewRowText", true, "DESCR", Value("B"), true},
        {"NewRowAmount", true, "VALOR1", Value(0.0), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db::ClientDataSet cds("CDS");
        cds.addFieldDef({"VALOR1", FieldType::Float});
        cds.addFieldDef({"DESCR", FieldType::String, 10});
        cds.createDataSet();
        cds.append();
        cds.fieldByName("VALOR1").setAsFloat(5.0);
        cds.fieldByName("DESCR").setAsString("A");
        cds.post();
        EXPECT_FALSE(cds.editChanged()) << "browsing";
        if (c.novaLinha) {
            cds.append();
        } else {
            cds.edit();
        }
        EXPECT_FALSE(cds.editChanged()) << "nothing written yet";
        // setValue is used so that the exact Value, including null, is written without any text
        // conversion.
        cds.fieldByName(c.field).setValue(c.written);
        EXPECT_EQ(cds.editChanged(), c.changed);
        cds.cancel();
        EXPECT_FALSE(cds.editChanged()) << "cancelled";
    }
}

// A row edited and posted, perhaps more than once: a value left as it was (an empty text where nothing was, a
// number of equal value, a value typed and cleared again) is no change, and the row keeps what was read.
TEST(ClientDataSetMemory, PostOfValuesLeftAsTheyWereIsNoChange)
{
    using Escrita = std::pair<const char*, Value>;
    struct Caso {
        const char* nome;
        std::vector<std::vector<Escrita>> posts;  // the writes of each edit, posted after them
        int pendentes;
        Value texto, valor;  // TEXTO and VALOR1 afterwards
    };
    // Each inner vector is one edit followed by a post. The count is 0 when the final row equals
    // what was read, even after several posts, and an empty text over a null is no change.
    const Caso casos[] = {
        {"EmptyTextOverNothing", {{{"TEXTO", Value("")}}}, 0, Value(), Value(5.0)},
        {"TextTypedAndClearedInOneEdit", {{{"TEXTO", Value("x")}, {"TEXTO", Value("")}}}, 0, Value(), Value(5.0)},
        {"TextPostedThenCleared", {{{"TEXTO", Value("x")}}, {{"TEXTO", Value("")}}}, 0, Value(), Value(5.0)},
        {"AmountPostedThenPutBack", {{{"VALOR1", Value(7.0)}}, {{"VALOR1", Value(5.0)}}}, 0, Value(), Value(5.0)},
        {"TextTyped", {{{"TEXTO", Value("x")}}}, 1, Value("x"), Value(5.0)},
        {"EmptyTextBesideAnAmount", {{{"TEXTO", Value("")}, {"VALOR1", Value(7.0)}}}, 1, Value(), Value(7.0)},
        {"AmountCleared", {{{"VALOR1", Value()}}}, 1, Value(), Value()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db::ClientDataSet cds("CDS");
        DataPacket lido;
        lido.fields = {{"TEXTO", FieldType::String, 10}, {"VALOR1", FieldType::Float}};
        lido.rows = {{Value(), Value(5.0)}};
        // Loading a packet, as opposed to appending, makes these rows the originals, so a later
        // edit is compared with them.
        cds.loadPacket(lido);
        for (const auto& escritas : c.posts) {
            cds.edit();
            for (const auto& [campo, valor] : escritas) cds.fieldByName(campo).setValue(valor);
            cds.post();
        }
        // null apart from an empty text
        const auto visto = [](const Value& v) { return v.isNull() ? std::string("null") : "'" + v.asString() + "'"; };
        EXPECT_EQ(cds.ChangeCount(), c.pendentes);
        EXPECT_EQ(visto(cds.valueAt(0, "TEXTO")), visto(c.texto));
        EXPECT_EQ(visto(cds.valueAt(0, "VALOR1")), visto(c.valor));
    }
}

TEST(DbTableOfSelect, FirstTableAfterTheOuterFrom)
{
    // The newline acts as whitespace, and the WHERE after the name is not part of it.
    EXPECT_EQ(db::tableOfSelect("SELECT * FROM PREV_ANEXO4 WHERE\nGRUPO=1 AND BIM=:BIM"), "PREV_ANEXO4");
    // The subquery's FROM and the quoted 'from c' are skipped, and the unquoted lowercase name is
    // upper-cased.
    EXPECT_EQ(db::tableOfSelect("select (select max(x) from b) m, 'from c' from linhas l"), "LINHAS");
    // A quoted name keeps its case and spaces, without the quotes.
    EXPECT_EQ(db::tableOfSelect("SELECT * FROM \"Minha Tabela\""), "Minha Tabela");
    EXPECT_EQ(db::tableOfSelect("SELECT 1 FROM\n  RDB$DATABASE"), "RDB$DATABASE");
}

}  // namespace
