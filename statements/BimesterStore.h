#pragma once
// The store of a bimester's lines: written whole or not at all, each line it adds holding its key in
// PREV_ANEXO_CHAVE, and, where it meets another user's store, nothing written and the lines read again
// with what was typed here kept pending over them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Provider.h"

namespace bimonthly {

// How a store met another transaction's work. The engine gives the same refusal whether the other
// transaction committed during the wait or still held its locks when the wait ran out (a key: "violation of
// PRIMARY or UNIQUE KEY constraint"; a row: "update conflicts with concurrent update"); the lines read again
// tell them apart.
enum class StoreConflict {
    None,
    KeyTaken,     // an added line's key was taken by another transaction
    RowChanged,   // a line to update or delete was changed or removed by another transaction
    StillLocked,  // another transaction still held what the store writes when the wait ran out
};

// Raised by claimLineKey: the key of the line being added is taken by another transaction (committed, or
// holding it).
class EKeyTaken : public TDBXError {
public:
    using TDBXError::TDBXError;
};

// A line where the other user's work met what was typed here, as reloadKeepingTyped found it.
enum class Met {
    Field,         // a field both changed
    DeletedHere,   // a line deleted here that the other changed: shown again as they stored it
    DeletedThere,  // a line changed here that the other deleted: shown again whole as it was here
};
struct CellConflict {
    int row = -1;  // as shown after the reading (valueAt's count)
    Met what = Met::Field;
    std::string field;  // Field: the field
    Value theirs;       // Field: as the other user stored it
    Value typed;        // Field: as typed here, pending over it
};

struct StoreResult {
    int refused = 0;
    StoreConflict conflict = StoreConflict::None;
    std::vector<CellConflict> cells;  // in the order of the rows shown
};

// Has the provider of Lines write every change in one transaction, waiting up to lockWaitSeconds for a lock
// another transaction holds, the lines' key given by keyFields ("BIM;GRUPO;SEQ"). Nothing is written unless
// every line is accepted. Every line is tried, so that all the store meets is known, unless a line waited
// the whole wait for another transaction (the lines after it would wait as long).
// Where the store meets another transaction's work (a key taken, a line changed or removed since read, a
// lock waited for in vain) the lines are read again with what was typed kept (reloadKeepingTyped) and the
// conflict is returned, with cells holding what the other user changed where this user changed it too.
// When the lines read again are the lines read before, nothing another user did is to be seen: a key or
// lock met is still held by the other transaction (StillLocked). A line not found as read that is read again
// as it was read can never be found so, and is refused as any other line; so is an added line refused for a
// key the store itself holds (a line as read, or a line added before it). Where every line the store writes
// is read again as it was read or as this store was to leave it, and no cell met, the other user did the
// same: the store is made again over their lines, and nothing is told. Ordinary refusals go to the reconcile
// callback (also beside a conflict) and are counted; every change stays pending. A lost connection raises
// the driver's error at once, nothing written.
StoreResult storeWhole(db::ClientDataSet& Lines, const std::string& keyFields, int lockWaitSeconds,
                       const std::function<void()>& reload = {});

// Reads the lines again (reload; close and open when none is given), takes them as the new typing base and
// puts back, as pending changes, what was typed since the former base, in the order it was typed. Each line
// is found again by keyFields ("BIM;GRUPO;SEQ") and its place among the lines of that key. A line typed into
// gets the fields typed; a line typed into that was read from the table and is no longer stored there
// (gone, or only added again by reload) comes back whole as it was here; a line deleted here is deleted
// again, unless it was read again changed (another user's change is not deleted unseen); a line added goes,
// whole, over a line of its key deleted here or one that none of the former lines goes to, else it is
// added. A cell only opened and left (an empty text where nothing was) is no change. Returns where the
// reading met what was typed: each field typed here that was read again with a value neither the former
// base's nor the typed one, each deleted line shown again, each line typed into that the other deleted. A
// reading or putting back that fails leaves the lines and their changes as they were.
std::vector<CellConflict> reloadKeepingTyped(db::ClientDataSet& Lines, const std::string& keyFields,
                                             const std::function<void()>& reload = {});

// Why the database refused a line, in Portuguese: a site's exception by its own text; a unique index, a
// check, a foreign key, a column's validation, a read-only database or a missing right by a sentence naming
// the index, constraint or table, the engine's text after it; any other by the engine's text. The lines that
// say where a trigger or procedure raised it are left out.
std::string refusalReason(const std::string& message, const std::vector<std::int64_t>& statusCodes);

// Before a line of Table is inserted, takes its key (Table, BIM, GRUPO, SEQ) in PREV_ANEXO_CHAVE in
// the transaction of the store: the engine refuses the key while another transaction holds it,
// committed or not, so a line is inserted once whoever stores the same bimester at the same time.
// A key whose line is no longer stored is taken over. The key table is looked for once in each store,
// and the lines of the bimester stored already are read once (again after a line is deleted): a line
// stored without its key is refused as a key taken (EKeyTaken). Where there is no key table, or this
// user may not use it, each line is looked for before it is added. Other rows are left alone.
void claimLineKey(db::UpdateRow& Row, const std::string& Table);

}  // namespace bimonthly
