#pragma once
// Another user's transaction that ends while this one waits for it: a thread of its own watches the
// monitoring tables and commits or rolls it back once a statement of the waiting attachment runs.
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace testsupport {

// The server's number of a connection's attachment.
std::int64_t attachmentId(db::Connection& connection);

class EndsWhenWaitedOn {
public:
    // owner reads the monitoring tables; waiter is the attachment whose statement is to wait on other.
    // Gives up watching after a minute, or once finish() is called, and ends other all the same.
    EndsWhenWaitedOn(const db::ConnectionParams& owner, std::int64_t waiter, db::Transaction& other, bool commit);
    ~EndsWhenWaitedOn();
    EndsWhenWaitedOn(const EndsWhenWaitedOn&) = delete;
    EndsWhenWaitedOn& operator=(const EndsWhenWaitedOn&) = delete;

    // The waiting side has returned: stops watching and joins.
    void finish();
    // A statement of the waiting attachment was running when the transaction was ended.
    bool sawWait() const { return sawWait_; }

private:
    std::atomic<bool> finished_{false}, sawWait_{false};
    std::thread thread_;
};

}  // namespace testsupport
