/*
 * Writes a provider's changed rows back to one table as INSERT, UPDATE and DELETE statements, and
 * fetches rows through a Query. apply finds the table (tableName, or the first FROM of the command
 * text) and opens one Transaction. For each row it flags the key columns from keyFields and lets
 * BeforeUpdateRecord adjust or write the row; otherwise write picks the statement by the row's
 * kind. An update or delete that touches no row becomes RowNotFound. Each refusal is kept per row
 * in ApplyResult, and after the loop the error count and the whole flag decide between rollback
 * and commit.
 */
#include "platform/db/Provider.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

namespace db {

namespace {

// A shared null that oldValue and newValue return by reference when the row has no values on that
// side; being a function-local static, it outlives every call.
const Value& nullValue()
{
    static const Value v;
    return v;
}

// An unquoted name must begin with a letter or "_"; digits and "$" may only follow it (see
// identChar).
bool identStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

using detail::identChar;

// A column or table name as SQL text: plain when the server would read it back unchanged.
std::string quoteName(const std::string& name)
{
    // A name stays bare only when it starts like an identifier and has no lower-case letter and no
    // other character, because the server upper-cases unquoted names: CODE is returned as it is,
    // while Code becomes "Code" so that its case survives.
    bool plain = !name.empty() && identStart(name[0]);
    for (char c : name)
        if (!identChar(c) || std::islower(static_cast<unsigned char>(c))) plain = false;
    if (plain) return name;
    std::string quoted = "\"";
    // A double quote inside the name is doubled, the SQL escape within a quoted name: a"b becomes
    // "a""b".
    quoted += text::replaceAll(name, "\"", "\"\"");
    quoted += '"';
    return quoted;
}

// Text blobs (strings without a length) and blobs cannot be compared in a search.
bool searchable(const FieldDef& f)
{
    if (f.type == FieldType::Blob) return false;
    if (f.type == FieldType::String && f.size <= 0) return false;
    return true;
}

// SQL text with its "?" markers and the values for them, in the same order; every builder pushes a
// parameter exactly where it appends a marker.
struct Statement {
    std::string sql;
    std::vector<Value> params;
};

// Key columns are searched in every mode. WhereAll adds every inWhere column, and WhereChanged
// adds only the inWhere columns the update changes; changed is false for a delete, so a delete
// under WhereChanged searches by keys alone. Columns that searchable rejects are skipped even when
// they are keys.
void appendSearch(Statement& st, const UpdateRow& row, UpdateMode mode)
{
    const auto& fields = *row.fields;
    std::string where;
    for (size_t i = 0; i < fields.size(); ++i) {
        const ProviderFlags& f = row.flags[i];
        bool use = f.inKey;
        if (mode == UpdateMode::WhereAll) use = use || f.inWhere;
        if (mode == UpdateMode::WhereChanged) use = use || (f.inWhere && row.changed(i));
        if (!use || !searchable(fields[i])) continue;
        if (!where.empty()) where += " AND ";
        // The search uses the values as read, so a row another transaction has changed since then
        // no longer matches. A null becomes IS NULL without a parameter, because "= ?" with a null
        // never matches.
        const Value& v = row.oldValues[i];
        if (v.isNull()) {
            where += quoteName(fields[i].name) + " IS NULL";
        } else {
            where += quoteName(fields[i].name) + " = ?";
            st.params.push_back(v);
        }
    }
    // When no column qualifies (for example WhereKeyOnly with no keyFields), it throws rather than
    // emit an update or delete without a WHERE.
    if (where.empty()) throw EDatabaseError("No key specified to find the row");
    // The WHERE parameters are pushed after any SET parameters, which matches the order of the
    // markers in the finished text.
    st.sql += " WHERE " + where + " ROWS 1";
}

// Example: with columns A=1, B=null and C='x', all inUpdate, the result is INSERT INTO T (A, C)
// VALUES (?, ?) with the parameters 1 and 'x'. When every column is skipped, DEFAULT VALUES is
// used.
Statement insertStatement(const std::string& table, const UpdateRow& row)
{
    const auto& fields = *row.fields;
    Statement st;
    std::string columns, marks;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Null columns are left out, so that the table's defaults apply.
        if (!row.flags[i].inUpdate || row.newValues[i].isNull()) continue;
        if (!columns.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += quoteName(fields[i].name);
        marks += "?";
        st.params.push_back(row.newValues[i]);
    }
    st.sql = "INSERT INTO " + quoteName(table) +
             (columns.empty() ? " DEFAULT VALUES" : " (" + columns + ") VALUES (" + marks + ")");
    return st;
}

// Only columns that are both inUpdate and changed go into SET. With none it returns nullopt, and
// write then sends nothing for the row.
std::optional<Statement> updateStatement(const std::string& table, const UpdateRow& row, UpdateMode mode)
{
    const auto& fields = *row.fields;
    Statement st;
    std::string set;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!row.flags[i].inUpdate || !row.changed(i)) continue;
        if (!set.empty()) set += ", ";
        set += quoteName(fields[i].name) + " = ?";
        st.params.push_back(row.newValues[i]);
    }
    if (set.empty()) return std::nullopt;
    st.sql = "UPDATE " + quoteName(table) + " SET " + set;
    appendSearch(st, row, mode);
    return st;
}

// There is no column list; the search alone picks the row.
Statement deleteStatement(const std::string& table, const UpdateRow& row, UpdateMode mode)
{
    Statement st;
    st.sql = "DELETE FROM " + quoteName(table);
    appendSearch(st, row, mode);
    return st;
}

// An update or delete whose row is no longer as it was read.
class RowNotFound : public EDatabaseError {
public:
    RowNotFound() : EDatabaseError("Record not found or changed by another user") {}
};

// The row count of an insert is not checked. For Modify and Delete, zero affected rows means the
// row no longer matches its values as read, so RowNotFound is thrown. A modify with nothing
// changed sends nothing and is not a refusal.
void write(Transaction& tr, const std::string& table, const UpdateRow& row, UpdateMode mode)
{
    switch (row.kind) {
    case UpdateKind::Insert: {
        Statement st = insertStatement(table, row);
        tr.execute(st.sql, st.params);
        return;
    }
    case UpdateKind::Modify: {
        auto st = updateStatement(table, row, mode);
        if (st && tr.execute(st->sql, st->params) == 0) throw RowNotFound();
        return;
    }
    case UpdateKind::Delete: {
        Statement st = deleteStatement(table, row, mode);
        if (tr.execute(st.sql, st.params) == 0) throw RowNotFound();
        return;
    }
    }
}

}  // namespace

// A case-insensitive linear search; a row whose fields pointer is null gives -1 for every name.
int UpdateRow::indexOf(const std::string& field) const
{
    for (size_t i = 0; fields && i < fields->size(); ++i)
        if (text::sameText((*fields)[i].name, field)) return static_cast<int>(i);
    return -1;
}

const Value& UpdateRow::oldValue(const std::string& field) const
{
    int i = indexOf(field);
    if (i < 0) throw EDatabaseError("Field '" + field + "' not found");
    // An insert has no old values, so the shared null is returned instead of indexing an empty
    // vector.
    return oldValues.empty() ? nullValue() : oldValues[static_cast<size_t>(i)];
}

const Value& UpdateRow::newValue(const std::string& field) const
{
    int i = indexOf(field);
    if (i < 0) throw EDatabaseError("Field '" + field + "' not found");
    return newValues.empty() ? nullValue() : newValues[static_cast<size_t>(i)];
}

ProviderFlags& UpdateRow::flagsOf(const std::string& field)
{
    int i = indexOf(field);
    if (i < 0) throw EDatabaseError("Field '" + field + "' not found");
    // Relies on flags having one entry per field, which apply sets before BeforeUpdateRecord runs.
    return flags[static_cast<size_t>(i)];
}

bool UpdateRow::changed(size_t column) const
{
    // Only a modify has both old and new values; for inserts and deletes one vector is empty, and
    // this early return also avoids indexing it.
    if (kind != UpdateKind::Modify) return false;
    return !(oldValues[column] == newValues[column]);
}

// Walks the text token by token, skipping quoted texts and comments and tracking parenthesis
// depth, so that a FROM inside a subquery is ignored. Example: "select (select x from a) from b"
// passes the inner FROM at depth 1 and returns "B".
std::string tableOfSelect(const std::string& sql)
{
    int depth = 0;
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (size_t end = detail::skipQuotedOrComment(sql, i); end != i) {
            i = end;
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            ++i;
        } else if (identStart(c)) {
            size_t e = i;
            while (e < sql.size() && identChar(sql[e])) ++e;
            bool from = depth == 0 && text::sameText(sql.substr(i, e - i), "FROM");
            i = e;
            if (!from) continue;
            while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
            // A quoted name is read up to its closing quote with doubled quotes undone, and its
            // case is kept; a name left unclosed gives "".
            if (i < sql.size() && sql[i] == '"') {
                std::string name;
                for (size_t k = i + 1; k < sql.size(); ++k) {
                    if (sql[k] == '"') {
                        if (k + 1 < sql.size() && sql[k + 1] == '"') {
                            name += '"';
                            ++k;
                            continue;
                        }
                        return name;
                    }
                    name += sql[k];
                }
                return {};
            }
            // If an unquoted identifier does not follow FROM (for example "FROM (select ...)"), e
            // stays at i and the result is "".
            e = i;
            while (e < sql.size() && identChar(sql[e])) ++e;
            return text::upperAscii(sql.substr(i, e - i));
        } else {
            ++i;
        }
    }
    return {};
}

Provider::Provider(Connection* c, std::string n) : name(std::move(n)), connection(c) {}

DataPacket Provider::fetch(const std::string& commandText, const std::map<std::string, Value>& params)
{
    // Each call uses a new Query, so no parameter carries over from an earlier fetch; takePacket
    // moves the rows out and closes the query.
    Query q(connection, name);
    q.setSql(commandText.empty() ? sql : commandText);
    for (const auto& [n, v] : params) q.setParam(n, v);
    q.open();
    return q.takePacket();
}

Provider::ApplyResult Provider::applyUpdates(const std::string& commandText, std::vector<UpdateRow>& rows,
                                             int maxErrors, int lockWaitSeconds)
{
    return apply(commandText, rows, maxErrors, false, lockWaitSeconds, {});
}

Provider::ApplyResult Provider::applyWhole(const std::string& commandText, std::vector<UpdateRow>& rows,
                                           int lockWaitSeconds, const StopAt& stopAt)
{
    // maxErrors -1 removes the count limit, so only the whole rule and stopAt decide; the lock
    // wait is raised to at least one second.
    return apply(commandText, rows, -1, true, std::max(lockWaitSeconds, 1), stopAt);
}

Provider::ApplyResult Provider::apply(const std::string& commandText, std::vector<UpdateRow>& rows, int maxErrors,
                                      bool whole, int lockWaitSeconds, const StopAt& stopAt)
{
    if (!connection) throw EDatabaseError(name + ": Missing SQL connection");
    std::string table = tableName.empty() ? tableOfSelect(commandText.empty() ? sql : commandText) : tableName;
    if (table.empty()) throw EDatabaseError(name + ": Unable to resolve the table to update");

    ApplyResult result;
    // errors is sized up front so that entry r belongs to row r. Rows never tried also keep an
    // empty entry, so attempted tells how far the loop got.
    result.errors.resize(rows.size());
    Transaction tr(*connection, lockWaitSeconds);
    // One std::any for the whole apply, reached by every row through row.applyState and destroyed
    // when apply returns.
    std::any applyState;
    // The rows accepted so far, handed to stopAt.
    std::vector<const UpdateRow*> written;
    // A row's pointers to the running apply go with it, whatever is thrown.
    struct Detach {
        UpdateRow* row = nullptr;
        ~Detach()
        {
            if (!row) return;
            row->transaction = nullptr;
            row->applyState = nullptr;
        }
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        UpdateRow& row = rows[r];
        // Flags are reset to their defaults for every row before inKey is set from keyFields. A
        // handler's flag changes therefore last only for that row.
        row.flags.assign(row.fields->size(), ProviderFlags{});
        for (size_t i = 0; i < row.fields->size(); ++i)
            for (const auto& k : keyFields)
                if (text::sameText(k, (*row.fields)[i].name)) row.flags[i].inKey = true;
        {
            Detach detach{&row};
            row.transaction = &tr;
            row.applyState = &applyState;
            ++result.attempted;
            const auto started = std::chrono::steady_clock::now();
            try {
                bool applied = false;
                // A handler that sets applied has written the row through row.transaction itself,
                // so write is skipped. An exception from the handler is caught below as a refusal
                // of the row.
                if (BeforeUpdateRecord) BeforeUpdateRecord(*this, row, row.kind, applied);
                if (!applied) write(tr, table, row, updateMode);
            } catch (const TDBXError& e) {
                // A connection lost is no refusal of the row: the writing stops at once and tells it (the
                // transaction goes with the unwinding, rolled back quietly).
                if (connectionLost(e.statusCodes())) throw;
                // The refusal keeps the message, the status codes and the exception itself, so
                // that the caller can rethrow it.
                result.errors[r] = UpdateError{e.what(), e.statusCodes(), false, std::current_exception()};
            } catch (const RowNotFound& e) {
                result.errors[r] = UpdateError{e.what(), {}, true, std::current_exception()};
            } catch (const Exception& e) {
                result.errors[r] = UpdateError{e.what(), {}, false, std::current_exception()};
            }
            // The time is kept only for refused rows and includes any lock wait.
            if (result.errors[r])
                result.errors[r]->seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        if (!result.errors[r]) {
            written.push_back(&row);
            continue;
        }
        ++result.errorCount;
        // stopAt is consulted only by applyWhole; applyUpdates passes none.
        if (whole && stopAt && stopAt(row, *result.errors[r], written)) break;
        // maxErrors < 0 means no limit. With maxErrors 0, the first refusal makes errorCount 1,
        // which exceeds 0, so the loop stops and everything is rolled back below.
        if (result.errorCount > maxErrors && maxErrors >= 0) break;
    }
    // Rolls back when the limit was passed, or in whole mode after any refusal. Otherwise it
    // commits the accepted rows, even when applyUpdates saw refusals within its limit.
    if ((maxErrors >= 0 && result.errorCount > maxErrors) || (whole && result.errorCount > 0)) {
        tr.rollback();
    } else {
        tr.commit();
        result.committed = true;
    }
    // The server reads a user's rights once per attachment: after a refusal for a missing right a new
    // attachment lets the next save find a right granted meanwhile.
    for (const auto& e : result.errors)
        if (e && refusedForLackOfRights(e->statusCodes)) {
            // Closing and reopening makes a new attachment; one reattach serves however many rows
            // were refused for rights.
            connection->close();
            connection->open();
            break;
        }
    return result;
}

}  // namespace db
