#pragma once
// Internal: the client library's master interface and the status-vector translation.
#include <firebird/Interface.h>

#include <string>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IProvider* provider();
Firebird::IUtil* util();

// Raises TDBXError with every GDS code of the vector and its message lines
// (without the generic "Dynamic SQL Error" / "SQL error code = N" lines).
[[noreturn]] void raise(const Firebird::IStatus* status);
[[noreturn]] void raise(const Firebird::FbException& e);

// A status wrapper that throws FbException; catch it with raise().
struct Status {
    Firebird::IStatus* raw;
    Firebird::ThrowStatusWrapper wrapper;
    Status() : raw(master()->getStatus()), wrapper(raw) {}
    ~Status() { raw->dispose(); }
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper; }
};

// Rolls back and releases a transaction without raising (for clean-up paths).
void rollbackQuietly(Firebird::ITransaction* tra);

constexpr unsigned CharsetWin1252 = 53;

}  // namespace db::fb
