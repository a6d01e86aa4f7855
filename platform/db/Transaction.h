#pragma once
// One transaction on a connection spanning several statements: start, run statements with
// bound parameters, then commit or roll back. What is neither committed nor rolled back when
// the object goes away is rolled back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

class Transaction {
public:
    // Connects when needed and starts a read-committed transaction (wait or no-wait as the
    // connection's params say; lockWaitSeconds > 0 waits that long for a lock).
    explicit Transaction(Connection& connection, int lockWaitSeconds = 0);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Positional parameters ("?"); errors are TDBXError and leave the transaction usable.
    DataPacket select(const std::string& sql, const std::vector<Value>& params = {});
    // Returns the number of rows the statement inserted, updated or deleted.
    std::uint64_t execute(const std::string& sql, const std::vector<Value>& params = {});

    void commit();
    void rollback();
    bool active() const { return tra_ != nullptr; }
    Connection& connection() { return conn_; }

private:
    Firebird::ITransaction* handle();

    Connection& conn_;
    Firebird::ITransaction* tra_ = nullptr;
};

}  // namespace db
