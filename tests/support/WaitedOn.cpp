/*
 * Lets a test make one attachment wait on another's transaction. A background thread polls the
 * monitoring tables over its own owner connection, and ends the other transaction once the waiter
 * has a running statement, after a minute, or after finish(). The destructor calls finish, so the
 * thread is joined before the object goes.
 */
#include "support/WaitedOn.h"

#include <chrono>

namespace testsupport {

std::int64_t attachmentId(db::Connection& connection)
{
    // RDB$DATABASE has one row, so the select yields this connection's attachment id once.
    return connection.select("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").rows.at(0)[0].asInteger();
}

EndsWhenWaitedOn::EndsWhenWaitedOn(const db::ConnectionParams& owner, std::int64_t waiter, db::Transaction& other,
                                   bool commit)
    : thread_([this, owner, waiter, &other, commit] {
          try {
              db::Connection monitor;
              monitor.params = owner;
              monitor.connect();
              const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
              while (!finished_ && std::chrono::steady_clock::now() < limit) {
                  const DataPacket running = monitor.select(
                      "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND MON$STATE = 1",
                      {Value(waiter)});
                  // MON$STATE 1 marks a running statement; sawWait_ is set only here, so a timeout
                  // or finish() leaves it false.
                  if (running.rows.at(0)[0].asInteger() > 0) {
                      sawWait_ = true;
                      break;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          } catch (...) {
          }
          try {
              commit ? other.commit() : other.rollback();
          } catch (...) {
          }
      })
{
}

EndsWhenWaitedOn::~EndsWhenWaitedOn()
{
    finish();
}

void EndsWhenWaitedOn::finish()
{
    // The flag is set before joining, so the polling loop, which checks it every 20 ms, stops
    // instead of running out its minute.
    finished_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace testsupport
