/*
 * Holds the process-wide Firebird master, provider and util interfaces, each fetched once on first
 * use. The provider's first use also registers an exit handler that shuts the engine down. raise
 * turns an error status vector into a TDBXError carrying the readable message and every GDS code.
 * rollbackQuietly rolls back without throwing.
 */
#include "platform/db/Firebird.h"

#include <ibase.h>

#include <cstdlib>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

namespace db::fb {

namespace {

void shutdownEngine()
{
    // Lets the embedded engine's threads end before the process does.
    Firebird::IStatus* st = master()->getStatus();
    Firebird::CheckStatusWrapper w(st);
    provider()->shutdown(&w, 0, fb_shutrsn_app_stopped);
    st->dispose();
}

}  // namespace

Firebird::IMaster* master()
{
    // A function-local static is initialized once, even when first reached from several threads.
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* p = [] {
        auto* prov = master()->getDispatcher();
        // Registered on first use, so the engine is shut down at exit only when the provider was
        // ever used.
        std::atexit(shutdownEngine);
        return prov;
    }();
    return p;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

void raise(const Firebird::IStatus* status)
{
    std::vector<std::int64_t> codes;
    const intptr_t* v = status->getErrors();
    // Walk the vector to collect every GDS code.
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        intptr_t arg = *p++;
        switch (arg) {
        case isc_arg_gds: codes.push_back(*p++); break;
        case isc_arg_cstring: p += 2; break;
        default: ++p; break;
        }
    }
    std::string message;
    const ISC_STATUS* pv = reinterpret_cast<const ISC_STATUS*>(v);
    char buf[1024];
    bool first = true;
    // fb_interpret advances pv one message at a time; a leading "Dynamic SQL Error" line and any
    // "SQL error code = " line are dropped.
    while (fb_interpret(buf, sizeof buf, &pv) > 0) {
        std::string line = buf;
        if (first) {
            first = false;
            if (line == "Dynamic SQL Error") continue;
        }
        if (text::startsWith(line, "SQL error code = ")) continue;
        if (!message.empty()) message += "\n";
        message += line;
    }
    // A message that is not valid UTF-8 is read as WIN1252.
    if (!text::validUtf8(message)) message = win1252::toUtf8(message);
    throw TDBXError(message, std::move(codes));
}

void raise(const Firebird::FbException& e)
{
    raise(e.getStatus());
}

void rollbackQuietly(Firebird::ITransaction* tra)
{
    Status st;
    Firebird::CheckStatusWrapper w(st.raw);
    tra->rollback(&w);
    if (w.getState() & Firebird::IStatus::STATE_ERRORS) tra->release();
}

}  // namespace db::fb
