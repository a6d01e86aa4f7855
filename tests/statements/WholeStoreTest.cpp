// A store kept whole: where it meets another transaction's work it writes nothing, reads the rows again
// and keeps what was typed pending over them; a row refused for any other reason writes nothing either.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Transaction.h"
#include "statements/BimesterStore.h"
#include "support/TestDb.h"
#include "support/WaitedOn.h"

namespace {

using Strings = std::vector<std::string>;

class WholeStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdb::createDatabase(dir.file("T.FDB"), {});
        conn.params = testdb::ownerParams(dir.file("T.FDB"));
        conn.connect();
        outro.params = conn.params;
        outro.connect();
        conn.execute("CREATE TABLE LINHAS (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER, "
                     "CONSTRAINT SEM_X CHECK (V IS DISTINCT FROM 'x'))");
        for (int k : {1, 2}) conn.execute("INSERT INTO LINHAS (K, V, W) VALUES (?, 'v', 0)", {k});
        provider.keyFields = {"K"};
        cds.provider = &provider;
        cds.commandText = "SELECT * FROM LINHAS";
        cds.open();
        cds.OnReconcileError = [this](db::ClientDataSet&, const db::EReconcileError& e, db::UpdateKind,
                                      db::ReconcileAction&) { recusas.push_back(e.what()); };
    }

    // The table's rows as "K V W", in key order.
    Strings stored()
    {
        Strings out;
        for (const auto& r : conn.select("SELECT K, V, W FROM LINHAS ORDER BY K").rows)
            out.push_back(r[0].asString() + " " + r[1].asString() + " " + r[2].asString());
        return out;
    }
    // The data set's rows, the same way, in key order.
    Strings shown()
    {
        Strings out;
        for (int k = 0; k <= 9; ++k)
            if (cds.locate("K", {k}))
                out.push_back(std::to_string(k) + " " + cds.fieldByName("V").asString() + " " +
                              cds.fieldByName("W").asString());
        return out;
    }
    void set(int k, const char* campo, Value v)
    {
        ASSERT_TRUE(cds.locate("K", {k}));
        cds.edit();
        cds.fieldByName(campo).setValue(v);
        cds.post();
    }
    void append(int k, const char* v)
    {
        cds.append();
        cds.fieldByName("K").setAsInteger(k);
        cds.fieldByName("V").setAsString(v);
        cds.fieldByName("W").setAsInteger(0);
        cds.post();
    }

    testdb::TempDir dir;
    db::Connection conn{"Conexao"}, outro{"Outro"};
    db::Provider provider{&conn, "DataSetProvider1"};
    db::ClientDataSet cds{"CDS"};
    Strings recusas;
};

TEST_F(WholeStoreTest, KeyTakenMeanwhileRollsBackWhatWasWrittenBeforeItAndKeepsWhatWasTyped)
{
    set(1, "V", "meu");  // written first
    append(3, "novo");   // its key is taken meanwhile
    outro.execute("INSERT INTO LINHAS (K, V, W) VALUES (3, 'dele', 7)");

    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::KeyTaken);
    EXPECT_EQ(r.refused, 0);
    EXPECT_TRUE(recusas.empty()) << "nothing reconciled";
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0", "3 dele 7"})) << "nothing of this store";
    // The other's row read, with the row added here over it: every field of an added row was typed.
    EXPECT_EQ(shown(), (Strings{"1 meu 0", "2 v 0", "3 novo 0"}));
    EXPECT_EQ(cds.ChangeCount(), 2);

    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 meu 0", "2 v 0", "3 novo 0"}));
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST_F(WholeStoreTest, RowChangedOrRemovedMeanwhileWritesNothingAndTheNextStoreWritesOverIt)
{
    set(1, "V", "meu");
    set(2, "W", 5);
    ASSERT_TRUE(cds.locate("K", {2}));
    cds.deleteRecord();  // a deletion typed here is kept too
    append(4, "quatro");
    outro.execute("UPDATE LINHAS SET V = 'dele', W = 9 WHERE K = 1");

    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(stored(), (Strings{"1 dele 9", "2 v 0"}));
    EXPECT_EQ(shown(), (Strings{"1 meu 9", "4 quatro 0"})) << "the typed field over the other's row";
    EXPECT_EQ(cds.ChangeCount(), 3);

    ASSERT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 meu 9", "4 quatro 0"}));

    // A row removed meanwhile.
    set(4, "W", 1);
    outro.execute("DELETE FROM LINHAS WHERE K = 4");
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(stored(), (Strings{"1 meu 9"}));
    EXPECT_EQ(shown(), (Strings{"1 meu 9", "4 quatro 1"})) << "typed into a row gone: added again";
}

// A store cut short when its transaction commits (a rule of the database's own at commit) holds nothing
// afterwards: its transaction is rolled back at once, so the next store of this user is not met by its locks,
// and another user updates a line it wrote without waiting.
TEST_F(WholeStoreTest, StoreRefusedAtCommitIsRolledBackAtOnce)
{
    conn.execute("CREATE EXCEPTION RECUSADA_NO_FIM 'recusada ao confirmar'");
    conn.execute("CREATE TRIGGER MARCA FOR LINHAS AFTER INSERT OR UPDATE AS DECLARE n INTEGER; BEGIN "
                 "IF (NEW.V = 'fim') THEN n = RDB$SET_CONTEXT('USER_TRANSACTION', 'RECUSA', '1'); END");
    conn.execute("CREATE TRIGGER RECUSA_NO_FIM ON TRANSACTION COMMIT AS BEGIN "
                 "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECUSA') = '1') THEN EXCEPTION RECUSADA_NO_FIM; END");
    const auto refusedAtCommit = [this] {
        try {
            bimonthly::storeWhole(cds, "K", 2);
        } catch (const Exception& e) {
            return std::string(e.what()).find("recusada ao confirmar") != std::string::npos;
        }
        return false;
    };

    set(1, "V", "fim");
    set(2, "W", 5);
    EXPECT_TRUE(refusedAtCommit());
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
    EXPECT_EQ(cds.ChangeCount(), 2) << "what was typed stays pending";

    // Corrected, the next store goes through: nothing of the refused one is in its way.
    set(1, "V", "meu");
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(r.refused, 0);
    EXPECT_EQ(stored(), (Strings{"1 meu 0", "2 v 5"}));
    EXPECT_EQ(cds.ChangeCount(), 0);

    // Refused again: another user updates a line it wrote, without waiting.
    set(1, "V", "fim");
    set(2, "W", 6);
    EXPECT_TRUE(refusedAtCommit());
    {
        db::Transaction dele(outro, 0);
        EXPECT_NO_THROW(dele.execute("UPDATE LINHAS SET W = 7 WHERE K = 2"));
        dele.commit();
    }
    EXPECT_EQ(stored(), (Strings{"1 meu 0", "2 v 7"}));
}

TEST_F(WholeStoreTest, AnotherStoreInProgressIsWaitedForAndToldWhenItOutlastsTheWait)
{
    set(2, "V", "meu");
    append(3, "novo");
    db::Transaction dele(outro);
    dele.execute("INSERT INTO LINHAS (K, V, W) VALUES (3, 'dele', 7)");

    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::StillLocked);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
    EXPECT_EQ(shown(), (Strings{"1 v 0", "2 meu 0", "3 novo 0"}));
    EXPECT_EQ(cds.ChangeCount(), 2);

    dele.rollback();
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 meu 0", "3 novo 0"}));
}

// Every refused row is told, the rows after the first refusal are still tried, and nothing is written.
TEST_F(WholeStoreTest, RowsRefusedForAnotherReasonWriteNothing)
{
    set(1, "V", "x");
    set(2, "V", "ok");
    append(3, "x");
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(r.refused, 2);
    ASSERT_EQ(recusas.size(), 2u);
    EXPECT_NE(recusas[0].find("SEM_X"), std::string::npos) << recusas[0];
    EXPECT_NE(recusas[1].find("SEM_X"), std::string::npos) << recusas[1];
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"})) << "not even the row accepted";
    EXPECT_EQ(shown(), (Strings{"1 x 0", "2 ok 0", "3 x 0"}));
    EXPECT_EQ(cds.ChangeCount(), 3) << "every change stays pending";

    set(1, "V", "um");
    set(3, "V", "tres");
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).refused, 0);
    EXPECT_EQ(stored(), (Strings{"1 um 0", "2 ok 0", "3 tres 0"}));
}

// A unique index on another column than the key: its refusal is the database's, not another store met.
TEST_F(WholeStoreTest, DuplicateOfAnotherUniqueIndexIsAnOrdinaryRefusal)
{
    conn.execute("UPDATE LINHAS SET V = 'a' WHERE K = 1");
    conn.execute("CREATE UNIQUE INDEX LINHAS_V ON LINHAS (V)");
    cds.close();
    cds.open();
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "added" : "changed");
        recusas.clear();
        cds.CancelUpdates();
        if (added)
            append(3, "a");
        else
            set(2, "V", "a");
        const auto r = bimonthly::storeWhole(cds, "K", 2);
        EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
        EXPECT_EQ(r.refused, 1);
        ASSERT_EQ(recusas.size(), 1u);
        EXPECT_NE(recusas[0].find("LINHAS_V"), std::string::npos) << recusas[0];
        EXPECT_EQ(stored(), (Strings{"1 a 0", "2 v 0"}));
        EXPECT_EQ(cds.ChangeCount(), 1);
    }
}

// An update that meets another user's update still running: refused as still locked when that outlasts the
// wait, as changed when it commits during the wait, and written when it rolls back.
TEST_F(WholeStoreTest, UpdateMeetingAnUpdateInProgress)
{
    set(1, "V", "meu");
    set(2, "W", 4);
    const std::int64_t euMesmo = testsupport::attachmentId(conn);
    {
        db::Transaction dele(outro);
        dele.execute("UPDATE LINHAS SET V = 'dele' WHERE K = 2");
        EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::StillLocked);
        EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"})) << "the first row, written before the wait, is gone";

        testsupport::EndsWhenWaitedOn termina(conn.params, euMesmo, dele, true);
        EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::RowChanged);
        termina.finish();
        EXPECT_TRUE(termina.sawWait());
    }
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 dele 0"}));
    EXPECT_EQ(shown(), (Strings{"1 meu 0", "2 dele 4"}));

    db::Transaction dele(outro);
    dele.execute("UPDATE LINHAS SET V = 'outro' WHERE K = 2");
    testsupport::EndsWhenWaitedOn desiste(conn.params, euMesmo, dele, false);
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    desiste.finish();
    EXPECT_TRUE(desiste.sawWait());
    EXPECT_EQ(stored(), (Strings{"1 meu 0", "2 dele 4"}));
}

// A store refused for a reason of the database's own wrote nothing: everything typed before it is still
// typed when a later store meets another user's, and goes back over what that user wrote.
TEST_F(WholeStoreTest, ChangesOfARefusedStoreAreStillTypedAtTheNextConflict)
{
    cds.keepTypingBase();
    set(1, "V", "meu");
    set(2, "V", "x");
    ASSERT_EQ(bimonthly::storeWhole(cds, "K", 2).refused, 1);
    outro.execute("UPDATE LINHAS SET V = 'dele', W = 9 WHERE K = 1");
    outro.execute("UPDATE LINHAS SET W = 8 WHERE K = 2");
    set(2, "V", "ok");
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(shown(), (Strings{"1 meu 9", "2 ok 8"}));
    EXPECT_EQ(cds.ChangeCount(), 2);
}

// A key twice among this store's own rows is no other user's doing: told as any refusal, nothing written.
TEST_F(WholeStoreTest, OwnDuplicateKeyIsAnOrdinaryRefusal)
{
    set(1, "V", "meu");
    append(3, "um");
    append(3, "dois");
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(r.refused, 1);
    ASSERT_EQ(recusas.size(), 1u);
    EXPECT_NE(recusas[0].find("PRIMARY or UNIQUE KEY"), std::string::npos) << recusas[0];
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
    EXPECT_EQ(cds.ChangeCount(), 3);
}

// Rows deleted, added again with the same key, or deleted among rows of equal keys: each goes back to the
// row it was, as it was typed.
TEST_F(WholeStoreTest, DeletedAndAddedRowsGoBackToTheirOwnRows)
{
    // Deleted, then added again with the same key.
    ASSERT_TRUE(cds.locate("K", {1}));
    cds.deleteRecord();
    append(1, "novo");
    set(2, "W", 4);
    outro.execute("UPDATE LINHAS SET V = 'dele' WHERE K = 2");
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(shown(), (Strings{"1 novo 0", "2 dele 4"}));
    ASSERT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 novo 0", "2 dele 4"}));

    // Two rows of equal key (W): the first deleted, the second typed into.
    conn.execute("UPDATE LINHAS SET W = 0");
    cds.close();
    cds.open();
    ASSERT_TRUE(cds.locate("K", {1}));
    cds.deleteRecord();
    set(2, "V", "meu");
    outro.execute("UPDATE LINHAS SET V = 'b' WHERE K = 2");
    EXPECT_EQ(bimonthly::storeWhole(cds, "W", 2).conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(shown(), (Strings{"2 meu 0"}));
    ASSERT_EQ(bimonthly::storeWhole(cds, "W", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"2 meu 0"}));
}

// A starting row added before the typing base (as an initialisation adds a missing line) and deleted
// after it stays deleted when the reading adds it again.
TEST_F(WholeStoreTest, StartingRowDeletedStaysDeleted)
{
    const auto inicia = [this] {
        cds.close();
        cds.open();
        append(5, "fixa");
    };
    append(5, "fixa");
    cds.keepTypingBase();
    ASSERT_TRUE(cds.locate("K", {5}));
    cds.deleteRecord();
    set(1, "V", "meu");
    outro.execute("UPDATE LINHAS SET W = 3 WHERE K = 1");
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2, inicia).conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(shown(), (Strings{"1 meu 3", "2 v 0"}));
    ASSERT_EQ(bimonthly::storeWhole(cds, "K", 2, inicia).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 meu 3", "2 v 0"}));
}

// A row added with the key of a row nobody typed into does not go over it: the key is refused as any
// refusal, and a row of equal key stays as it was.
TEST_F(WholeStoreTest, AddedRowGoesOverNoRowOfTheBase)
{
    append(1, "dup");
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));

    cds.close();
    cds.open();
    set(2, "V", "meu");
    append(3, "novo");
    outro.execute("UPDATE LINHAS SET V = 'b' WHERE K = 2");
    EXPECT_EQ(bimonthly::storeWhole(cds, "W", 2).conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(shown(), (Strings{"1 v 0", "2 meu 0", "3 novo 0"}));
    ASSERT_EQ(bimonthly::storeWhole(cds, "W", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 meu 0", "3 novo 0"}));
}

// The changes go back in the order they were made: a key given to a row after the row that held it was
// deleted is written after that delete.
TEST_F(WholeStoreTest, ChangesGoBackInTheOrderTheyWereMade)
{
    conn.execute("INSERT INTO LINHAS (K, V, W) VALUES (3, 'v', 0)");
    cds.close();
    cds.open();
    ASSERT_TRUE(cds.locate("K", {1}));
    cds.deleteRecord();
    set(2, "K", 1);
    set(3, "V", "meu");
    outro.execute("UPDATE LINHAS SET W = 9 WHERE K = 3");
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::RowChanged);
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(r.refused, 0);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "3 meu 9"}));
}

// In a data set kept in key order, a row stored after the base takes its place among the rows of its key.
TEST_F(WholeStoreTest, RowStoredAfterTheBaseKeepsItsPlace)
{
    cds.close();
    cds.setIndexFieldNames("K");
    cds.open();
    append(0, "zero");
    set(2, "V", "x");  // refused
    ASSERT_EQ(bimonthly::storeWhole(cds, "W", 2).refused, 1);
    set(1, "V", "meu");
    outro.execute("UPDATE LINHAS SET V = 'b' WHERE K = 1");
    EXPECT_EQ(bimonthly::storeWhole(cds, "W", 2).conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(shown(), (Strings{"0 zero 0", "1 meu 0", "2 x 0"}));
}

// A change that cannot be put back (a posting guard refuses it) leaves every change as it was.
TEST_F(WholeStoreTest, ChangeThatCannotBePutBackKeepsEveryChange)
{
    for (const bool cancela : {true, false}) {
        SCOPED_TRACE(cancela ? "the guard cancels" : "the guard raises");
        cds.close();
        conn.execute("UPDATE LINHAS SET V = 'v', W = 0");
        cds.open();
        cds.BeforePost = [cancela](db::ClientDataSet& ds) {
            if (!ds.fieldByName("W").isNull()) return;
            if (cancela) {
                ds.cancel();
                throw EAbort();
            }
            throw EDatabaseError("W obrigatório");
        };
        set(1, "V", "meu");
        set(2, "V", "seu");
        outro.execute("UPDATE LINHAS SET W = NULL WHERE K = 1");
        EXPECT_ANY_THROW(bimonthly::storeWhole(cds, "K", 2));
        EXPECT_EQ(cds.state(), db::DataSetState::Browse);
        EXPECT_EQ(cds.ChangeCount(), 2);
        EXPECT_EQ(shown(), (Strings{"1 meu 0", "2 seu 0"}));
        cds.BeforePost = nullptr;
    }
}

// The second store, after a refusal of the store's own rows, still meets another user's store whole.
TEST_F(WholeStoreTest, AnOwnRefusalLetsNoChangeOfAnotherStoreThrough)
{
    append(3, "um");
    append(3, "dois");  // refused: the store's own
    set(2, "V", "meu");
    std::string vistos;
    provider.BeforeUpdateRecord = [&](db::Provider&, db::UpdateRow& row, db::UpdateKind kind, bool&) {
        vistos += kind == db::UpdateKind::Modify ? "M," : "I:" + row.newValue("V").asString() + ",";
        if (kind == db::UpdateKind::Modify) outro.execute("UPDATE LINHAS SET V = 'dele' WHERE K = 2");
    };
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(vistos, "I:um,I:dois,M,") << "the change met after the store's own refusal";
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 dele 0"})) << "nothing of this store";
    EXPECT_EQ(recusas.size(), 1u) << "the store's own refusal is told with the other's change";
}

// A key another store commits while this one runs, after a refusal of the store's own: nothing is
// written, however the store goes about it.
TEST_F(WholeStoreTest, KeyCommittedByAnotherStoreAfterAnOwnRefusalWritesNothing)
{
    set(2, "V", "meu");
    append(3, "um");
    append(3, "dois");
    append(4, "quatro");
    bool deleGravado = false;
    provider.BeforeUpdateRecord = [&](db::Provider&, db::UpdateRow& row, db::UpdateKind kind, bool&) {
        if (kind == db::UpdateKind::Insert && row.newValue("K").asInteger() == 4 && !deleGravado) {
            outro.execute("INSERT INTO LINHAS (K, V, W) VALUES (4, 'dele', 0)");
            deleGravado = true;
        }
    };
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::KeyTaken);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0", "4 dele 0"})) << "nothing of this store";
    EXPECT_EQ(recusas.size(), 1u) << "the store's own refusal is told with the other's store";
}

// A refusal of the store's own that comes back slowly (a loaded server) is refused as any other,
// not told as another store in progress.
TEST_F(WholeStoreTest, SlowOwnRefusalIsAnOrdinaryRefusal)
{
    set(2, "V", "meu");
    append(3, "um");
    append(3, "dois");
    provider.BeforeUpdateRecord = [&](db::Provider&, db::UpdateRow& row, db::UpdateKind kind, bool&) {
        if (kind == db::UpdateKind::Insert && row.newValue("V").asString() == "dois")
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
    };
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
    ASSERT_EQ(recusas.size(), 1u);
    EXPECT_NE(recusas[0].find("violation of PRIMARY or UNIQUE KEY constraint"), std::string::npos) << recusas[0];
}

// A row not found as read, though the rows read again show nothing changed, can never be found so: it is
// refused as any other row, on its own row, and nothing is written.
TEST_F(WholeStoreTest, RowNotFoundThoughNothingIsSeenChangedIsAnOrdinaryRefusal)
{
    set(2, "V", "outro");
    set(1, "V", "meu");
    provider.BeforeUpdateRecord = [&](db::Provider&, db::UpdateRow& row, db::UpdateKind kind, bool&) {
        if (kind == db::UpdateKind::Modify && row.oldValue("K").asInteger() == 1)
            row.oldValues[static_cast<size_t>(row.indexOf("V"))] = Value(std::string("nunca"));
    };
    std::vector<std::pair<bool, std::string>> recusadas;  // not found, the row's K
    cds.OnReconcileError = [&](db::ClientDataSet& ds, const db::EReconcileError& e, db::UpdateKind,
                               db::ReconcileAction&) {
        recusadas.emplace_back(e.rowNotFound(), ds.fieldByName("K").asString());
    };
    for (int vez = 1; vez <= 2; ++vez) {
        const auto r = bimonthly::storeWhole(cds, "K", 2);
        EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
        EXPECT_EQ(r.refused, 1);
        EXPECT_EQ(recusadas, (std::vector<std::pair<bool, std::string>>(vez, {true, "1"})));
        EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
        EXPECT_EQ(shown(), (Strings{"1 meu 0", "2 outro 0"}));
        EXPECT_EQ(cds.ChangeCount(), 2);
    }
}

// Rows refused before a row not found as read are told too, each on its own row, among rows added here in
// a data set kept in key order; a deleted row not found is told with its values as read.
TEST_F(WholeStoreTest, EveryRefusalBeforeARowNotFoundIsToldOnItsRow)
{
    cds.setIndexFieldNames("K");
    set(2, "V", "x");  // refused by the check
    append(0, "zero");
    set(1, "V", "meu");
    provider.BeforeUpdateRecord = [&](db::Provider&, db::UpdateRow& row, db::UpdateKind kind, bool&) {
        if (kind != db::UpdateKind::Insert && row.oldValue("K").asInteger() == 1)
            row.oldValues[static_cast<size_t>(row.indexOf("V"))] = Value(std::string("nunca"));
    };
    Strings recusadas;  // "row's K, K as read when not found"
    cds.OnReconcileError = [&](db::ClientDataSet& ds, const db::EReconcileError& e, db::UpdateKind,
                               db::ReconcileAction&) {
        recusadas.push_back(ds.fieldByName("K").asString() + (e.rowNotFound() ? " " + e.asRead("K").asString() : ""));
    };
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(r.refused, 2);
    EXPECT_EQ(recusadas, (Strings{"2", "1 1"}));
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
    EXPECT_EQ(cds.ChangeCount(), 3);

    // A row deleted here and not found: it is not shown, its values as read tell which it was.
    cds.CancelUpdates();
    recusadas.clear();
    ASSERT_TRUE(cds.locate("K", {1}));
    cds.deleteRecord();
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).refused, 1);
    ASSERT_EQ(recusadas.size(), 1u);
    EXPECT_TRUE(text::endsWith(recusadas[0], " 1")) << recusadas[0];
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
}

// Two added rows of one key, the key committed by another store: neither is the store's own refusal.
TEST_F(WholeStoreTest, KeyAddedTwiceHereAndTakenByAnotherStoreWritesNothing)
{
    set(2, "V", "meu");
    append(4, "um");
    append(4, "dois");
    outro.execute("INSERT INTO LINHAS (K, V, W) VALUES (4, 'dele', 0)");
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::KeyTaken);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0", "4 dele 0"}));
    EXPECT_TRUE(recusas.empty());
}

// What changed before the typing base is not typed: a reload drops it and keeps what came after.
TEST_F(WholeStoreTest, ReloadKeepsOnlyWhatChangedAfterTheTypingBase)
{
    set(1, "W", 3);  // as a form's initialisation would
    cds.keepTypingBase();
    set(2, "V", "meu");
    bimonthly::reloadKeepingTyped(cds, "K");
    EXPECT_EQ(shown(), (Strings{"1 v 0", "2 meu 0"}));
    EXPECT_EQ(cds.ChangeCount(), 1);
}

// What the reading met of what was typed, as "row field theirs typed" ("row" alone for a row deleted here).
Strings met(const bimonthly::StoreResult& r)
{
    Strings out;
    for (const auto& c : r.cells)
        out.push_back(std::to_string(c.row) +
                      (c.what == bimonthly::Met::DeletedHere    ? std::string(" deleted here")
                       : c.what == bimonthly::Met::DeletedThere ? std::string(" deleted there")
                                                                        : " " + c.field + " " + c.theirs.asString() +
                                                                              " " + c.typed.asString()));
    return out;
}

// A row deleted here that another user changed meanwhile is not deleted unseen: it shows again as the other
// stored it and is told; a row deleted here that nobody changed stays deleted.
TEST_F(WholeStoreTest, RowDeletedHereAndChangedMeanwhileShowsAgainAsStored)
{
    conn.execute("INSERT INTO LINHAS (K, V, W) VALUES (3, 'v', 0)");
    cds.close();
    cds.open();
    for (int k : {1, 2}) {
        ASSERT_TRUE(cds.locate("K", {k}));
        cds.deleteRecord();
    }
    set(3, "V", "meu");
    outro.execute("UPDATE LINHAS SET V = 'dele', W = 9 WHERE K = 2");

    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(shown(), (Strings{"2 dele 9", "3 meu 0"}));
    EXPECT_EQ(cds.ChangeCount(), 2) << "the row nobody changed stays deleted";
    EXPECT_EQ(met(r), (Strings{"0 deleted here"}));

    ASSERT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"2 dele 9", "3 meu 0"}));
}

// A row changed here that another user deleted meanwhile comes back whole as it was here, whether the
// reading adds it again (as a form's fixed lines are) or not, and is told; the next store writes it whole.
TEST_F(WholeStoreTest, RowChangedHereAndDeletedMeanwhileComesBackWholeAndIsTold)
{
    for (const bool readingAddsIt : {false, true}) {
        SCOPED_TRACE(readingAddsIt ? "added again by the reading" : "gone");
        conn.execute("DELETE FROM LINHAS");
        conn.execute("INSERT INTO LINHAS (K, V, W) VALUES (1, 'v', 5)");
        conn.execute("INSERT INTO LINHAS (K, V, W) VALUES (2, 'v', 0)");
        cds.close();
        cds.open();
        cds.keepTypingBase();
        set(1, "V", "meu");
        outro.execute("DELETE FROM LINHAS WHERE K = 1");
        const auto r = bimonthly::storeWhole(cds, "K", 2, [&] {
            cds.close();
            cds.open();
            if (readingAddsIt && !cds.locate("K", {1})) append(1, "");
        });
        EXPECT_EQ(r.conflict, bimonthly::StoreConflict::RowChanged);
        EXPECT_EQ(met(r), (Strings{"1 deleted there"})) << "the row added again, after the others";
        EXPECT_EQ(shown(), (Strings{"1 meu 5", "2 v 0"})) << "what was read, with what was typed over it";
        EXPECT_EQ(cds.ChangeCount(), 1);
        ASSERT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
        EXPECT_EQ(stored(), (Strings{"1 meu 5", "2 v 0"}));
    }
}

// Fields both users changed are told with both values, in the order of the rows; a field only the other
// changed, or both changed alike, is not. What was typed stays pending over them.
TEST_F(WholeStoreTest, FieldsChangedByBothAreTold)
{
    conn.execute("INSERT INTO LINHAS (K, V, W) VALUES (3, 'v', 0)");
    cds.close();
    cds.open();
    set(3, "V", "tres");
    set(2, "W", 5);
    set(1, "V", "meu");
    set(1, "W", 4);
    outro.execute("UPDATE LINHAS SET V = 'dele', W = 4 WHERE K = 1");
    outro.execute("UPDATE LINHAS SET V = 'b', W = 6 WHERE K = 2");
    outro.execute("UPDATE LINHAS SET W = 7 WHERE K = 3");

    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(met(r), (Strings{"0 V dele meu", "1 W 6 5"}));
    EXPECT_EQ(shown(), (Strings{"1 meu 4", "2 b 5", "3 tres 7"}));
    ASSERT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 meu 4", "2 b 5", "3 tres 7"}));
}

// A reading that fails after the store met another's leaves what was typed as it was, pending.
TEST_F(WholeStoreTest, FailedReadingKeepsEveryChange)
{
    set(1, "V", "meu");
    append(3, "novo");
    outro.execute("INSERT INTO LINHAS (K, V, W) VALUES (3, 'dele', 7)");
    EXPECT_THROW(bimonthly::storeWhole(cds, "K", 2,
                                       [this] {
                                           cds.close();
                                           throw EDatabaseError("connection lost");
                                       }),
                 EDatabaseError);
    EXPECT_TRUE(cds.active());
    EXPECT_EQ(shown(), (Strings{"1 meu 0", "2 v 0", "3 novo 0"}));
    EXPECT_EQ(cds.ChangeCount(), 2);
    outro.execute("DELETE FROM LINHAS WHERE K = 3");
    EXPECT_EQ(bimonthly::storeWhole(cds, "K", 2).conflict, bimonthly::StoreConflict::None);
    EXPECT_EQ(stored(), (Strings{"1 meu 0", "2 v 0", "3 novo 0"}));
}

}  // namespace

namespace {

// Whatever a row's writing throws, the row no longer points at the transaction that ended.
TEST_F(WholeStoreTest, RowsPointAtNoFinishedStoreWhateverIsThrown)
{
    set(1, "V", "meu");
    db::ClientDataSet::Changes c = cds.changes();
    ASSERT_EQ(c.rows.size(), 1u);
    provider.BeforeUpdateRecord = [](db::Provider&, db::UpdateRow&, db::UpdateKind, bool&) { throw std::bad_alloc(); };
    EXPECT_THROW(provider.applyWhole(c.command, c.rows, 1), std::bad_alloc);
    EXPECT_EQ(c.rows[0].transaction, nullptr);
    EXPECT_EQ(c.rows[0].applyState, nullptr);
    EXPECT_EQ(stored(), (Strings{"1 v 0", "2 v 0"}));
}

}  // namespace

namespace {

// A line deleted here and added again, which the other user changed meanwhile: the deletion meets the
// other's change, and the added line's key refused after it is that same meeting, not a refusal of its own.
TEST_F(WholeStoreTest, LineAddedAgainOverADeletionThatMetTheOtherIsNoRefusalOfItsOwn)
{
    ASSERT_TRUE(cds.locate("K", {1}));
    cds.deleteRecord();
    append(1, "novo");
    outro.execute("UPDATE LINHAS SET W = 9 WHERE K = 1");
    const auto r = bimonthly::storeWhole(cds, "K", 2);
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_TRUE(recusas.empty()) << (recusas.empty() ? "" : recusas[0]);
    EXPECT_EQ(stored(), (Strings{"1 v 9", "2 v 0"})) << "nothing of this store";
    // Told as the line deleted here that the other changed; the line as added here pending over it.
    ASSERT_EQ(r.cells.size(), 1u);
    EXPECT_EQ(r.cells[0].what, bimonthly::Met::DeletedHere);
    EXPECT_EQ(shown(), (Strings{"1 novo 0", "2 v 0"}));
}

// The other user's store did what this one did to one line, and changed another line this store writes:
// told, never stored over unseen. The store stops at the first line, waited for in vain; the other's store
// commits before the lines are read again.
TEST_F(WholeStoreTest, TheSameOnOneLineAndAnotherChangeElsewhereIsTold)
{
    set(1, "V", "meu");
    set(2, "W", 5);
    db::Transaction dele(outro);
    dele.execute("UPDATE LINHAS SET V = 'meu' WHERE K = 1");
    dele.execute("UPDATE LINHAS SET V = 'dele' WHERE K = 2");
    int tentadas = 0;
    provider.BeforeUpdateRecord = [&](db::Provider&, db::UpdateRow&, db::UpdateKind, bool&) { ++tentadas; };
    const auto r = bimonthly::storeWhole(cds, "K", 1, [&] {
        if (dele.active()) dele.commit();
        cds.close();
        cds.open();
    });
    EXPECT_EQ(tentadas, 1) << "stopped at the line waited for in vain";
    EXPECT_EQ(r.conflict, bimonthly::StoreConflict::RowChanged);
    EXPECT_EQ(stored(), (Strings{"1 meu 0", "2 dele 0"})) << "the other's store, nothing of this one";
    EXPECT_EQ(shown(), (Strings{"1 meu 0", "2 dele 5"}));
    EXPECT_EQ(cds.ChangeCount(), 1);
}

}  // namespace
