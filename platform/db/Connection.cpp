/*
 * Connects a Connection to a Firebird database through the client library's OO interface. buildDpb
 * turns the parameters into an attachment buffer, and attach uses that buffer to attach to a
 * database or create one. The resulting IAttachment is kept in Impl until disconnect detaches it.
 * FbException thrown by interface calls is turned into TDBXError by fb::raise, and statements run
 * through detail::run. Free functions install a shutdown callback, test that the client library
 * loads, and check status code vectors for known error groups.
 */
#include "platform/db/Connection.h"

#include <dlfcn.h>
#include <ibase.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Firebird.h"
#include "platform/db/Statement.h"

using namespace Firebird;

namespace db {

namespace {

// Attachment parameters for a connection's user, password, role and character set.
IXpbBuilder* buildDpb(const ConnectionParams& p, bool create, int pageSize)
{
    fb::Status st;
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    // User, password and role are converted from UTF-8 to WIN1252; an empty one adds no tag at
    // all.
    if (!p.user.empty()) dpb->insertString(&st, isc_dpb_user_name, win1252::fromUtf8(p.user).c_str());
    if (!p.password.empty()) dpb->insertString(&st, isc_dpb_password, win1252::fromUtf8(p.password).c_str());
    if (!p.role.empty()) dpb->insertString(&st, isc_dpb_sql_role_name, win1252::fromUtf8(p.role).c_str());
    // An empty charset is sent as "NONE"; any other name is passed as given, without conversion.
    dpb->insertString(&st, isc_dpb_lc_ctype, p.charset.empty() ? "NONE" : p.charset.c_str());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    // Only a new database gets a page size, WIN1252 as its default character set and dialect 3;
    // attaching to an existing one leaves those as stored.
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(&st, isc_dpb_set_db_sql_dialect, 3);
    }
    return dpb;
}

// Attaches to the database of p, or creates it first.
IAttachment* attach(const ConnectionParams& p, bool create, int pageSize)
{
    fb::Status st;
    IXpbBuilder* dpb = buildDpb(p, create, pageSize);
    std::string path = win1252::fromUtf8(p.database);
    // The buffer is disposed on both paths, after a successful call and before rethrowing, so a
    // failed attach does not leak it.
    try {
        IAttachment* att =
            create ? fb::provider()->createDatabase(&st, path.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
                   : fb::provider()->attachDatabase(&st, path.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        return att;
    } catch (...) {
        dpb->dispose();
        throw;
    }
}

// Refuses the client library's own shutdown on a signal; any other shutdown (the process exiting)
// goes ahead.
int refuseShutdownOnSignal(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;  // non-zero refuses
}

// CheckStatusWrapper collects errors instead of throwing, so a failing detach is silent; the
// interface is then released to drop its reference.
void releaseQuietly(IAttachment* att)
{
    fb::Status st;
    CheckStatusWrapper w(st.raw);
    att->detach(&w);
    if (w.getState() & IStatus::STATE_ERRORS) att->release();
}

}  // namespace

struct Connection::Impl {
    IAttachment* attachment = nullptr;
};

Connection::Connection(std::string n) : name(std::move(n)), d(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    disconnect();
}

bool Connection::connected() const
{
    return d->attachment != nullptr;
}

void Connection::connect()
{
    if (connected()) return;
    if (beforeConnect) beforeConnect(*this);
    if (connected()) return;  // the hook may have connected through another path
    try {
        d->attachment = attach(params, false, 0);
    } catch (const FbException& e) {
        // fb::raise throws TDBXError with the status codes, and d->attachment stays null.
        fb::raise(e);
    }
}

void Connection::disconnect()
{
    if (!d->attachment) return;
    IAttachment* att = d->attachment;
    // The pointer is cleared before detaching so that connected() is false even if detaching
    // fails, and a second call, such as the one from the destructor, does nothing.
    d->attachment = nullptr;
    releaseQuietly(att);
}

IAttachment* Connection::attachment()
{
    if (!d->attachment)
        throw TDBXError((name.empty() ? std::string("Connection") : name) + ": não conectado ao banco de dados");
    return d->attachment;
}

ITransaction* Connection::startTransaction(int lockWaitSeconds)
{
    IAttachment* att = attachment();
    try {
        fb::Status st;
        IXpbBuilder* tpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_read_committed);
        // With rec_version, a read takes the last committed version of a row instead of stopping
        // on an uncommitted one.
        tpb->insertTag(&st, isc_tpb_rec_version);
        // Example: lockWaitSeconds 10 gives a wait with a 10-second lock timeout; 0 lets
        // params.waitOnLocks choose between wait and nowait, with no timeout.
        if (lockWaitSeconds > 0) {
            tpb->insertTag(&st, isc_tpb_wait);
            tpb->insertInt(&st, isc_tpb_lock_timeout, lockWaitSeconds);
        } else {
            tpb->insertTag(&st, params.waitOnLocks ? isc_tpb_wait : isc_tpb_nowait);
        }
        tpb->insertTag(&st, isc_tpb_write);
        ITransaction* tra = nullptr;
        // The inner catch only disposes the buffer; an FbException still reaches the outer handler
        // and fb::raise.
        try {
            tra = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
        return tra;
    } catch (const FbException& e) {
        fb::raise(e);
    }
}

DataPacket Connection::select(const std::string& sql, const std::vector<Value>& p)
{
    return detail::run(*this, sql, p);
}

void Connection::execute(const std::string& sql, const std::vector<Value>& p)
{
    detail::run(*this, sql, p);
}

void Connection::createDatabase(const ConnectionParams& params, int pageSize)
{
    try {
        // The attachment made by creating the database is detached at once, so the file is left
        // unattached.
        releaseQuietly(attach(params, true, pageSize));
    } catch (const FbException& e) {
        fb::raise(e);
    }
}

void Connection::dropDatabase(const ConnectionParams& params)
{
    Connection c;
    c.params = params;
    c.connect();
    try {
        fb::Status st;
        c.d->attachment->dropDatabase(&st);
        // Clearing the pointer keeps the destructor from detaching a dropped database; if the drop
        // throws, the pointer stays and the destructor detaches it.
        c.d->attachment = nullptr;
    } catch (const FbException& e) {
        fb::raise(e);
    }
}

void keepConnectionsOnSignals()
{
    ISC_STATUS_ARRAY status{};
    // Registering for the confirmation phase lets refuseShutdownOnSignal veto a shutdown; the
    // status array is not examined.
    fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr);
}

void shutdownClient()
{
    // Waits up to 5000 milliseconds for the shutdown to finish.
    fb_shutdown(5000, fb_shutrsn_app_stopped);
}

bool clientLibraryLoads(const std::string& name, std::string* resolved)
{
    std::string lib = text::trim(name);
    std::string lower = text::lowerAscii(lib);
    // Example: " FBClient.DLL " is trimmed and lowered to "fbclient.dll", so libfbclient.so.2 is
    // tried; any other name goes to dlopen trimmed, in its own case.
    if (lower.empty() || lower == "fbclient.dll" || lower == "fbclient") lib = "libfbclient.so.2";
    // RTLD_NOW resolves every symbol immediately, so a library with unresolved symbols fails here;
    // the handle is closed at once because only loadability is tested.
    void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return false;
    if (resolved) *resolved = lib;
    dlclose(h);
    return true;
}

namespace {

bool hasAnyCode(const std::vector<std::int64_t>& codes, std::initializer_list<std::int64_t> wanted)
{
    for (std::int64_t c : codes)
        for (std::int64_t w : wanted)
            if (c == w) return true;
    return false;
}

}  // namespace

bool refusedForLackOfRights(const std::vector<std::int64_t>& statusCodes)
{
    return hasAnyCode(statusCodes, {isc_no_priv, isc_dyn_no_priv});
}

bool refusedAsDuplicate(const std::vector<std::int64_t>& statusCodes)
{
    return hasAnyCode(statusCodes, {isc_unique_key_violation, isc_no_dup});
}

bool refusedByLock(const std::vector<std::int64_t>& statusCodes)
{
    return hasAnyCode(statusCodes, {isc_lock_conflict, isc_deadlock, isc_update_conflict});
}

bool connectionLost(const std::vector<std::int64_t>& statusCodes)
{
    return hasAnyCode(statusCodes, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                    isc_conn_lost, isc_att_shutdown});
}

bool refusedAsReadOnly(const std::vector<std::int64_t>& statusCodes)
{
    return hasAnyCode(statusCodes, {isc_read_only_database, isc_read_only_trans});
}

}  // namespace db
