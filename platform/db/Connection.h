#pragma once
// A connection to one Firebird database through libfbclient's OO API.
// A database path "host:path" reaches a server; a plain path opens the file with the
// embedded engine. Texts travel as WIN1252 and are UTF-8 in our code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace db {

struct ConnectionParams {
    std::string database;              // "host:path" or a plain path
    std::string user = "SYSDBA";
    std::string password;
    std::string role;                  // empty: none
    std::string charset = "WIN1252";   // connection character set
    bool waitOnLocks = false;          // false: no-wait transactions
};

class Connection {
public:
    explicit Connection(std::string name = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::string name;   // component name ("Conexao", "plano")
    int Tag = 0;
    ConnectionParams params;
    // Runs before every connect; may change params. An exception aborts the connect.
    std::function<void(Connection&)> beforeConnect;

    void connect();      // runs beforeConnect, then attaches; no-op when connected
    void disconnect();   // detaches; no-op when not connected
    bool connected() const;
    void setConnected(bool on) { on ? connect() : disconnect(); }
    void open() { connect(); }
    void close() { disconnect(); }

    // A new read-committed transaction (wait or no-wait as params say; with lockWaitSeconds > 0 it waits
    // that long for a lock another transaction holds); the caller commits or rolls back.
    Firebird::ITransaction* startTransaction(int lockWaitSeconds = 0);
    Firebird::IAttachment* attachment();

    // Runs one statement in its own transaction and commits; returns the rows it produced.
    DataPacket select(const std::string& sql, const std::vector<Value>& params = {});
    void execute(const std::string& sql, const std::vector<Value>& params = {});

    // Creates a database file (dialect 3, default character set WIN1252) and leaves it detached.
    static void createDatabase(const ConnectionParams& params, int pageSize = 8192);
    // Drops the database of params (attaches first).
    static void dropDatabase(const ConnectionParams& params);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Runs an SQL script: statements end with the current terminator (";" unless SET TERM changes it);
// comments and quoted texts are honoured. Each statement commits on its own.
void runScript(Connection& conn, const std::string& script);
// Splits a script as runScript does (for tests and tools).
std::vector<std::string> splitScript(const std::string& script);

// The client library shuts every connection of the process on SIGINT and SIGTERM and leaves the
// program running without them; this makes it leave the connections, and the ending, to the program.
void keepConnectionsOnSignals();
// Detaches every connection of the process at once, rolling back what was not committed, and closes
// the engine, which removes its lock files (the process then ends).
void shutdownClient();

// Firebird reads a user's rights once per attachment: a statement refused for lack of rights is refused
// again on that attachment after the right is granted, and passes on a new one.
bool refusedForLackOfRights(const std::vector<std::int64_t>& statusCodes);
// A value that a unique key or index holds already, committed by another transaction or held by one past
// the lock wait, or written before by the same transaction.
bool refusedAsDuplicate(const std::vector<std::int64_t>& statusCodes);
// A row that another transaction changed or holds (the lock waited for in vain, or changed during the wait).
bool refusedByLock(const std::vector<std::int64_t>& statusCodes);
// Statements this process has prepared and run, for measurements.
std::uint64_t statementsRun();

// The connection to the database is gone (the server stopped, the network or the attachment cut).
bool connectionLost(const std::vector<std::int64_t>& statusCodes);

// A change refused because the database is read-only.
bool refusedAsReadOnly(const std::vector<std::int64_t>& statusCodes);

// Tells whether the Firebird client library named by a configuration value can be loaded.
// Windows names ("fbclient.dll", any case) stand for libfbclient.so.2.
bool clientLibraryLoads(const std::string& name, std::string* resolved = nullptr);

}  // namespace db
