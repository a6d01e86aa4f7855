#pragma once
// A client data set: rows in memory with a cursor, an edit buffer and a change log. It is
// opened through a Provider (its command text with parameters such as ":BIM"), created empty
// from field definitions, or loaded from a DataPacket. Posted changes stay in the log until
// ApplyUpdates has the provider write them; a row the database refuses goes to the reconcile
// callback and, unless the callback says otherwise, stays pending.
//
// The change log holds rows, not operations: a row is unmodified, modified, inserted or deleted
// with respect to the values it had when read, and ChangeCount counts such rows. A post that
// leaves every value as it was (sameValue: an empty text where nothing was, a number of equal value)
// is no change, and editing a row back to its original values takes it out of the log.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Provider.h"

namespace db {

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };
// What to do with a refused row. Skip and Correct leave it pending (to be corrected and applied
// again), Abort also leaves the remaining refused rows pending without asking, Merge takes the row
// as written, Cancel and Refresh give it back the values it had when read (an inserted row goes).
enum class ReconcileAction { Skip, Abort, Merge, Correct, Cancel, Refresh };

struct LocateOptions {
    bool caseInsensitive = false;  // texts only
    bool partialKey = false;       // texts only: the value is a prefix
};

// A row that the provider could not write: the database's message and status codes, or an update or
// delete that found its row no longer as read; with the row as it was read (as added, for a row added).
class EReconcileError : public EDatabaseError {
public:
    EReconcileError(const std::string& message, std::vector<std::int64_t> codes, std::vector<FieldDef> fields = {},
                    std::vector<Value> asRead = {})
        : EDatabaseError(message), codes_(std::move(codes)), fields_(std::move(fields)), asRead_(std::move(asRead)) {}
    // An update or delete that found its row no longer as read.
    static EReconcileError rowNotFound(const std::string& message, std::vector<FieldDef> fields,
                                       std::vector<Value> asRead)
    {
        EReconcileError e(message, {}, std::move(fields), std::move(asRead));
        e.rowNotFound_ = true;
        return e;
    }
    const std::vector<std::int64_t>& statusCodes() const { return codes_; }
    std::int64_t errorCode() const { return codes_.empty() ? 0 : codes_.front(); }
    bool rowNotFound() const { return rowNotFound_; }
    // A field of the refused row as read, or as added (null when there is no such field).
    Value asRead(const std::string& field) const;

private:
    std::vector<std::int64_t> codes_;
    bool rowNotFound_ = false;
    std::vector<FieldDef> fields_;
    std::vector<Value> asRead_;
};

// A text that a field cannot take for its kind, refused by the field as a data-set error:
// "'abc' is not a valid floating point value for field 'VALOR1'".
class EInvalidFieldText : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The value of a text typed for a field: an integer, a number with '.' as its decimal point
// ("1250.5"), a date "dd/mm/yyyy" or "dd.mm.yyyy"; any text for the other kinds; an empty text is
// null except for a text field. EInvalidFieldText when the field's kind cannot take the text.
Value FieldTextValue(const FieldDef& def, const std::string& text);
// The error of a field refusing a text.
EInvalidFieldText InvalidFieldText(const FieldDef& def, const std::string& text);

// A value as the user left it: the same, or both empty (a cell only opened and left holds an empty text
// where it held nothing).
bool sameAsLeft(const Value& a, const Value& b);
// The same as left, or two numbers of equal value whatever their types.
bool sameValue(const Value& a, const Value& b);

// What changed in the rows a view shows (rows counted from 0).
struct DataSetChange {
    enum class Kind { AboutToReset, Reset, AboutToInsertRow, RowInserted, AboutToRemoveRow, RowRemoved, RowChanged };
    Kind kind;
    int row = -1;
};

class ClientDataSet;

// The error of a refused row as the reconcile callback is given it, with the row as read (as added, for a
// row added).
EReconcileError refusal(const UpdateRow& row, const UpdateError& error);

// A field of the data set's current row (the edit buffer while editing). Reads of a closed or
// empty data set give null; writes need edit or insert mode and convert to the field's type.
class DataField {
public:
    const std::string& name() const;
    const FieldDef& def() const;
    bool required() const;

    const Value& value() const;
    bool isNull() const { return value().isNull(); }
    std::string asString() const { return value().asString(); }
    std::int64_t asInteger() const { return value().asInteger(); }
    double asDouble() const { return value().asDouble(); }
    Currency asCurrency() const { return value().asCurrency(); }
    Date asDate() const { return value().asDate(); }
    Bytes asBytes() const { return value().asBytes(); }

    void setValue(const Value& v) const;
    // The text converted as FieldTextValue converts it: EInvalidFieldText when the field's kind
    // cannot take it, the field unchanged.
    void setAsString(const std::string& s) const;
    void setAsInteger(std::int64_t v) const { setValue(Value(v)); }
    void setAsFloat(double v) const { setValue(Value(v)); }
    void setAsCurrency(Currency v) const { setValue(Value(v)); }
    void setAsDate(Date v) const { setValue(Value(v)); }
    void clear() const { setValue(Value()); }

private:
    friend class ClientDataSet;
    DataField(ClientDataSet* ds, size_t index) : ds_(ds), index_(index) {}
    ClientDataSet* ds_;
    size_t index_;
};

class ClientDataSet {
public:
    explicit ClientDataSet(std::string name = {});
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    std::string name;  // component name, used in error texts ("CDSMES: Field 'X' not found")
    Provider* provider = nullptr;
    std::string commandText;  // empty: the provider's own sql

    // Runs at every post in edit or insert mode. Raising EAbort stops the post silently; the
    // handler may cancel first, otherwise the row stays in edit or insert mode.
    std::function<void(ClientDataSet&)> BeforePost;
    std::function<void(ClientDataSet&)> AfterPost;
    std::function<void(ClientDataSet&)> BeforeDelete;
    // Called once per refused row after ApplyUpdates, with the cursor on the row when it is
    // shown; the action starts as Skip. Handlers must not change the data set themselves.
    std::function<void(ClientDataSet&, const EReconcileError&, UpdateKind, ReconcileAction&)> OnReconcileError;

    // Parameters of the command text, by name without regard to case.
    void setParam(const std::string& name, Value v);
    Value param(const std::string& name) const;  // EDatabaseError when not set
    void clearParams() { params_.clear(); }

    // Persistent fields: when defined, the data set shows these fields only, in this order, with
    // their sizes (texts written to a field are cut to its size); opening fails when the command
    // lacks one of them. createDataSet builds its columns from them.
    void addFieldDef(FieldDef def, bool required = false);
    void clearFieldDefs() { fieldDefs_.clear(); }
    // Keeps the rows ordered by these fields ("ORDEM", "A;B"); equal keys keep their order of arrival.
    void setIndexFieldNames(const std::string& names);

    void open();   // no-op when active
    void close();  // drops the rows and every pending change
    bool active() const { return state_ != DataSetState::Inactive; }
    void checkActive() const;  // EDatabaseError "Cannot perform this operation on a closed dataset"
    void setActive(bool on) { on ? open() : close(); }
    void createDataSet();                  // empty, from the field definitions
    void loadPacket(const DataPacket& p);  // rows as read, no pending change
    DataPacket packet() const;             // columns and posted rows in the data set's order

    DataSetState state() const { return state_; }
    bool modified() const { return modified_; }  // a field was written in edit or insert mode

    // Cursor. recNo counts from 1 (0 when empty); rows being inserted count.
    bool isEmpty() const { return view_.empty(); }
    int recordCount() const { return static_cast<int>(view_.size()); }
    int recNo() const { return view_.empty() ? 0 : cursor_ + 1; }
    void setRecNo(int n);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    // Moves to the first row whose fields ("BIM;GRUPO;SEQ") equal the values; false (cursor
    // unchanged) when none does.
    bool locate(const std::string& fields, const std::vector<Value>& values, LocateOptions options = {});

    // Editing. Moving the cursor first posts a modified row or cancels an unmodified one.
    void edit();    // on an empty data set: insert
    void append();  // a new row at the end
    void insert();  // a new row before the current one
    void post();
    void cancel();
    void deleteRecord();  // in insert mode: cancel
    void checkBrowseMode();

    // Fields without regard to case; EDatabaseError "<name>: Field 'X' not found" when missing.
    DataField fieldByName(const std::string& field) const;
    std::optional<DataField> findField(const std::string& field) const;
    int fieldIndex(const std::string& field) const;  // -1 when missing
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    DataField field(int index) const;
    const FieldDef& fieldDef(int index) const { return fields_.at(static_cast<size_t>(index)).def; }

    // Change log.
    int ChangeCount() const;
    // Posts a pending edit, has the provider write every change (maxErrors as Provider::
    // applyUpdates), takes the written rows out of the log and reconciles the refused ones.
    // Returns the number of refused rows.
    int ApplyUpdates(int maxErrors);
    // The changes as the provider writes them, in the order they were made (a pending edit is posted
    // first), with the command the rows were read by and the row each change is of. EDatabaseError when
    // there are changes and no provider.
    struct Changes {
        std::string command;
        std::vector<UpdateRow> rows;
        std::vector<std::uint64_t> ids;
    };
    Changes changes();
    // Takes what the provider made of changes: the rows written leave the log where the writing was
    // committed, and each refused row goes to the reconcile callback, on its row.
    void applied(const Changes& changes, const Provider::ApplyResult& result);

    // A row with its place in the change log: deleted rows included, in the data set's order.
    struct LoggedRow {
        std::uint64_t id = 0;
        UpdateStatus status = UpdateStatus::Unmodified;
        std::vector<Value> values;    // as it is now
        std::vector<Value> original;  // as read or last written; empty for a row added
        std::uint64_t changeSeq = 0;  // order of its change
    };
    std::vector<LoggedRow> loggedRows() const;
    const std::vector<FieldDef>& columns() const { return columns_; }  // the columns the rows hold
    int shownAt(std::uint64_t id) const { return viewPos(id); }        // 0-based; -1 when not shown
    std::uint64_t currentRowId() const { return currentId(); }         // 0 when empty
    void moveToRow(std::uint64_t id);

    // Remembers the rows as they are now: what changes after this counts as typed. Until it is called,
    // the rows as read count; a row once written counts as it was written, a row reverted as read.
    void keepTypingBase();
    struct BaseRow {
        std::uint64_t id;
        std::vector<Value> values;
    };
    const std::vector<BaseRow>& typingBase() const { return typingBase_; }  // in the order the rows were shown
    // Whether the rows are as the typing base holds them: none added or deleted since, each with the values
    // of its base (sameValue), and a line in edit left as it was.
    bool asTypingBase() const;

    // The rows, their log and their typing base as they are, to be put back whole (restore) when a
    // reading and what follows it fail.
    struct Saved;
    Saved save() const;
    void restore(const Saved& saved);

    void CancelUpdates();   // cancels a pending edit and restores every row as read
    void MergeChangeLog();  // takes every change as written
    UpdateStatus updateStatus() const;  // of the current row

    // Views: the value of a field in any row (0-based; the edit buffer for the row being edited).
    const Value& valueAt(int row, int fieldIndex) const;
    const Value& valueAt(int row, const std::string& field) const;
    int subscribe(std::function<void(const DataSetChange&)> observer);
    void unsubscribe(int id);
    // In edit or insert mode, whether a field of the row now differs from what it held before the edit
    // (a number by its value; an empty text where nothing was is no difference). False otherwise.
    bool editChanged() const;

private:
    friend class DataField;
    struct Row {
        std::vector<Value> values;
        std::vector<Value> original;  // as read or last written
        UpdateStatus status = UpdateStatus::Unmodified;
        std::uint64_t id = 0;
        std::uint64_t changeSeq = 0;  // order of the change, for writing
        bool pending = false;         // being inserted, not posted yet
    };
    struct FieldSlot {
        FieldDef def;
        size_t column = 0;
        bool required = false;
    };

    std::string prefix() const { return name.empty() ? std::string() : name + ": "; }
    void load(DataPacket packet);
    void clearRows();
    void bindFields();
    void rebuildView();
    void insertAt(bool atEnd);
    size_t rowIndex(std::uint64_t id) const;  // rows_.size() when gone
    int viewPos(std::uint64_t id) const;      // -1 when not shown
    std::vector<size_t> indexColumns() const;  // EDatabaseError when an index field is missing
    void sortRows();
    void placeByIndex(std::uint64_t id);
    void mergeRow(std::uint64_t id);
    void revertRow(std::uint64_t id);
    void moveTo(std::uint64_t id);
    std::uint64_t currentId() const;  // 0 when empty
    const Value& currentValue(size_t fieldIndex) const;
    void setCurrentValue(size_t fieldIndex, const Value& v);
    void notify(DataSetChange::Kind kind, int row = -1);

    std::vector<FieldDef> columns_;
    std::vector<FieldSlot> fields_;
    std::vector<std::pair<FieldDef, bool>> fieldDefs_;
    std::vector<std::string> indexFields_;
    std::map<std::string, Value> params_;  // upper-case names
    std::string openedCommand_;

    // The typing base of a row becomes values (nullptr: the row has none any more).
    void setBase(std::uint64_t id, const std::vector<Value>* values);
    void baseFromRows();  // every row shown, as it is now
    std::vector<BaseRow> typingBase_;

    std::vector<Row> rows_;     // every row, deleted ones included, in the data set's order
    std::vector<size_t> view_;  // indices of the rows shown
    std::vector<Value> buffer_;
    DataSetState state_ = DataSetState::Inactive;
    int cursor_ = 0;
    bool eof_ = true, bof_ = true;
    bool modified_ = false;
    std::uint64_t nextId_ = 0, nextSeq_ = 0;

    std::vector<std::pair<int, std::function<void(const DataSetChange&)>>> observers_;
    int nextObserver_ = 0;
};

struct ClientDataSet::Saved {
    std::vector<FieldDef> columns;
    std::vector<Row> rows;
    std::vector<BaseRow> typingBase;
    std::string openedCommand;
    std::uint64_t current = 0;
};

}  // namespace db
