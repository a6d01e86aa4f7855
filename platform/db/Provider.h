#pragma once
// A provider reads rows for a client data set and writes its changes back. It runs the data
// set's command text (or its own) on a connection, and applies a list of changed rows in one
// transaction: inserts, updates and deletes of the table the command reads.
//
// Updates and deletes find their row by the values its columns had when read (UpdateMode::
// WhereAll, the default), by the key columns and the changed ones (WhereChanged), or by the key
// columns alone (WhereKeyOnly). Text blobs and blobs never take part in the search. Each
// statement touches at most one row ("ROWS 1"): in a table without a key, two rows with the same
// values are two rows in memory too, and changing or deleting one of them changes exactly one.
// A statement that finds no row fails with "Record not found or changed by another user".
#include <any>
#include <exception>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"
#include "platform/core/Exceptions.h"

namespace db {

class Connection;
class Transaction;

enum class UpdateKind { Modify, Insert, Delete };
enum class UpdateMode { WhereAll, WhereChanged, WhereKeyOnly };

// How the provider uses a column of the row being written.
struct ProviderFlags {
    bool inUpdate = true;  // written by inserts and updates
    bool inWhere = true;   // searched by WhereAll and WhereChanged
    bool inKey = false;    // searched by every mode
};

// One changed row as the provider writes it.
struct UpdateRow {
    UpdateKind kind = UpdateKind::Modify;
    const std::vector<FieldDef>* fields = nullptr;
    std::vector<Value> oldValues;  // as read; empty for an insert
    std::vector<Value> newValues;  // as posted; empty for a delete
    std::vector<ProviderFlags> flags;
    Transaction* transaction = nullptr;  // the transaction of the running apply
    // What a BeforeUpdateRecord handler keeps from one row to the next of the running apply: empty at its
    // first row, gone with it.
    std::any* applyState = nullptr;

    int indexOf(const std::string& field) const;  // without regard to case; -1 when missing
    // EDatabaseError "Field '<field>' not found" when missing; null when the row has no such side.
    const Value& oldValue(const std::string& field) const;
    const Value& newValue(const std::string& field) const;
    ProviderFlags& flagsOf(const std::string& field);
    // An update that gives the column another value.
    bool changed(size_t column) const;
};

// Why the database refused a row: its message and every status code it sent.
struct UpdateError {
    std::string message;
    std::vector<std::int64_t> statusCodes;
    bool rowNotFound = false;  // an update or delete found its row no longer as read
    std::exception_ptr raised;  // what refused it, as raised (a BeforeUpdateRecord handler's own error)
    double seconds = 0;         // how long the row took to be refused (a lock waited for counts)
};

class Provider {
public:
    explicit Provider(Connection* connection = nullptr, std::string name = {});

    std::string name;  // component name, used in error texts
    Connection* connection;
    std::string sql;        // the provider's own command, run when a data set sends none
    std::string tableName;  // the table written; empty: the first table after FROM in the command
    UpdateMode updateMode = UpdateMode::WhereAll;
    std::vector<std::string> keyFields;  // columns flagged inKey before each row

    // Runs before each row is written. A handler may change the row's flags, or write the row
    // itself through row.transaction and set applied. An exception refuses the row.
    std::function<void(Provider&, UpdateRow& row, UpdateKind, bool& applied)> BeforeUpdateRecord;

    // Runs commandText (the provider's sql when empty) with named parameters (upper-case names).
    DataPacket fetch(const std::string& commandText, const std::map<std::string, Value>& params);

    struct ApplyResult {
        std::vector<std::optional<UpdateError>> errors;  // per row; rows after a stop are not tried
        size_t attempted = 0;
        int errorCount = 0;
        bool committed = false;
    };
    // Whether a refused row stops a whole writing (the rows after it are not tried); written: the rows
    // written before it.
    using StopAt = std::function<bool(const UpdateRow& row, const UpdateError& error,
                                      const std::vector<const UpdateRow*>& written)>;
    // A connection lost while a row is written stops the writing at once: nothing is committed and the
    // driver's error is raised, with every row left as it was (applyUpdates and applyWhole alike).
    // Writes rows in order in one transaction. More than maxErrors refused rows (maxErrors < 0:
    // no limit) stop the writing and roll everything back; otherwise the rows that were accepted
    // are committed. A failing commit raises and leaves nothing written. A row refused for lack of
    // rights reattaches the connection, so that the next save sees a right granted meanwhile.
    // lockWaitSeconds > 0: the transaction waits that long for a lock another transaction holds.
    ApplyResult applyUpdates(const std::string& commandText, std::vector<UpdateRow>& rows, int maxErrors,
                             int lockWaitSeconds = 0);
    // All rows or none: commits only when no row was refused. Waits up to lockWaitSeconds (one at the
    // least) for a lock another transaction holds. Every row is tried, so that every reason is known,
    // unless stopAt says a refused row stops the writing (that row's error is then the last one).
    ApplyResult applyWhole(const std::string& commandText, std::vector<UpdateRow>& rows, int lockWaitSeconds,
                           const StopAt& stopAt = {});

private:
    ApplyResult apply(const std::string& commandText, std::vector<UpdateRow>& rows, int maxErrors, bool whole,
                      int lockWaitSeconds, const StopAt& stopAt);
};

// The first table named after FROM in a select ("" when there is none); a quoted name keeps its
// case, an unquoted one is upper-cased.
std::string tableOfSelect(const std::string& sql);

}  // namespace db
