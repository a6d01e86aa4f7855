#include "statements/BimesterStore.h"

#include <ibase.h>

#include <algorithm>
#include <initializer_list>
#include <any>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace bimonthly {

namespace {

using db::ClientDataSet;
using db::sameAsLeft;
using db::sameValue;
using Key = std::vector<Value>;
using Values = std::vector<Value>;
using Rows = std::vector<ClientDataSet::LoggedRow>;

// ---- how a refusal met another transaction's work ----

// The columns of the key a duplicate names ("Problematic key value is ("A" = 1, "B" = 'x')"), upper-cased;
// empty when the message names none.
std::vector<std::string> duplicateKeyColumns(const std::string& message)
{
    std::vector<std::string> columns;
    const std::string marca = "Problematic key value is (";
    size_t i = message.find(marca);
    if (i == std::string::npos) return columns;
    i += marca.size();
    while (i < message.size() && message[i] == '"') {
        const size_t fim = message.find('"', i + 1);
        if (fim == std::string::npos) return {};
        columns.push_back(text::upperAscii(message.substr(i + 1, fim - i - 1)));
        i = fim + 1;
        if (message.compare(i, 3, " = ") != 0) return {};
        i += 3;
        // The value: a quoted text (quotes doubled inside) or a plain one, up to ", " or ")".
        if (i < message.size() && message[i] == '\'') {
            for (++i; i < message.size(); ++i)
                if (message[i] == '\'') {
                    if (i + 1 < message.size() && message[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
        } else {
            while (i < message.size() && message[i] != ',' && message[i] != ')') ++i;
        }
        if (message.compare(i, 2, ", ") == 0) i += 2;
    }
    return columns;
}

// A duplicate of exactly the lines' key columns.
bool duplicateOfKey(const db::UpdateError& error, const std::vector<std::string>& keyFields)
{
    if (keyFields.empty() || !db::refusedAsDuplicate(error.statusCodes)) return false;
    std::vector<std::string> named = duplicateKeyColumns(error.message), key;
    for (const std::string& k : keyFields) key.push_back(text::upperAscii(k));
    std::sort(named.begin(), named.end());
    std::sort(key.begin(), key.end());
    return named == key;
}

bool keyTaken(const db::UpdateError& error)
{
    if (!error.raised) return false;
    try {
        std::rethrow_exception(error.raised);
    } catch (const EKeyTaken&) {
        return true;
    } catch (...) {
    }
    return false;
}

// How a refused line met another transaction's work (None: refused for another reason).
StoreConflict conflictOf(db::UpdateKind kind, const db::UpdateError& error, const std::vector<std::string>& keyFields)
{
    if (keyTaken(error)) return StoreConflict::KeyTaken;
    if (error.rowNotFound) return StoreConflict::RowChanged;
    if (db::refusedByLock(error.statusCodes))
        return kind == db::UpdateKind::Insert ? StoreConflict::KeyTaken : StoreConflict::RowChanged;
    if (kind == db::UpdateKind::Insert && duplicateOfKey(error, keyFields)) return StoreConflict::KeyTaken;
    return StoreConflict::None;
}

// ---- the lines and their keys ----

// The columns of "A;B;C" among the columns the lines hold.
std::vector<size_t> keyColumns(const ClientDataSet& Lines, const std::string& keyFields)
{
    std::vector<size_t> columns;
    const std::vector<FieldDef>& held = Lines.columns();
    for (const std::string& k : text::split(keyFields, ';')) {
        const std::string name = Lines.fieldByName(k).name();
        size_t c = 0;
        while (c < held.size() && !text::sameText(held[c].name, name)) ++c;
        columns.push_back(c);
    }
    return columns;
}

Key keyOf(const Values& values, const std::vector<size_t>& keyColumns)
{
    Key k;
    for (size_t c : keyColumns) k.push_back(c < values.size() ? values[c] : Value());
    return k;
}

const ClientDataSet::LoggedRow* rowOf(const Rows& rows, std::uint64_t id)
{
    for (const auto& r : rows)
        if (r.id == id) return &r;
    return nullptr;
}

// The lines shown, in their order.
Rows shownRows(const ClientDataSet& Lines)
{
    Rows rows = Lines.loggedRows();
    std::erase_if(rows, [](const auto& r) { return r.status == db::UpdateStatus::Deleted; });
    return rows;
}

// The lines as read, in any order.
std::vector<Values> linesAsRead(const Rows& logged)
{
    std::vector<Values> lines;
    for (const auto& r : logged)
        if (r.status != db::UpdateStatus::Inserted) lines.push_back(r.original);
    return lines;
}

bool sameLines(const std::vector<Values>& a, const std::vector<Values>& b)
{
    if (a.size() != b.size()) return false;
    std::vector<bool> taken(b.size(), false);
    for (const auto& row : a) {
        size_t i = 0;
        while (i < b.size() && (taken[i] || !(b[i] == row))) ++i;
        if (i == b.size()) return false;
        taken[i] = true;
    }
    return true;
}

// Tells the reconcile callback of a refused line, on its line where it is shown.
void reconcile(ClientDataSet& Lines, const db::UpdateRow& row, const db::EReconcileError& error,
               const std::vector<size_t>& keyColumns)
{
    const Values& key = row.kind == db::UpdateKind::Insert ? row.newValues : row.oldValues;
    for (const auto& r : shownRows(Lines)) {
        const Values& v = r.status == db::UpdateStatus::Inserted ? r.values : r.original;
        if (v.size() != key.size()) continue;
        if (std::all_of(keyColumns.begin(), keyColumns.end(), [&](size_t c) { return v[c] == key[c]; })) {
            Lines.moveToRow(r.id);
            break;
        }
    }
    db::ReconcileAction action = db::ReconcileAction::Skip;
    if (Lines.OnReconcileError) Lines.OnReconcileError(Lines, error, row.kind, action);
}

// ---- the reading that keeps what was typed ----

// How many rows of each key have been met (keys in order of arrival; Value has no ordering).
class KeyCounts {
public:
    int next(const Key& k)
    {
        for (auto& [key, n] : counts_)
            if (key == k) return n++;
        counts_.emplace_back(k, 1);
        return 0;
    }

private:
    std::vector<std::pair<Key, int>> counts_;
};

// What was typed into one line since the typing base.
struct Typed {
    enum class Kind { Same, Edit, Delete, Add };
    Kind kind = Kind::Same;
    Key key;
    int occurrence = 0;           // its place among the lines of its key
    Values values;                // the line as it is here
    std::vector<size_t> columns;  // Edit: the columns typed
    std::uint64_t order = 0;      // when it was typed
    Values base;                  // the line of the base; empty for a line added
    bool stored = false;          // read from the table
};

// A change with the line read again that it goes to (0: none).
struct Placed {
    Typed typed;
    std::uint64_t target = 0;
};

// What the reading met of a change, and how it is put back.
struct Outcome {
    bool putBack = true;  // false: nothing of it goes back (the same, or a deletion the other's change undoes)
    bool whole = false;   // every field goes back: added here, or gone from the table
    bool metRow = false;  // the line itself is told (met)
    Met met = Met::Field;
    std::vector<CellConflict> fields;  // the fields both changed (row unset)
};

// Each line of the base with what was typed into it (Edit), or deleted (Delete); the lines added since
// (Add). In the order they were typed.
std::vector<Typed> typedSinceBase(const ClientDataSet& Lines, const std::vector<size_t>& keyColumns)
{
    using Kind = Typed::Kind;
    const Rows rows = Lines.loggedRows();
    std::vector<Typed> typed;
    KeyCounts counts;
    for (const ClientDataSet::BaseRow& b : Lines.typingBase()) {
        Typed t;
        t.key = keyOf(b.values, keyColumns);
        t.occurrence = counts.next(t.key);
        t.base = b.values;
        const ClientDataSet::LoggedRow* r = rowOf(rows, b.id);
        if (!r || r->status == db::UpdateStatus::Deleted) {
            t.kind = Kind::Delete;
            t.order = r ? r->changeSeq : 0;
            t.stored = r != nullptr;
            typed.push_back(std::move(t));
            continue;
        }
        for (size_t c = 0; c < r->values.size() && c < b.values.size(); ++c)
            if (!sameAsLeft(r->values[c], b.values[c])) t.columns.push_back(c);
        t.kind = t.columns.empty() ? Kind::Same : Kind::Edit;
        t.values = r->values;
        t.order = r->changeSeq;
        t.stored = r->status != db::UpdateStatus::Inserted;
        typed.push_back(std::move(t));
    }
    for (const auto& r : rows) {
        if (r.status == db::UpdateStatus::Deleted) continue;
        const auto& base = Lines.typingBase();
        if (std::any_of(base.begin(), base.end(), [&](const auto& b) { return b.id == r.id; })) continue;
        Typed t;
        t.kind = Kind::Add;
        t.key = keyOf(r.values, keyColumns);
        t.values = r.values;
        t.order = r.changeSeq;
        typed.push_back(std::move(t));
    }
    std::stable_sort(typed.begin(), typed.end(), [](const Typed& a, const Typed& b) { return a.order < b.order; });
    return typed;
}

void readAgain(ClientDataSet& Lines, const std::function<void()>& reload)
{
    if (reload) {
        reload();
    } else {
        Lines.close();
        Lines.open();
    }
    Lines.keepTypingBase();
}

// The lines read again that the changes go to, found before anything moves them: a line of the base by its
// key and place; a line added over a line of its key deleted here (the two make one, with the deleted
// line's base), else over one that no line of the base goes to (stored by the other user meanwhile), else
// nowhere (it is added).
std::vector<Placed> matchByKey(const ClientDataSet& Lines, const std::vector<Typed>& typed,
                               const std::vector<size_t>& keyColumns)
{
    using Kind = Typed::Kind;
    const Rows shown = shownRows(Lines);
    std::vector<Placed> placed;
    for (const Typed& t : typed) placed.push_back(Placed{t, 0});
    const auto goesTo = [&](std::uint64_t id) {
        return std::any_of(placed.begin(), placed.end(), [id](const Placed& p) { return p.target == id; });
    };
    for (Placed& p : placed) {
        if (p.typed.kind == Kind::Add) continue;
        int n = p.typed.occurrence;
        for (const auto& r : shown)
            if (keyOf(r.values, keyColumns) == p.typed.key && n-- == 0) {
                p.target = r.id;
                break;
            }
    }
    for (Placed& p : placed) {
        if (p.typed.kind != Kind::Add) continue;
        for (Placed& d : placed)
            if (d.typed.kind == Kind::Delete && d.target != 0 && d.typed.key == p.typed.key) {
                p.target = d.target;
                p.typed.base = d.typed.base;
                d.target = 0;
                break;
            }
        for (size_t i = 0; p.target == 0 && i < shown.size(); ++i)
            if (!goesTo(shown[i].id) && keyOf(shown[i].values, keyColumns) == p.typed.key) p.target = shown[i].id;
    }
    return placed;
}

// What the other user did where this user typed, as read, before anything is put back: a field typed here
// read again with a value neither the base's nor the typed one; a line deleted here read again changed,
// which stays as read; a line typed into that the other deleted, which comes back whole.
std::vector<Outcome> changedByBoth(const ClientDataSet& Lines, const std::vector<Placed>& placed,
                                   const std::vector<FieldDef>& typedColumns)
{
    using Kind = Typed::Kind;
    const Rows rows = Lines.loggedRows();
    const std::vector<FieldDef>& columns = Lines.columns();
    const auto readColumn = [&](const std::string& fieldName) {
        for (size_t c = 0; c < columns.size(); ++c)
            if (text::sameText(columns[c].name, fieldName)) return c;
        return columns.size();
    };
    std::vector<Outcome> outcomes;
    for (const Placed& p : placed) {
        const Typed& t = p.typed;
        Outcome o;
        o.putBack = t.kind != Kind::Same;
        o.whole = t.kind == Kind::Add;
        if (t.kind == Kind::Same || t.base.empty()) {
            outcomes.push_back(std::move(o));
            continue;
        }
        const ClientDataSet::LoggedRow* target = p.target ? rowOf(rows, p.target) : nullptr;
        const bool storedThere = target && target->status != db::UpdateStatus::Inserted;
        const bool goneThere = t.stored && !storedThere;
        if (t.kind == Kind::Edit && goneThere) {
            o.whole = true;
            o.met = Met::DeletedThere;
            o.metRow = true;
        } else if (target && !(t.kind == Kind::Delete && goneThere)) {
            // (Deleted here and there: it stays deleted, whatever the reading added again.)
            bool changed = false;
            for (size_t c = 0; c < t.base.size() && c < typedColumns.size(); ++c) {
                const size_t n = readColumn(typedColumns[c].name);
                if (n == columns.size() || sameValue(target->values[n], t.base[c])) continue;
                changed = true;
                if (t.kind != Kind::Delete && c < t.values.size() && !sameAsLeft(t.values[c], t.base[c]) &&
                    !sameValue(target->values[n], t.values[c]))
                    o.fields.push_back(CellConflict{-1, Met::Field, typedColumns[c].name, target->values[n], t.values[c]});
            }
            if (t.kind == Kind::Delete && changed) {
                o.putBack = false;
                o.met = Met::DeletedHere;
                o.metRow = true;
            } else if (t.kind == Kind::Add && changed) {
                // Added again over a line deleted here that the other changed: it goes back whole, told.
                o.met = Met::DeletedHere;
                o.metRow = true;
            }
        }
        outcomes.push_back(std::move(o));
    }
    return outcomes;
}

// Puts each change back in the order it was typed. Returns the line each went to: a line appended for it
// from then on.
std::vector<std::uint64_t> putBack(ClientDataSet& Lines, const std::vector<Placed>& placed,
                                   const std::vector<Outcome>& outcomes, const std::vector<FieldDef>& typedColumns)
{
    using Kind = Typed::Kind;
    std::vector<std::uint64_t> targets;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Typed& t = placed[i].typed;
        std::uint64_t target = placed[i].target;
        targets.push_back(target);
        if (!outcomes[i].putBack) continue;
        const bool there = target != 0 && Lines.shownAt(target) >= 0;
        if (t.kind == Kind::Delete) {
            if (!there) continue;
            Lines.setRecNo(Lines.shownAt(target) + 1);
            Lines.deleteRecord();
            continue;
        }
        if (there) {
            Lines.setRecNo(Lines.shownAt(target) + 1);
            Lines.edit();
        } else {
            Lines.append();  // added here, or typed into a line no longer there
            targets.back() = Lines.currentRowId();
        }
        const bool whole = outcomes[i].whole || !there;
        for (size_t c = 0; c < t.values.size(); ++c) {
            if (!whole && std::find(t.columns.begin(), t.columns.end(), c) == t.columns.end()) continue;
            const int f = Lines.fieldIndex(typedColumns[c].name);
            if (f >= 0) Lines.field(f).setValue(t.values[c]);
        }
        Lines.post();
    }
    return targets;
}

// Where the reading met what was typed, in the order of the lines shown.
std::vector<CellConflict> metCells(const ClientDataSet& Lines, const std::vector<Outcome>& outcomes,
                                   const std::vector<std::uint64_t>& targets)
{
    std::vector<CellConflict> cells;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const int row = Lines.shownAt(targets[i]);
        if (outcomes[i].metRow) cells.push_back(CellConflict{row, outcomes[i].met, {}, {}, {}});
        for (CellConflict c : outcomes[i].fields) {
            c.row = row;
            cells.push_back(std::move(c));
        }
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const CellConflict& a, const CellConflict& b) { return a.row < b.row; });
    return cells;
}


}  // namespace

std::vector<CellConflict> reloadKeepingTyped(ClientDataSet& Lines, const std::string& keyFields,
                                             const std::function<void()>& reload)
{
    Lines.checkActive();
    Lines.checkBrowseMode();
    const std::vector<Typed> typed = typedSinceBase(Lines, keyColumns(Lines, keyFields));
    const std::vector<FieldDef> typedColumns = Lines.columns();

    // Should the reading or the putting back fail, the lines come back as they were, every change pending.
    const ClientDataSet::Saved kept = Lines.save();
    std::vector<Outcome> outcomes;
    std::vector<std::uint64_t> targets;
    try {
        readAgain(Lines, reload);
        const std::vector<Placed> placed = matchByKey(Lines, typed, keyColumns(Lines, keyFields));
        outcomes = changedByBoth(Lines, placed, typedColumns);
        targets = putBack(Lines, placed, outcomes, typedColumns);
    } catch (...) {
        Lines.restore(kept);
        throw;
    }
    Lines.first();
    return metCells(Lines, outcomes, targets);
}

namespace {

bool sameKeyIn(const Values& a, const Values& b, const std::vector<size_t>& keys)
{
    if (a.empty() || b.empty()) return false;
    for (size_t c : keys)
        if (c >= a.size() || c >= b.size() || !(a[c] == b[c])) return false;
    return true;
}

// The line of a change's key among lines (nullptr: none).
const Values* lineOf(const std::vector<Values>& lines, const db::UpdateRow& row, const std::vector<size_t>& keys)
{
    const Values& key = row.kind == db::UpdateKind::Insert ? row.newValues : row.oldValues;
    for (const Values& l : lines)
        if (sameKeyIn(l, key, keys)) return &l;
    return nullptr;
}

// The lines stored now leave the line as this store was to leave it: the other user did the same.
bool didTheSame(const db::UpdateRow& row, const std::vector<Values>& stored, const std::vector<size_t>& keys)
{
    const Values* now = lineOf(stored, row, keys);
    if (row.kind == db::UpdateKind::Delete) return now == nullptr;
    if (!now || now->size() != row.newValues.size()) return false;
    for (size_t c = 0; c < now->size(); ++c)
        if (!sameValue((*now)[c], row.newValues[c])) return false;
    return true;
}

// A refused line of a store, and how it met another transaction's work.
struct Refusal {
    const db::UpdateRow* row;
    const db::UpdateError* error;
    StoreConflict met;
    const Values* asRead;  // the line as the data set read it
};

StoreResult store(ClientDataSet& Lines, const std::string& keyFields, int lockWaitSeconds,
                  const std::function<void()>& reload, int retries)
{
    Lines.checkActive();
    const std::vector<size_t> keys = keyColumns(Lines, keyFields);
    ClientDataSet::Changes changes = Lines.changes();
    if (changes.rows.empty()) return {};
    // An added line refused for a key that this store holds: a line as read and not deleted by this store
    // before it, or a line this store added before it.
    const Rows logged = Lines.loggedRows();
    const std::vector<Values> asRead = linesAsRead(logged);
    std::vector<Values> readAs;  // each change's line as read (what the provider searches may differ)
    for (std::uint64_t id : changes.ids) {
        const ClientDataSet::LoggedRow* r = rowOf(logged, id);
        readAs.push_back(r ? r->original : Values{});
    }
    // A line whose deletion met another user's store is not held by this store either: an added line
    // refused for its key met that store too.
    std::vector<const db::UpdateRow*> deletesMet;
    const auto own = [&](const db::UpdateRow& row, const std::vector<const db::UpdateRow*>& written) {
        if (row.kind != db::UpdateKind::Insert) return false;
        int held = 0;
        for (const Values& r : asRead)
            if (sameKeyIn(r, row.newValues, keys)) ++held;
        for (const db::UpdateRow* w : written) {
            if (w->kind == db::UpdateKind::Insert && sameKeyIn(w->newValues, row.newValues, keys)) ++held;
            if (w->kind == db::UpdateKind::Delete && sameKeyIn(w->oldValues, row.newValues, keys)) --held;
        }
        for (const db::UpdateRow* d : deletesMet)
            if (sameKeyIn(d->oldValues, row.newValues, keys)) --held;
        return held > 0;
    };
    // Every line is tried, so that all that the store meets is told; but a line that waited the whole wait
    // for another store stops it, as the lines after it would wait as long. The engine may end a wait up to
    // a second before its time (seen on a loaded machine).
    const std::vector<std::string> keyList = text::split(keyFields, ';');
    std::vector<StoreConflict> met(changes.rows.size(), StoreConflict::None);
    const double waitedOut = std::max(lockWaitSeconds, 1) - 1.1;
    const db::Provider::ApplyResult result = Lines.provider->applyWhole(
        changes.command, changes.rows, lockWaitSeconds,
        [&](const db::UpdateRow& row, const db::UpdateError& error, const std::vector<const db::UpdateRow*>& written) {
            const StoreConflict c = conflictOf(row.kind, error, keyList);
            if (c == StoreConflict::None || (!error.rowNotFound && own(row, written))) return false;
            met[static_cast<size_t>(&row - changes.rows.data())] = c;
            if (row.kind == db::UpdateKind::Delete) deletesMet.push_back(&row);
            return error.seconds >= waitedOut;
        });
    std::vector<Refusal> refused;
    for (size_t i = 0; i < result.attempted; ++i)
        if (result.errors[i]) refused.push_back(Refusal{&changes.rows[i], &*result.errors[i], met[i], &readAs[i]});
    const auto conflicts = [&] {
        return std::count_if(refused.begin(), refused.end(), [](const Refusal& r) { return r.met != StoreConflict::None; });
    };
    if (conflicts() == 0) {
        Lines.applied(changes, result);
        return StoreResult{result.errorCount, StoreConflict::None, {}};
    }

    const std::vector<Values>& before = asRead;
    std::vector<CellConflict> cells = reloadKeepingTyped(Lines, keyFields, reload);
    const std::vector<Values> after = linesAsRead(Lines.loggedRows());
    // A line not found as read that is read again just as it was read: nobody changed it, and it never will
    // be found so; it is refused as any other.
    for (Refusal& r : refused)
        if (r.error->rowNotFound && std::find(after.begin(), after.end(), *r.asRead) != after.end())
            r.met = StoreConflict::None;
    StoreResult told;
    if (conflicts() > 0) {
        if (sameLines(before, after)) {
            // Nobody committed anything meanwhile: a key or lock met is held by a store still running.
            told.conflict = StoreConflict::StillLocked;
        } else {
            // Every line this store writes is read again as it was read, or as this store was to leave it
            // (a line not tried, or written before the other's store, may have been changed too).
            const bool theSame =
                cells.empty() && std::all_of(changes.rows.begin(), changes.rows.end(), [&](const db::UpdateRow& row) {
                    const Values* was = lineOf(before, row, keys);
                    const Values* is = lineOf(after, row, keys);
                    const bool unchanged = was == is || (was && is && *was == *is);
                    return unchanged || didTheSame(row, after, keys);
                });
            // Where the other user did just what was done here, the store goes on over their lines.
            if (theSame && retries > 0) return store(Lines, keyFields, lockWaitSeconds, reload, retries - 1);
            told.conflict = std::find_if(refused.begin(), refused.end(), [](const Refusal& r) {
                                return r.met != StoreConflict::None;
                            })->met;
            told.cells = std::move(cells);
        }
    }
    for (const Refusal& r : refused) {
        if (r.met != StoreConflict::None) continue;
        ++told.refused;
        reconcile(Lines, *r.row, db::refusal(*r.row, *r.error), keys);
    }
    return told;
}

}  // namespace

StoreResult storeWhole(ClientDataSet& Lines, const std::string& keyFields, int lockWaitSeconds,
                       const std::function<void()>& reload)
{
    return store(Lines, keyFields, lockWaitSeconds, reload, 2);
}

// ---- why a line was refused ----

namespace {

bool hasCode(const std::vector<std::int64_t>& codes, std::initializer_list<std::int64_t> wanted)
{
    return std::any_of(codes.begin(), codes.end(),
                       [&](std::int64_t c) { return std::find(wanted.begin(), wanted.end(), c) != wanted.end(); });
}

// "At trigger 'T' line: 1, col: 98", "At procedure 'P'", ...: where the error was raised.
bool traceLine(const std::string& line)
{
    for (const char* where : {"At trigger ", "At procedure ", "At function ", "At block", "At package "})
        if (text::startsWith(line, where)) return true;
    return false;
}

// The text in double quotes after marker ("" when there is none).
std::string quotedAfter(const std::string& message, const std::string& marker)
{
    const size_t at = message.find(marker);
    if (at == std::string::npos) return {};
    const size_t open = message.find('"', at + marker.size());
    if (open == std::string::npos) return {};
    const size_t close = message.find('"', open + 1);
    return close == std::string::npos ? std::string() : message.substr(open + 1, close - open - 1);
}

// The word after marker, up to a blank or the end of the line.
std::string wordAfter(const std::string& message, const std::string& marker)
{
    const size_t at = message.find(marker);
    if (at == std::string::npos) return {};
    const size_t from = at + marker.size();
    size_t to = from;
    while (to < message.size() && message[to] != ' ' && message[to] != '\n') ++to;
    return message.substr(from, to - from);
}

}  // namespace

std::string refusalReason(const std::string& message, const std::vector<std::int64_t>& codes)
{
    std::vector<std::string> lines;
    for (const std::string& l : text::split(message, '\n'))
        if (!traceLine(l) && !text::trim(l).empty()) lines.push_back(l);
    std::string engine;
    for (const std::string& l : lines) engine += (engine.empty() ? "" : " ") + l;
    const auto withEngine = [&](const std::string& sentence) { return sentence + ". (" + engine + ")"; };

    if (hasCode(codes, {isc_except})) {
        // "exception 1", the exception's name, then its text.
        size_t first = 0;
        if (first < lines.size() && text::startsWith(lines[first], "exception ")) ++first;
        if (first < lines.size()) ++first;
        std::string own;
        for (size_t i = first; i < lines.size(); ++i) own += (own.empty() ? "" : " ") + lines[i];
        return own.empty() ? engine : own;
    }
    if (db::refusedAsDuplicate(codes)) {
        std::string name = quotedAfter(message, "unique index");
        if (name.empty()) name = quotedAfter(message, "constraint");
        return withEngine("Valor repetido no índice único \"" + name + "\"");
    }
    if (hasCode(codes, {isc_check_constraint}))
        return withEngine("Valor recusado pela restrição \"" + wordAfter(message, "CHECK constraint ") +
                          "\" da tabela " + wordAfter(message, " on view or table "));
    if (hasCode(codes, {isc_foreign_key})) {
        const std::string key = quotedAfter(message, "FOREIGN KEY constraint");
        if (message.find("Foreign key references are present") != std::string::npos)
            return withEngine("A linha é referida por outra tabela pela chave estrangeira \"" + key + "\"");
        return withEngine("Valor sem correspondente na chave estrangeira \"" + key + "\"");
    }
    if (hasCode(codes, {isc_not_valid})) {
        // validation error for column "T"."C", value "..."
        const std::string marker = "validation error for column ";
        const size_t from = message.find(marker);
        const size_t to = from == std::string::npos ? from : message.find(", value", from);
        const std::string column = to == std::string::npos ? wordAfter(message, marker)
                                                           : message.substr(from + marker.size(), to - from - marker.size());
        return withEngine("Valor inválido para a coluna " + column);
    }
    if (db::refusedAsReadOnly(codes))
        return withEngine("O banco de dados está aberto somente para leitura");
    if (db::refusedForLackOfRights(codes)) {
        // no permission for INSERT access to TABLE T
        const std::string verb = wordAfter(message, "no permission for ");
        const std::string table = wordAfter(message, " access to TABLE ");
        const std::string what = verb == "SELECT" ? "ler" : "gravar";
        return withEngine(table.empty() ? std::string("O usuário não tem permissão para esta operação")
                                        : "O usuário não tem permissão de " + what + " na tabela " + table);
    }
    return engine;
}

// ---- the keys of the lines added ----

namespace {

// What one store learned: whether the database holds the key table, and the lines of each bimester
// stored when its first line was added (read again after a line is deleted).
struct StoreMemo {
    std::optional<bool> keyTable;
    std::map<std::pair<std::string, std::int64_t>, std::set<std::pair<std::int64_t, std::int64_t>>> stored;
};

StoreMemo& memoOf(db::UpdateRow& Row)
{
    if (!Row.applyState->has_value()) Row.applyState->emplace<StoreMemo>();
    return std::any_cast<StoreMemo&>(*Row.applyState);
}

bool hasKeyTable(db::UpdateRow& Row)
{
    StoreMemo& memo = memoOf(Row);
    if (!memo.keyTable)
        memo.keyTable = !Row.transaction->select("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PREV_ANEXO_CHAVE'")
                             .rows.empty();
    return *memo.keyTable;
}

const std::set<std::pair<std::int64_t, std::int64_t>>& linesStored(db::UpdateRow& Row, const std::string& Table,
                                                                     std::int64_t Bim)
{
    auto& stored = memoOf(Row).stored;
    auto it = stored.find({Table, Bim});
    if (it == stored.end()) {
        std::set<std::pair<std::int64_t, std::int64_t>> lines;
        for (const auto& r :
             Row.transaction->select("SELECT GRUPO, SEQ FROM " + Table + " WHERE BIM = ?", {Value(Bim)}).rows)
            if (!r[0].isNull() && !r[1].isNull()) lines.insert({r[0].asInteger(), r[1].asInteger()});
        it = stored.emplace(std::make_pair(Table, Bim), std::move(lines)).first;
    }
    return it->second;
}

[[noreturn]] void lineStoredAlready(const std::vector<Value>& Chave)
{
    throw EKeyTaken("A linha " + Chave[2].asString() + "/" + Chave[3].asString() + " do bimestre " +
                        Chave[1].asString() + " já está gravada em " + Chave[0].asString());
}

// A key insert refused because another transaction holds or committed that key.
bool heldElsewhere(const TDBXError& e)
{
    return db::refusedAsDuplicate(e.statusCodes()) || db::refusedByLock(e.statusCodes());
}

// Takes the line's key; false where this user may not use the key table.
bool takeKey(db::Transaction& Tr, const std::string& Table, const std::vector<Value>& Chave)
{
    const char* const toma = "INSERT INTO PREV_ANEXO_CHAVE (TABELA, BIM, GRUPO, SEQ) VALUES (?, ?, ?, ?)";
    try {
        Tr.execute(toma, Chave);
        return true;
    } catch (const TDBXError& e) {
        if (db::refusedForLackOfRights(e.statusCodes())) return false;
        if (!heldElsewhere(e)) throw;
        // A key left by a line since deleted, or by a line the database refused after its key was taken,
        // is taken over; a key whose line is stored, or that another store holds, is not.
        const TDBXError recusa = e;
        std::uint64_t livre = 0;
        try {
            livre = Tr.execute("DELETE FROM PREV_ANEXO_CHAVE K WHERE K.TABELA = ? AND K.BIM = ? AND K.GRUPO = ? AND "
                               "K.SEQ = ? AND NOT EXISTS (SELECT 1 FROM " +
                                   Table + " A WHERE A.BIM = K.BIM AND A.GRUPO = K.GRUPO AND A.SEQ = K.SEQ)",
                               Chave);
        } catch (const TDBXError& d) {
            if (!db::refusedForLackOfRights(d.statusCodes())) throw;
        }
        if (livre == 0) throw EKeyTaken(recusa.what(), recusa.statusCodes());
        try {
            Tr.execute(toma, Chave);
        } catch (const TDBXError& again) {
            // Taken by another store since the stale key was removed.
            if (heldElsewhere(again)) throw EKeyTaken(again.what(), again.statusCodes());
            throw;
        }
        return true;
    }
}

}  // namespace

void claimLineKey(db::UpdateRow& Row, const std::string& Table)
{
    if (!Row.transaction || !Row.applyState || Row.kind == db::UpdateKind::Modify) return;
    if (Row.indexOf("BIM") < 0 || Row.indexOf("GRUPO") < 0 || Row.indexOf("SEQ") < 0) return;
    db::Transaction& tr = *Row.transaction;
    if (Row.kind == db::UpdateKind::Delete) {
        memoOf(Row).stored.erase({Table, Row.oldValue("BIM").isNull() ? 0 : Row.oldValue("BIM").asInteger()});
        return;
    }
    const std::vector<Value> chave = {Value(Table), Row.newValue("BIM"), Row.newValue("GRUPO"), Row.newValue("SEQ")};
    for (size_t i = 1; i < chave.size(); ++i)
        if (chave[i].isNull()) return;
    if (hasKeyTable(Row)) {
        // A line stored without its key (before the key table was made, or by a user who may not use it).
        if (linesStored(Row, Table, chave[1].asInteger()).count({chave[2].asInteger(), chave[3].asInteger()}))
            lineStoredAlready(chave);
        if (takeKey(tr, Table, chave)) return;
    }
    // Without a key table, a line stored already (by this store, or by another store committed before this
    // line is added) is refused as a key taken.
    const DataPacket gravada = tr.select("SELECT 1 FROM " + Table + " WHERE BIM = ? AND GRUPO = ? AND SEQ = ?",
                                         {chave[1], chave[2], chave[3]});
    if (!gravada.rows.empty()) lineStoredAlready(chave);
}

}  // namespace bimonthly
