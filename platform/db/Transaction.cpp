/*
 * Wraps one Firebird transaction handle held in tra_. The constructor connects and starts it,
 * select and execute run statements inside it through detail::runIn, and commit or rollback end it
 * and clear tra_, after which handle() throws EDatabaseError. The destructor rolls back whatever
 * is still open.
 */
#include "platform/db/Transaction.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/Firebird.h"
#include "platform/db/Statement.h"

namespace db {

Transaction::Transaction(Connection& connection, int lockWaitSeconds) : conn_(connection)
{
    conn_.connect();
    tra_ = conn_.startTransaction(lockWaitSeconds);
}

Transaction::~Transaction()
{
    if (tra_) fb::rollbackQuietly(tra_);
}

Firebird::ITransaction* Transaction::handle()
{
    if (!tra_) throw EDatabaseError("Transaction is not active");
    return tra_;
}

DataPacket Transaction::select(const std::string& sql, const std::vector<Value>& params)
{
    return detail::runIn(conn_, handle(), sql, params);
}

std::uint64_t Transaction::execute(const std::string& sql, const std::vector<Value>& params)
{
    std::uint64_t affected = 0;
    detail::runIn(conn_, handle(), sql, params, &affected);
    return affected;
}

void Transaction::commit()
{
    Firebird::ITransaction* tra = handle();
    try {
        fb::Status st;
        tra->commit(&st);  // releases the handle on success
        // tra_ is cleared only after commit returns; when it throws, tra_ keeps the handle,
        // active() stays true and the destructor rolls it back.
        tra_ = nullptr;
    } catch (const Firebird::FbException& e) {
        fb::raise(e);
    }
}

void Transaction::rollback()
{
    Firebird::ITransaction* tra = handle();
    try {
        fb::Status st;
        tra->rollback(&st);
        tra_ = nullptr;
    } catch (const Firebird::FbException& e) {
        fb::raise(e);
    }
}

}  // namespace db
