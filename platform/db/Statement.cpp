/*
 * Prepares and runs one SQL statement through the Firebird client interfaces, converting between
 * Values and the client's message buffers. runIn prepares the text, converted to Windows-1252, in
 * a given transaction. bindParams builds an input message typed after each value, describe maps
 * the output metadata to FieldDefs and buffer offsets, and decodeRow turns each fetched buffer
 * into Values, reading blobs in the same transaction. run wraps runIn in a transaction of its own,
 * committing on success and rolling back on any exception. Client exceptions are converted by
 * fb::raise, and an atomic counter counts each statement started.
 */
#include "platform/db/Statement.h"

#include <ibase.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Firebird.h"

using namespace Firebird;

namespace db::detail {

namespace {

// Deleter for interface objects: it drops the reference with release() instead of deleting.
template <typename T>
struct Releaser {
    void operator()(T* p) const
    {
        if (p) p->release();
    }
};
template <typename T>
using Ref = std::unique_ptr<T, Releaser<T>>;

// Reads the raw integer in the width its type declares; memcpy avoids unaligned reads, and callers
// apply the scale.
int64_t scaledInt(unsigned type, const unsigned char* p)
{
    switch (type) {
    case SQL_SHORT: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case SQL_LONG: { int32_t v; std::memcpy(&v, p, 4); return v; }
    default: { int64_t v; std::memcpy(&v, p, 8); return v; }
    }
}

Date decodeDate(ISC_DATE d)
{
    unsigned y = 0, m = 0, day = 0;
    fb::util()->decodeDate(d, &y, &m, &day);
    return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(day)};
}

Timestamp decodeTime(Date date, ISC_TIME t)
{
    unsigned h = 0, mi = 0, s = 0, f = 0;
    fb::util()->decodeTime(t, &h, &mi, &s, &f);
    return Timestamp{date, static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(f)};
}

// Reads segments of up to 32768 bytes; both a full and a partial segment are appended, and any
// other result ends the loop.
std::string readBlob(IAttachment* att, ITransaction* tra, ISC_QUAD* id)
{
    fb::Status st;
    Ref<IBlob> blob(att->openBlob(&st, tra, id, 0, nullptr));
    std::string data;
    char buf[32768];
    for (;;) {
        unsigned len = 0;
        int r = blob->getSegment(&st, sizeof buf, buf, &len);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
            data.append(buf, len);
        } else {
            break;
        }
    }
    blob->close(&st);
    // After a successful close the unique_ptr gives up the interface without releasing it again;
    // if close throws, the deleter still releases it.
    blob.release();
    return data;
}

// Creates the blob in the statement's transaction and writes it in chunks of at most 32768 bytes;
// the returned id is what the parameter carries. Empty bytes give a blob with no segments.
ISC_QUAD writeBlob(IAttachment* att, ITransaction* tra, const Bytes& bytes)
{
    fb::Status st;
    ISC_QUAD id{};
    Ref<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    size_t off = 0;
    while (off < bytes.size()) {
        unsigned n = static_cast<unsigned>(std::min<size_t>(32768, bytes.size() - off));
        blob->putSegment(&st, n, bytes.data() + off);
        off += n;
    }
    blob->close(&st);
    blob.release();
    return id;
}

// fields feed the packet, cols drive decodeRow, and length sizes the fetch buffer.
struct OutputLayout {
    std::vector<FieldDef> fields;
    struct Col {
        unsigned type, subType, offset, nullOffset, length;
        int scale;
        unsigned charset;
    };
    std::vector<Col> cols;
    unsigned length = 0;
};

OutputLayout describe(IMessageMetadata* meta)
{
    fb::Status st;
    OutputLayout out;
    unsigned n = meta->getCount(&st);
    out.length = meta->getMessageLength(&st);
    for (unsigned i = 0; i < n; ++i) {
        // Clearing the low bit drops the nullable mark, so a nullable column's type compares equal
        // to the plain constant in the switches below.
        OutputLayout::Col c{meta->getType(&st, i) & ~1u, static_cast<unsigned>(meta->getSubType(&st, i)),
                            meta->getOffset(&st, i), meta->getNullOffset(&st, i), meta->getLength(&st, i),
                            meta->getScale(&st, i), meta->getCharSet(&st, i)};
        FieldDef f;
        // The alias is used when there is one, otherwise the column name.
        f.name = meta->getAlias(&st, i);
        if (f.name.empty()) f.name = meta->getField(&st, i);
        switch (c.type) {
        case SQL_TEXT:
        case SQL_VARYING:
            f.type = FieldType::String;
            f.size = static_cast<int>(c.length);
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // A negative scale marks a fixed-point number: scale -2 gives a Decimal field with
            // scale 2.
            f.type = c.scale < 0 ? FieldType::Decimal : FieldType::Integer;
            f.scale = -c.scale;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: f.type = FieldType::Float; break;
        case SQL_TYPE_DATE: f.type = FieldType::Date; break;
        case SQL_TYPE_TIME: f.type = FieldType::Time; break;
        case SQL_TIMESTAMP: f.type = FieldType::Timestamp; break;
        // Text blobs (sub-type 1) read as strings; every other blob reads as bytes.
        case SQL_BLOB: f.type = c.subType == 1 ? FieldType::String : FieldType::Blob; break;
        case SQL_BOOLEAN: f.type = FieldType::Boolean; break;
        default: f.type = FieldType::Unknown; break;
        }
        out.fields.push_back(std::move(f));
        out.cols.push_back(c);
    }
    return out;
}

std::vector<Value> decodeRow(const OutputLayout& layout, const unsigned char* buf, IAttachment* att,
                             ITransaction* tra)
{
    std::vector<Value> row;
    row.reserve(layout.cols.size());
    for (const auto& c : layout.cols) {
        int16_t nullFlag;
        // A nonzero null indicator gives a null Value whatever the data bytes hold.
        std::memcpy(&nullFlag, buf + c.nullOffset, 2);
        if (nullFlag) {
            row.emplace_back();
            continue;
        }
        const unsigned char* p = buf + c.offset;
        switch (c.type) {
        case SQL_TEXT:
            // A fixed-length text is taken whole, including its padding.
            row.emplace_back(win1252::toUtf8(std::string(reinterpret_cast<const char*>(p), c.length)));
            break;
        case SQL_VARYING: {
            uint16_t len;
            // A variable text has a two-byte length before its bytes.
            std::memcpy(&len, p, 2);
            row.emplace_back(win1252::toUtf8(std::string(reinterpret_cast<const char*>(p + 2), len)));
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            int64_t v = scaledInt(c.type, p);
            // A stored 12345 with scale -2 becomes Decimal{12345, 2}, that is 123.45.
            if (c.scale < 0)
                row.emplace_back(Decimal{v, -c.scale});
            else
                row.emplace_back(v);
            break;
        }
        case SQL_FLOAT: { float f; std::memcpy(&f, p, 4); row.emplace_back(static_cast<double>(f)); break; }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: { double d; std::memcpy(&d, p, 8); row.emplace_back(d); break; }
        case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, p, 4); row.emplace_back(decodeDate(d)); break; }
        case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, p, 4); row.emplace_back(decodeTime(Date{}, t)); break; }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            row.emplace_back(decodeTime(decodeDate(ts.timestamp_date), ts.timestamp_time));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            std::string data = readBlob(att, tra, &id);
            if (c.subType == 1)
                row.emplace_back(win1252::toUtf8(data));
            else
                row.emplace_back(Bytes(data.begin(), data.end()));
            break;
        }
        // Booleans are returned as the integers 1 and 0.
        case SQL_BOOLEAN: row.emplace_back(std::int64_t{*p ? 1 : 0}); break;
        default: row.emplace_back(); break;
        }
    }
    return row;
}

// Builds the input message from our values: each parameter is sent in the value's own type and
// the server converts it to the parameter's.
struct Input {
    Ref<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
};

// Each non-null parameter is retyped after its Value, and the server converts it to the type
// described. A null parameter keeps the described type and only gets its null indicator. Adding 1
// to a type makes the parameter nullable, so its indicator is read.
Input bindParams(IStatement* stmt, const std::vector<Value>& params, IAttachment* att, ITransaction* tra)
{
    fb::Status st;
    Input in;
    Ref<IMessageMetadata> described(stmt->getInputMetadata(&st));
    unsigned n = described->getCount(&st);
    if (n != params.size())
        throw TDBXError("Número de parâmetros incorreto: o comando espera " + std::to_string(n) + ", recebeu " +
                        std::to_string(params.size()));
    // With no parameters, meta stays null and the buffer empty, and both are passed as they are.
    if (n == 0) return in;
    Ref<IMetadataBuilder> b(described->getBuilder(&st));
    std::vector<std::string> texts(n);
    for (unsigned i = 0; i < n; ++i) {
        const auto& s = params[i].storage();
        if (std::holds_alternative<std::monostate>(s)) continue;
        if (std::holds_alternative<std::int64_t>(s)) {
            b->setType(&st, i, SQL_INT64 + 1);
            b->setLength(&st, i, 8);
            b->setScale(&st, i, 0);
        } else if (std::holds_alternative<double>(s)) {
            b->setType(&st, i, SQL_DOUBLE + 1);
            b->setLength(&st, i, 8);
            b->setScale(&st, i, 0);
        } else if (auto d = std::get_if<Decimal>(&s)) {
            b->setType(&st, i, SQL_INT64 + 1);
            b->setLength(&st, i, 8);
            // A Decimal is sent as its raw integer with a negative scale: {12345, 2} goes out as
            // INT64 12345 with scale -2.
            b->setScale(&st, i, -d->scale);
        } else if (auto t = std::get_if<std::string>(&s)) {
            texts[i] = win1252::fromUtf8(*t);
            b->setType(&st, i, SQL_VARYING + 1);
            // The declared length is the converted text's byte count, at least 1, and the two-byte
            // prefix written below carries the actual length.
            b->setLength(&st, i, std::max<unsigned>(1, static_cast<unsigned>(texts[i].size())));
            b->setCharSet(&st, i, fb::CharsetWin1252);
            b->setScale(&st, i, 0);
        } else if (std::holds_alternative<Date>(s)) {
            b->setType(&st, i, SQL_TYPE_DATE + 1);
            b->setLength(&st, i, 4);
        } else if (std::holds_alternative<Timestamp>(s)) {
            b->setType(&st, i, SQL_TIMESTAMP + 1);
            b->setLength(&st, i, 8);
        } else if (std::holds_alternative<Bytes>(s)) {
            b->setType(&st, i, SQL_BLOB + 1);
            b->setSubType(&st, i, 0);
            b->setLength(&st, i, 8);
        }
    }
    // The offsets are read from the built metadata only after every type is set, because the types
    // decide the layout.
    in.meta.reset(b->getMetadata(&st));
    in.buffer.assign(in.meta->getMessageLength(&st), 0);
    for (unsigned i = 0; i < n; ++i) {
        unsigned char* p = in.buffer.data() + in.meta->getOffset(&st, i);
        // -1 marks a null; the data bytes then stay zero.
        int16_t nullFlag = params[i].isNull() ? -1 : 0;
        std::memcpy(in.buffer.data() + in.meta->getNullOffset(&st, i), &nullFlag, 2);
        const auto& s = params[i].storage();
        if (auto v = std::get_if<std::int64_t>(&s)) {
            std::memcpy(p, v, 8);
        } else if (auto v = std::get_if<double>(&s)) {
            std::memcpy(p, v, 8);
        } else if (auto v = std::get_if<Decimal>(&s)) {
            std::memcpy(p, &v->value, 8);
        } else if (std::holds_alternative<std::string>(s)) {
            uint16_t len = static_cast<uint16_t>(texts[i].size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, texts[i].data(), len);
        } else if (auto v = std::get_if<Date>(&s)) {
            ISC_DATE d = fb::util()->encodeDate(v->year, v->month, v->day);
            std::memcpy(p, &d, 4);
        } else if (auto v = std::get_if<Timestamp>(&s)) {
            ISC_TIMESTAMP ts;
            ts.timestamp_date = fb::util()->encodeDate(v->date.year, v->date.month, v->date.day);
            ts.timestamp_time = fb::util()->encodeTime(v->hour, v->minute, v->second, v->fraction);
            std::memcpy(p, &ts, sizeof ts);
        } else if (auto v = std::get_if<Bytes>(&s)) {
            // The blob is written now, in the same transaction, before the statement runs.
            ISC_QUAD id = writeBlob(att, tra, *v);
            std::memcpy(p, &id, sizeof id);
        }
    }
    return in;
}

// Counts every runIn call, including those that fail; being atomic, it can be read from any
// thread.
std::atomic<std::uint64_t> statements{0};  // run so far

}  // namespace

// Select statements are opened as a cursor and every row is fetched. Other statements run once and
// may return a single output row, and only they report affected rows.
DataPacket runIn(Connection& conn, ITransaction* tra, const std::string& sql, const std::vector<Value>& params,
                 std::uint64_t* affected)
{
    IAttachment* att = conn.attachment();
    DataPacket packet;
    ++statements;
    try {
        fb::Status st;
        std::string wire = win1252::fromUtf8(sql);
        Ref<IStatement> stmt(att->prepare(&st, tra, static_cast<unsigned>(wire.size()), wire.c_str(), 3,
                                          IStatement::PREPARE_PREFETCH_METADATA));
        Input in = bindParams(stmt.get(), params, att, tra);
        Ref<IMessageMetadata> outMeta(stmt->getOutputMetadata(&st));
        OutputLayout layout = describe(outMeta.get());
        packet.fields = layout.fields;
        // The buffer has at least one byte, so data() stays valid when the statement returns no
        // columns.
        std::vector<unsigned char> buf(std::max(1u, layout.length));
        unsigned type = stmt->getType(&st);
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            Ref<IResultSet> rs(stmt->openCursor(&st, tra, in.meta.get(), in.buffer.data(), outMeta.get(), 0));
            while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK)
                packet.rows.push_back(decodeRow(layout, buf.data(), att, tra));
            rs->close(&st);
            rs.release();
        } else {
            bool hasOut = !layout.cols.empty();
            stmt->execute(&st, tra, in.meta.get(), in.buffer.data(), hasOut ? outMeta.get() : nullptr,
                          hasOut ? buf.data() : nullptr);
            if (hasOut) packet.rows.push_back(decodeRow(layout, buf.data(), att, tra));
            if (affected) *affected = stmt->getAffectedRecords(&st);
        }
        // free disposes of the statement, so ownership is given up afterwards, as with the result
        // set.
        stmt->free(&st);
        stmt.release();
    } catch (const FbException& e) {
        // By the time the error is converted, unwinding has already released every interface still
        // held.
        fb::raise(e);
    }
    return packet;
}

// A failing commit is converted inside and then caught by the outer handler, so the transaction is
// rolled back quietly before the error propagates.
DataPacket run(Connection& conn, const std::string& sql, const std::vector<Value>& params)
{
    ITransaction* tra = conn.startTransaction();
    try {
        DataPacket packet = runIn(conn, tra, sql, params);
        try {
            fb::Status st;
            tra->commit(&st);
        } catch (const FbException& e) {
            fb::raise(e);
        }
        return packet;
    } catch (...) {
        fb::rollbackQuietly(tra);
        throw;
    }
}

}  // namespace db::detail

namespace db {
std::uint64_t statementsRun()
{
    // Each statement started by runIn is counted, whether or not it succeeded.
    return detail::statements.load();
}
}  // namespace db
