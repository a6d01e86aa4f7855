// Attach time and fetch speed of our Firebird layer on the embedded engine, beside isql-fb
// reading the same rows to /dev/null.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/db/Query.h"
#include "support/TestDb.h"

namespace {
using Clock = std::chrono::steady_clock;
double since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}
}  // namespace

int main()
{
    // The table's row count, inserted server-side and used again for isql-fb's rows per second.
    const int rows = 100000;
    testdb::TempDir dir;
    std::string path = dir.file("BENCH.FDB");
    // A fresh database in the temporary folder, so earlier runs leave nothing in it.
    db::Connection::createDatabase(testdb::ownerParams(path));
    db::Connection c;
    c.params = testdb::ownerParams(path);
    c.connect();
    c.execute("CREATE TABLE T (ID INTEGER, NOME VARCHAR(40), VALOR NUMERIC(15,2), DATAE DATE, TAXA DOUBLE PRECISION)");
    // One EXECUTE BLOCK fills every row. For example, I = 8 gives VALOR 10.00 and TAXA 8/7.0.
    c.execute("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(rows) +
              ") DO BEGIN INSERT INTO T VALUES (:I, 'Previdência ' || :I, :I * 1.25, DATEADD(MOD(:I, 365) DAY TO "
              "DATE '2012-01-01'), :I / 7.0); I = I + 1; END END");
    c.disconnect();

    const int attaches = 20;
    auto t0 = Clock::now();
    for (int i = 0; i < attaches; ++i) {
        c.connect();
        c.disconnect();
    }
    // The mean of 20 attach and detach cycles on the database just filled.
    double attach = since(t0) / attaches;

    c.connect();
    db::Query q(&c);
    q.setSql("SELECT ID, NOME, VALOR, DATAE, TAXA FROM T");
    t0 = Clock::now();
    // Only open() is timed; recordCount is read after the timer stops.
    q.open();
    double ours = since(t0);
    size_t n = q.recordCount();
    q.close();
    c.disconnect();

    std::string sql = dir.file("q.sql");
    std::ofstream(sql) << "SET HEADING OFF;\nSELECT ID, NOME, VALOR, DATAE, TAXA FROM T;\n";
    // The same charset as our connection. The measured time also covers isql-fb's process start
    // and its own attach.
    std::string cmd = "isql-fb -q -ch " + c.params.charset + " -user SYSDBA -i " + sql + " " + path + " > /dev/null";
    t0 = Clock::now();
    int rc = std::system(cmd.c_str());
    double isql = since(t0);

    std::printf("embedded attach + detach: %.2f ms (mean of %d)\n", attach * 1000, attaches);
    // Rows per second is n over the open time alone.
    std::printf("our layer: %zu rows of 5 columns in %.3f s (%.0f rows/s)\n", n, ours, n / ours);
    std::printf("isql-fb  : %d rows in %.3f s (%.0f rows/s, including its attach)%s\n", rows, isql, rows / isql,
                rc == 0 ? "" : " [isql-fb failed]");
    std::printf("character set: our layer's connection %s, isql-fb -ch %s\n", c.params.charset.c_str(),
                c.params.charset.c_str());
    return 0;
}
