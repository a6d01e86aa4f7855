/*
 * Holds a table of rows in memory, with a cursor over the rows that are visible, one row at a time
 * held in an edit buffer, and a log of changes that can be sent to a provider. open or loadPacket
 * passes a data packet to load. load binds the field slots to the packet's columns, sorts rows_ by
 * the index fields, and builds view_, which lists the rows_ indices of rows that are not deleted.
 * edit and insert copy a row into buffer_, setCurrentValue writes converted values into it, and
 * post or cancel ends the edit; each posted change gets a changeSeq number. Every change to the
 * row structure is reported to subscribers, either as an AboutToReset/Reset pair or as row-level
 * notices. changes, ApplyUpdates and applied send the logged rows in changeSeq order and then
 * merge or reconcile them, while typingBase_ keeps a copy of the rows as last accepted so
 * asTypingBase can compare against it.
 */
#include "platform/db/ClientDataSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <variant>

#include "platform/core/Text.h"

namespace db {

namespace {

// A single shared null, returned by reference wherever no row or field applies; being static, the
// reference stays valid after the call returns.
const Value& nullValue()
{
    static const Value v;
    return v;
}

// Two rows' values the same as left, column by column.
bool sameRowValues(const std::vector<Value>& a, const std::vector<Value>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t c = 0; c < a.size(); ++c)
        if (!db::sameValue(a[c], b[c])) return false;
    return true;
}

// Multiplies 1 by ten n times, so pow10(2) is 100 and any n of zero or less gives 1.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// "d/m/yyyy" or "d.m.yyyy", a day of the calendar; nothing otherwise.
std::optional<Date> dateText(const std::string& t)
{
    // A slash anywhere in the text makes '/' the separator, otherwise '.' is used; a mixed text
    // such as "1/2.2024" then splits into two parts and is rejected.
    const char sep = t.find('/') != std::string::npos ? '/' : '.';
    const std::vector<std::string> parts = text::split(t, sep);
    if (parts.size() != 3) return std::nullopt;
    int n[3] = {};
    // Maximum digit counts for day, month and year, in that order.
    const size_t widest[3] = {2, 2, 4};
    for (size_t i = 0; i < 3; ++i) {
        const std::string& p = parts[i];
        if (p.empty() || p.size() > widest[i]) return std::nullopt;
        // The whole part must be digits that parse as an int; a trailing character such as "5a"
        // fails the end check.
        const auto [end, error] = std::from_chars(p.data(), p.data() + p.size(), n[i]);
        if (error != std::errc() || end != p.data() + p.size()) return std::nullopt;
    }
    // Parts come in day, month, year order and Date is built year first, so "5.3.2024" gives year
    // 2024, month 3, day 5.
    const Date d{n[2], n[1], n[0]};
    // daysInMonth rejects days the month does not have, such as 31/4/2024.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

// A value as a field of the given type holds it.
Value coerce(const FieldDef& def, const Value& v)
{
    // A null passes through unchanged whatever the field type.
    if (v.isNull()) return v;
    const auto& s = v.storage();
    switch (def.type) {
    case FieldType::String: {
        std::string t = v.asString();
        // Only a positive size limits the text; a longer text is cut with text::copy from position
        // 1 for size characters.
        if (def.size > 0 && text::length(t) > static_cast<size_t>(def.size)) t = text::copy(t, 1, def.size);
        return Value(std::move(t));
    }
    case FieldType::Integer:
        return Value(v.asInteger());
    case FieldType::Float:
        return Value(v.asDouble());
    case FieldType::Decimal: {
        // A Decimal that already has the field's scale is kept exactly as it is.
        if (auto d = std::get_if<Decimal>(&s); d && d->scale == def.scale) return v;
        // Any other value goes through Currency units. The arithmetic below treats these units as
        // having four decimal places.
        std::int64_t units = v.asCurrency().units();
        // For scales of 4 or more the units are scaled up, e.g. scale 6 multiplies them by 100.
        if (def.scale >= 4) return Value(Decimal{units * pow10(def.scale - 4), def.scale});
        std::int64_t div = pow10(4 - def.scale);
        // For smaller scales the value is rounded half away from zero. At scale 2, units 12345
        // gives q 123 and r 45; 90 < 100, so the result is 123. Units 12350 gives r 50 and rounds
        // up to 124. Units -12350 rounds down to -124.
        std::int64_t q = units / div, r = units % div;
        if (2 * std::llabs(r) >= div) q += units < 0 ? -1 : 1;
        return Value(Decimal{q, def.scale});
    }
    case FieldType::Date:
        return Value(v.asDate());
    case FieldType::Timestamp:
        // An existing Timestamp is kept; any other value is turned into a date and then into a
        // Timestamp.
        if (std::holds_alternative<Timestamp>(s)) return v;
        return Value(Timestamp{v.asDate()});
    case FieldType::Boolean:
        // Booleans are stored as the integer 0 or 1, so any non-zero input becomes 1.
        return Value(std::int64_t{v.asInteger() != 0 ? 1 : 0});
    case FieldType::Blob:
        return Value(v.asBytes());
    // Time and Unknown fields keep the value unchanged.
    case FieldType::Time:
    case FieldType::Unknown:
        break;
    }
    return v;
}

// The three numeric storage kinds are 64-bit integer, double and Decimal.
bool isNumber(const Value::Storage& s)
{
    return std::holds_alternative<std::int64_t>(s) || std::holds_alternative<double>(s) ||
           std::holds_alternative<Decimal>(s);
}

// Order of two values of one field: null first, numbers by value, texts by their bytes.
int compareValues(const Value& a, const Value& b)
{
    // Two nulls are equal, and a null sorts before every non-null value.
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    const auto& x = a.storage();
    const auto& y = b.storage();
    if (isNumber(x) && isNumber(y)) {
        // Two integers are compared exactly. Every other numeric pair is compared as doubles, so
        // Decimal 1.50 equals double 1.5.
        if (auto i = std::get_if<std::int64_t>(&x))
            if (auto j = std::get_if<std::int64_t>(&y)) return *i < *j ? -1 : (*i > *j ? 1 : 0);
        double p = a.asDouble(), q = b.asDouble();
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    // Dates and timestamps are compared only against their own kind; mixed kinds fall through to
    // comparing text.
    if (auto d = std::get_if<Date>(&x))
        if (auto e = std::get_if<Date>(&y)) return *d < *e ? -1 : (*d > *e ? 1 : 0);
    if (auto d = std::get_if<Timestamp>(&x))
        if (auto e = std::get_if<Timestamp>(&y)) return *d < *e ? -1 : (*d > *e ? 1 : 0);
    // Non-numeric values are compared by the bytes of their string form, so "B" sorts before "a".
    int c = a.asString().compare(b.asString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Order of two rows by the values in the given columns.
template <class Row>
bool keyLess(const Row& a, const Row& b, const std::vector<size_t>& cols)
{
    // The first column that differs decides the order. When all columns are equal the result is
    // false, so stable sorts and upper_bound keep the existing order among equal keys.
    for (size_t c : cols) {
        int r = compareValues(a.values[c], b.values[c]);
        if (r != 0) return r < 0;
    }
    return false;
}

// Splits on ';', trims each name and drops empty ones, so " A ; ;B" gives {"A", "B"}.
std::vector<std::string> fieldList(const std::string& names)
{
    std::vector<std::string> out;
    for (const auto& n : text::split(names, ';')) {
        std::string t = text::trim(n);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

}  // namespace

// ---- DataField ----

const std::string& DataField::name() const
{
    // Each accessor reads through the dataset every time, so the field reflects the current
    // binding of slot index_.
    return ds_->fields_[index_].def.name;
}

const FieldDef& DataField::def() const
{
    return ds_->fields_[index_].def;
}

bool DataField::required() const
{
    return ds_->fields_[index_].required;
}

// Goes through currentValue, which returns the buffered value while the row is being edited.
const Value& DataField::value() const
{
    return ds_->currentValue(index_);
}

void DataField::setValue(const Value& v) const
{
    ds_->setCurrentValue(index_, v);
}

// The text is parsed first, so a parse error throws before the buffer is touched.
void DataField::setAsString(const std::string& s) const
{
    setValue(FieldTextValue(def(), s));
}

// Values count as the same if they compare equal, or if each is either null or an empty string. So
// null and "" are treated as the same.
bool sameAsLeft(const Value& a, const Value& b)
{
    if (a == b) return true;
    const auto empty = [](const Value& v) {
        const auto* text = std::get_if<std::string>(&v.storage());
        return v.isNull() || (text && text->empty());
    };
    return empty(a) && empty(b);
}

// Also treats numbers of different storage kinds as the same when their values are equal, e.g.
// integer 2 and double 2.0.
bool sameValue(const Value& a, const Value& b)
{
    if (sameAsLeft(a, b)) return true;
    return !a.isNull() && !b.isNull() && isNumber(a.storage()) && isNumber(b.storage()) && compareValues(a, b) == 0;
}

EInvalidFieldText InvalidFieldText(const FieldDef& def, const std::string& text)
{
    // Decimal fields share the "floating point value" wording with Float fields.
    const char* kind = "value";
    switch (def.type) {
    case FieldType::Integer: kind = "integer value"; break;
    case FieldType::Float:
    case FieldType::Decimal: kind = "floating point value"; break;
    case FieldType::Date: kind = "date"; break;
    default: break;
    }
    return EInvalidFieldText("'" + text + "' is not a valid " + kind + " for field '" + def.name + "'");
}

Value FieldTextValue(const FieldDef& def, const std::string& text)
{
    // String fields keep the text exactly as given, without trimming, and an empty text stays an
    // empty string rather than null.
    if (def.type == FieldType::String) return Value(text);
    const std::string t = text::trim(text);
    // For every other type, blank text means null.
    if (t.empty()) return Value();
    switch (def.type) {
    case FieldType::Integer: {
        // Integer fields hold 64 bits (BIGINT columns too).
        const size_t from = t.size() > 1 && t[0] == '+' && t[1] != '-' ? 1 : 0;
        std::int64_t v = 0;
        const auto [end, error] = std::from_chars(t.data() + from, t.data() + t.size(), v);
        // Trailing characters, such as in "12x", and values outside 64 bits both raise the
        // invalid-text error.
        if (error != std::errc() || end != t.data() + t.size()) throw InvalidFieldText(def, text);
        return Value(v);
    }
    case FieldType::Decimal:
        // Exact, as the column holds it; an amount out of range keeps its own error.
        try {
            // Currency::parse reads the amount exactly; coerce then fits it to the field's scale
            // when the value is set.
            return Value(Currency::parse(t));
        } catch (const EAmountOutOfRange&) {
            throw;
        } catch (const EConvertError&) {
            throw InvalidFieldText(def, text);
        }
    case FieldType::Float: {
        double v = 0;
        const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
        // from_chars accepts "inf" and "nan", so the isfinite check is what rejects them.
        if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) throw InvalidFieldText(def, text);
        return Value(v);
    }
    case FieldType::Date: {
        const std::optional<Date> d = dateText(t);
        if (!d) throw InvalidFieldText(def, text);
        return Value(*d);
    }
    default:
        // Any other type gets the untrimmed text.
        return Value(text);
    }
}

// ---- ClientDataSet ----

ClientDataSet::ClientDataSet(std::string n) : name(std::move(n)) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::setParam(const std::string& n, Value v)
{
    // Parameter names are stored upper-cased, so lookup ignores ASCII case.
    params_[text::upperAscii(n)] = std::move(v);
}

Value ClientDataSet::param(const std::string& n) const
{
    auto it = params_.find(text::upperAscii(n));
    if (it == params_.end()) throw EDatabaseError(prefix() + "Parameter '" + n + "' not found");
    return it->second;
}

void ClientDataSet::addFieldDef(FieldDef def, bool required)
{
    fieldDefs_.emplace_back(std::move(def), required);
    // While the dataset is open the binding is left alone; the new definition takes effect at the
    // next load or close.
    if (!active()) bindFields();
}

void ClientDataSet::setIndexFieldNames(const std::string& names)
{
    // Any pending edit is posted or cancelled before the rows are reordered.
    checkBrowseMode();
    // The old list is kept so it can be restored if a name does not resolve.
    std::vector<std::string> previous = std::move(indexFields_);
    indexFields_ = fieldList(names);
    // On a closed dataset the names are only stored; load checks them.
    if (!active()) return;
    try {
        // Throws through fieldByName if an index field name is unknown.
        indexColumns();
    } catch (...) {
        indexFields_ = std::move(previous);
        throw;
    }
    notify(DataSetChange::Kind::AboutToReset);
    // The current row's id is taken before sorting so the cursor can follow that same row
    // afterwards.
    std::uint64_t current = currentId();
    sortRows();
    rebuildView();
    moveTo(current);
    notify(DataSetChange::Kind::Reset);
}

void ClientDataSet::checkActive() const
{
    if (!active()) throw EDatabaseError(prefix() + "Cannot perform this operation on a closed dataset");
}

// Builds the slots in a local list and assigns fields_ only at the end, so a throw leaves the old
// binding in place. Without definitions each column becomes a field. Without columns, for example
// while closed, each definition becomes a field whose column is its own position. Otherwise each
// definition is matched by name, ignoring case, to a column; the slot takes the column's
// definition but the definition's name, and its size if that is positive. Columns that no
// definition names are then not reachable as fields.
void ClientDataSet::bindFields()
{
    std::vector<FieldSlot> slots;
    if (fieldDefs_.empty()) {
        for (size_t i = 0; i < columns_.size(); ++i) slots.push_back(FieldSlot{columns_[i], i, false});
    } else if (columns_.empty()) {
        for (size_t i = 0; i < fieldDefs_.size(); ++i)
            slots.push_back(FieldSlot{fieldDefs_[i].first, i, fieldDefs_[i].second});
    } else {
        for (const auto& [def, required] : fieldDefs_) {
            auto it = std::find_if(columns_.begin(), columns_.end(),
                                   [&](const FieldDef& c) { return text::sameText(c.name, def.name); });
            if (it == columns_.end()) throw EDatabaseError(prefix() + "Field '" + def.name + "' not found");
            FieldDef effective = *it;
            effective.name = def.name;
            if (def.size > 0) effective.size = def.size;
            slots.push_back(FieldSlot{effective, static_cast<size_t>(it - columns_.begin()), required});
        }
    }
    fields_ = std::move(slots);
}

void ClientDataSet::clearRows()
{
    typingBase_.clear();
    rows_.clear();
    view_.clear();
    buffer_.clear();
    cursor_ = 0;
    // An empty dataset counts as being at both ends.
    eof_ = bof_ = true;
    modified_ = false;
}

// The new columns replace the old ones before the rows do. If binding or an index field fails, the
// previous columns are restored and rebound, so the rows already held stay usable.
void ClientDataSet::load(DataPacket packet)
{
    std::vector<FieldDef> previous = std::move(columns_);
    columns_ = std::move(packet.fields);
    try {
        bindFields();
        indexColumns();  // every index field exists
    } catch (...) {
        columns_ = std::move(previous);
        bindFields();
        throw;
    }
    notify(DataSetChange::Kind::AboutToReset);
    clearRows();
    rows_.reserve(packet.rows.size());
    for (auto& values : packet.rows) {
        // Each row is padded with nulls or cut so that it has exactly one value per column.
        values.resize(columns_.size());
        Row r;
        // original keeps the values as read; post and revertRow compare against it and go back to
        // it.
        r.original = values;
        r.values = std::move(values);
        // nextId_ is not reset here, so ids stay distinct across reloads.
        r.id = ++nextId_;
        rows_.push_back(std::move(r));
    }
    sortRows();
    rebuildView();
    // The freshly loaded visible rows become the typing base.
    baseFromRows();
    state_ = DataSetState::Browse;
    // clearRows already set bof_, so only eof_ depends on whether any rows arrived.
    eof_ = view_.empty();
    notify(DataSetChange::Kind::Reset);
}

void ClientDataSet::open()
{
    if (active()) return;
    if (!provider) throw EDatabaseError(prefix() + "Missing data provider or data packet");
    // commandText takes precedence over the provider's own sql when it is not empty.
    std::string text = commandText.empty() ? provider->sql : commandText;
    DataPacket packet = provider->fetch(text, params_);
    load(std::move(packet));
    // Recorded only after a successful load; changes() sends updates against this text.
    openedCommand_ = text;
}

void ClientDataSet::close()
{
    if (!active()) return;
    notify(DataSetChange::Kind::AboutToReset);
    clearRows();
    columns_.clear();
    openedCommand_.clear();
    state_ = DataSetState::Inactive;
    // With columns cleared, binding falls back to the field definitions alone, so defined fields
    // stay reachable while the dataset is closed.
    bindFields();
    notify(DataSetChange::Kind::Reset);
}

void ClientDataSet::createDataSet()
{
    // A dataset with no field definitions cannot be created.
    if (fieldDefs_.empty()) throw EDatabaseError(prefix() + "No fields defined. Cannot create dataset");
    close();
    DataPacket p;
    for (const auto& fd : fieldDefs_) p.fields.push_back(fd.first);
    // The packet carries only the defined fields and no rows, giving an empty open dataset.
    load(std::move(p));
}

void ClientDataSet::loadPacket(const DataPacket& p)
{
    close();
    load(p);
}

DataPacket ClientDataSet::packet() const
{
    DataPacket p;
    p.fields = columns_;
    // Only visible rows are included, in view order, so deleted rows are left out and a pending
    // insert is skipped.
    for (size_t i : view_)
        if (!rows_[i].pending) p.rows.push_back(rows_[i].values);
    return p;
}

// view_ maps visible positions to rows_ indices. The cursor is clamped so it stays valid; with 5
// visible rows and the last one deleted, cursor 4 becomes 3.
void ClientDataSet::rebuildView()
{
    view_.clear();
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].status != UpdateStatus::Deleted) view_.push_back(i);
    if (view_.empty()) {
        cursor_ = 0;
    } else {
        cursor_ = std::clamp(cursor_, 0, static_cast<int>(view_.size()) - 1);
    }
}

// Returns rows_.size() when the id is absent, and callers check for that value. The search is a
// linear scan.
size_t ClientDataSet::rowIndex(std::uint64_t id) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return i;
    return rows_.size();
}

int ClientDataSet::viewPos(std::uint64_t id) const
{
    for (size_t v = 0; v < view_.size(); ++v)
        if (rows_[view_[v]].id == id) return static_cast<int>(v);
    return -1;
}

std::uint64_t ClientDataSet::currentId() const
{
    // An empty view gives id 0.
    return view_.empty() ? 0 : rows_[view_[static_cast<size_t>(cursor_)]].id;
}

void ClientDataSet::moveTo(std::uint64_t id)
{
    int pos = viewPos(id);
    // An id that is not visible leaves the cursor where it was.
    if (pos >= 0) cursor_ = pos;
}

std::vector<size_t> ClientDataSet::indexColumns() const
{
    std::vector<size_t> cols;
    // Maps index field names to column positions through their field slots, throwing on an unknown
    // name.
    for (const auto& f : indexFields_) cols.push_back(fields_[fieldByName(f).index_].column);
    return cols;
}

void ClientDataSet::sortRows()
{
    // Nothing to sort without index fields or rows.
    if (indexFields_.empty() || rows_.empty()) return;
    std::vector<size_t> cols = indexColumns();
    // A stable sort keeps load order among rows with equal keys.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) { return keyLess(a, b, cols); });
}

// Moves a posted row behind the last row whose key is not greater than its own.
void ClientDataSet::placeByIndex(std::uint64_t id)
{
    // With the row taken out, the remaining rows are still in key order, which upper_bound
    // requires. Deleted rows take part in that order.
    size_t at = rowIndex(id);
    Row row = std::move(rows_[at]);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    std::vector<size_t> cols = indexColumns();
    auto pos = std::upper_bound(rows_.begin(), rows_.end(), row,
                                [&](const Row& a, const Row& b) { return keyLess(a, b, cols); });
    rows_.insert(pos, std::move(row));
}

void ClientDataSet::notify(DataSetChange::Kind kind, int row)
{
    // The observer list is copied so a handler can subscribe or unsubscribe while notification is
    // running.
    auto observers = observers_;
    for (auto& [id, fn] : observers) fn(DataSetChange{kind, row});
}

int ClientDataSet::subscribe(std::function<void(const DataSetChange&)> observer)
{
    // Ids increase with every subscription and are never reused in this object.
    observers_.emplace_back(++nextObserver_, std::move(observer));
    return nextObserver_;
}

void ClientDataSet::unsubscribe(int id)
{
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

// ---- cursor ----

void ClientDataSet::first()
{
    // Each cursor move first posts or cancels a pending edit through checkBrowseMode.
    checkActive();
    checkBrowseMode();
    cursor_ = 0;
    bof_ = true;
    // bof_ is set even when the view is empty; eof_ is set only then.
    eof_ = view_.empty();
}

void ClientDataSet::last()
{
    checkActive();
    checkBrowseMode();
    cursor_ = view_.empty() ? 0 : static_cast<int>(view_.size()) - 1;
    // Being on the last row counts as end of data.
    eof_ = true;
    bof_ = view_.empty();
}

void ClientDataSet::next()
{
    checkActive();
    checkBrowseMode();
    if (cursor_ + 1 < static_cast<int>(view_.size())) {
        ++cursor_;
        bof_ = false;
    } else {
        // At the last row, next only sets eof_ and does not move the cursor.
        eof_ = true;
    }
}

void ClientDataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (cursor_ > 0) {
        --cursor_;
        eof_ = false;
    } else {
        // At the first row, prior only sets bof_.
        bof_ = true;
    }
}

void ClientDataSet::setRecNo(int n)
{
    checkActive();
    checkBrowseMode();
    if (view_.empty()) return;
    // Record numbers count from 1 and are clamped to the visible range; with 5 rows, setRecNo(0)
    // goes to the first row and setRecNo(99) to the fifth.
    cursor_ = std::clamp(n, 1, static_cast<int>(view_.size())) - 1;
    eof_ = bof_ = false;
}

bool ClientDataSet::locate(const std::string& fields, const std::vector<Value>& values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    std::vector<std::string> names = fieldList(fields);
    // The count of names and values must match.
    if (names.size() != values.size())
        throw EDatabaseError(prefix() + "Locate expects one value for each of the fields '" + fields + "'");
    std::vector<const FieldSlot*> slots;
    std::vector<Value> wanted;
    for (size_t i = 0; i < names.size(); ++i) {
        const FieldSlot& slot = fields_[static_cast<size_t>(fieldByName(names[i]).index_)];
        slots.push_back(&slot);
        bool textual = slot.def.type == FieldType::String;
        // Non-string search values are converted to the field's type so they compare in that type.
        // String values are left uncoerced, so they are not cut to the field size.
        wanted.push_back(textual || values[i].isNull() ? values[i] : coerce(slot.def, values[i]));
    }
    // The search always starts at the first visible row, whatever the cursor position, and the
    // first match wins.
    for (size_t v = 0; v < view_.size(); ++v) {
        const Row& row = rows_[view_[v]];
        bool match = true;
        for (size_t i = 0; match && i < slots.size(); ++i) {
            const Value& have = row.values[slots[i]->column];
            const Value& want = wanted[i];
            if (want.isNull() || have.isNull()) {
                // A null matches only a null.
                match = want.isNull() && have.isNull();
            } else if (slots[i]->def.type == FieldType::String) {
                std::string a = have.asString(), b = want.asString();
                if (options.caseInsensitive) {
                    a = text::upper(a);
                    b = text::upper(b);
                }
                // partialKey compares only the start of the row's text, e.g. "Sm" matches "Smith".
                match = options.partialKey ? text::startsWith(a, b) : a == b;
            } else {
                match = compareValues(have, want) == 0;
            }
        }
        if (match) {
            cursor_ = static_cast<int>(v);
            eof_ = bof_ = false;
            return true;
        }
    }
    // When nothing matches, the cursor and flags are left unchanged.
    return false;
}

// ---- editing ----

void ClientDataSet::checkBrowseMode()
{
    // Outside Edit and Insert there is nothing to close.
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    // A modified buffer is posted, which can throw on a required field; an untouched insert is
    // cancelled, which removes its row.
    if (modified_) {
        post();
    } else {
        cancel();
    }
}

void ClientDataSet::edit()
{
    checkActive();
    // Calling edit while already editing keeps the current buffer.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    // An empty dataset starts an append instead of editing.
    if (view_.empty()) {
        append();
        return;
    }
    buffer_ = rows_[view_[static_cast<size_t>(cursor_)]].values;
    state_ = DataSetState::Edit;
    modified_ = false;
}

void ClientDataSet::insertAt(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    // append places the row at the end of the view; insert places it at the cursor, before the
    // current row.
    int pos = atEnd || view_.empty() ? static_cast<int>(view_.size()) : cursor_;
    Row r;
    r.values.assign(columns_.size(), Value());
    r.status = UpdateStatus::Inserted;
    r.id = ++nextId_;
    // pending marks a row that has not been posted yet; packet, ChangeCount, loggedRows and the
    // typing base skip it.
    r.pending = true;
    // The new row goes into rows_ just before the rows_ entry shown at pos, or at the very end.
    // For example, with view_ [0,2,3] and cursor 1, at is 2. The row then becomes rows_[2], view_
    // becomes [0,2,3,4], and cursor 1 shows the new row.
    size_t at = static_cast<size_t>(pos) < view_.size() ? view_[static_cast<size_t>(pos)] : rows_.size();
    // Observers get the position before the change and again after it.
    notify(DataSetChange::Kind::AboutToInsertRow, pos);
    buffer_ = r.values;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(r));
    rebuildView();
    cursor_ = pos;
    state_ = DataSetState::Insert;
    modified_ = false;
    eof_ = bof_ = false;
    notify(DataSetChange::Kind::RowInserted, pos);
}

void ClientDataSet::append()
{
    insertAt(true);
}

void ClientDataSet::insert()
{
    insertAt(false);
}

void ClientDataSet::post()
{
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    // BeforePost may throw to stop the post, or may cancel the edit.
    if (BeforePost) BeforePost(*this);
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;  // the handler cancelled
    // A missing required value throws while the dataset is still editing, with the buffer kept
    // intact.
    for (const auto& slot : fields_)
        if (slot.required && buffer_[slot.column].isNull())
            throw EDatabaseError("Field '" + slot.def.name + "' must have a value");

    // A reference to the row being posted, found through the cursor.
    Row& row = rows_[view_[static_cast<size_t>(cursor_)]];
    bool reorder = false;
    if (state_ == DataSetState::Insert) {
        row.values = std::move(buffer_);
        row.pending = false;
        // changeSeq records the order in which changes were posted; changes() sends rows in this
        // order.
        row.changeSeq = ++nextSeq_;
        // A new row is always placed by key when index fields exist.
        reorder = !indexFields_.empty();
    } else {
        // A value left as it was (a cell only opened, or typed and cleared again) is no change: the row
        // keeps its own, and a row brought back to what was read is no longer modified.
        for (size_t c = 0; c < buffer_.size() && c < row.values.size(); ++c)
            if (sameValue(buffer_[c], row.values[c])) buffer_[c] = row.values[c];
        // With no value changed, the row keeps its status and changeSeq.
        if (!(buffer_ == row.values)) {
            // Reordering is needed only if an index column changed.
            for (size_t c : indexColumns())
                if (!(buffer_[c] == row.values[c])) reorder = true;
            row.values = std::move(buffer_);
            // An Inserted row stays Inserted and keeps its sequence number. Only an Unmodified row
            // becomes Modified with a new number.
            if (row.status == UpdateStatus::Unmodified) {
                row.status = UpdateStatus::Modified;
                row.changeSeq = ++nextSeq_;
            } else if (row.status == UpdateStatus::Modified && sameRowValues(row.values, row.original)) {
                row.values = row.original;
                row.status = UpdateStatus::Unmodified;
                row.changeSeq = 0;
            }
        }
    }
    buffer_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    if (reorder) {
        notify(DataSetChange::Kind::AboutToReset);
        // The id is taken before placeByIndex moves the row, because the row reference no longer
        // points at it after the move.
        std::uint64_t id = row.id;
        placeByIndex(id);
        rebuildView();
        moveTo(id);
        notify(DataSetChange::Kind::Reset);
    } else {
        notify(DataSetChange::Kind::RowChanged, cursor_);
    }
    if (AfterPost) AfterPost(*this);
}

void ClientDataSet::cancel()
{
    // Cancelling an insert removes its pending row, with row-level notices.
    if (state_ == DataSetState::Insert) {
        int pos = cursor_;
        notify(DataSetChange::Kind::AboutToRemoveRow, pos);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(view_[static_cast<size_t>(pos)]));
        buffer_.clear();
        state_ = DataSetState::Browse;
        modified_ = false;
        rebuildView();
        eof_ = bof_ = view_.empty();
        notify(DataSetChange::Kind::RowRemoved, pos);
    } else if (state_ == DataSetState::Edit) {
        buffer_.clear();
        state_ = DataSetState::Browse;
        modified_ = false;
        notify(DataSetChange::Kind::RowChanged, cursor_);
    }
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    // Deleting while inserting only discards the unposted row.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    // Unlike checkBrowseMode, an unposted edit is discarded here rather than posted.
    cancel();
    if (view_.empty()) throw EDatabaseError(prefix() + "Cannot perform this operation on an empty dataset");
    // BeforeDelete may throw to stop the delete.
    if (BeforeDelete) BeforeDelete(*this);
    int pos = cursor_;
    size_t at = view_[static_cast<size_t>(pos)];
    notify(DataSetChange::Kind::AboutToRemoveRow, pos);
    // A row inserted since the last merge is removed outright, so nothing is sent for it. Any
    // other row is kept as Deleted so the change log can report it.
    if (rows_[at].status == UpdateStatus::Inserted) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        rows_[at].status = UpdateStatus::Deleted;
        rows_[at].changeSeq = ++nextSeq_;
    }
    rebuildView();
    eof_ = bof_ = view_.empty();
    notify(DataSetChange::Kind::RowRemoved, pos);
}

// ---- fields ----

int ClientDataSet::fieldIndex(const std::string& field) const
{
    // Names are matched ignoring case, and the first match wins.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (text::sameText(fields_[i].def.name, field)) return static_cast<int>(i);
    return -1;
}

std::optional<DataField> ClientDataSet::findField(const std::string& field) const
{
    int i = fieldIndex(field);
    if (i < 0) return std::nullopt;
    // The const_cast lets a field obtained from a const dataset still set values.
    return DataField(const_cast<ClientDataSet*>(this), static_cast<size_t>(i));
}

DataField ClientDataSet::fieldByName(const std::string& field) const
{
    int i = fieldIndex(field);
    if (i < 0) throw EDatabaseError(prefix() + "Field '" + field + "' not found");
    return DataField(const_cast<ClientDataSet*>(this), static_cast<size_t>(i));
}

DataField ClientDataSet::field(int index) const
{
    if (index < 0 || index >= fieldCount()) throw EDatabaseError(prefix() + "Field index out of range");
    return DataField(const_cast<ClientDataSet*>(this), static_cast<size_t>(index));
}

const Value& ClientDataSet::currentValue(size_t fieldIndex) const
{
    // A closed or empty dataset reads as null.
    if (!active() || view_.empty()) return nullValue();
    return valueAt(cursor_, static_cast<int>(fieldIndex));
}

void ClientDataSet::setCurrentValue(size_t fieldIndex, const Value& v)
{
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw EDatabaseError(prefix() + "Dataset not in edit or insert mode");
    const FieldSlot& slot = fields_[fieldIndex];
    // The value is converted to the field's type and stored by column. modified_ is set even when
    // the value equals the old one; editChanged compares the values instead.
    buffer_[slot.column] = coerce(slot.def, v);
    modified_ = true;
    notify(DataSetChange::Kind::RowChanged, cursor_);
}

const Value& ClientDataSet::valueAt(int row, int fieldIndex) const
{
    // An out-of-range row or field reads as null.
    if (row < 0 || row >= static_cast<int>(view_.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return nullValue();
    size_t column = fields_[static_cast<size_t>(fieldIndex)].column;
    bool editing = state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    // The row being edited shows its buffer, so views see typed values before the post.
    if (editing && row == cursor_) return buffer_[column];
    return rows_[view_[static_cast<size_t>(row)]].values[column];
}

const Value& ClientDataSet::valueAt(int row, const std::string& field) const
{
    return valueAt(row, static_cast<int>(fieldByName(field).index_));
}

// ---- change log ----

int ClientDataSet::ChangeCount() const
{
    int n = 0;
    // Every logged row counts, Deleted included; a pending insert does not.
    for (const auto& r : rows_)
        if (r.status != UpdateStatus::Unmodified && !r.pending) ++n;
    return n;
}

UpdateStatus ClientDataSet::updateStatus() const
{
    // An empty view reports Unmodified.
    if (view_.empty()) return UpdateStatus::Unmodified;
    return rows_[view_[static_cast<size_t>(cursor_)]].status;
}

bool ClientDataSet::editChanged() const
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return false;
    // Compares values rather than modified_, so a cell typed and then set back counts as
    // unchanged.
    return !sameRowValues(buffer_, rows_[view_[static_cast<size_t>(cursor_)]].values);
}

// Accepts a row's change: a deleted row goes away for good, and any other row takes its current
// values as original and as its typing base.
void ClientDataSet::mergeRow(std::uint64_t id)
{
    size_t at = rowIndex(id);
    if (at == rows_.size()) return;
    Row& row = rows_[at];
    if (row.status == UpdateStatus::Deleted) {
        setBase(id, nullptr);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    row.original = row.values;
    setBase(id, &row.values);
    row.status = UpdateStatus::Unmodified;
    row.changeSeq = 0;
}

// Gives a row back the values it had when read, telling the views what they see change.
void ClientDataSet::revertRow(std::uint64_t id)
{
    size_t at = rowIndex(id);
    if (at == rows_.size()) return;
    Row& row = rows_[at];
    int pos = viewPos(id);
    // With index fields, the whole revert is one reset followed by a re-sort. Without them, the
    // row-level notices below report it.
    if (!indexFields_.empty()) notify(DataSetChange::Kind::AboutToReset);
    switch (row.status) {
    case UpdateStatus::Inserted:
        setBase(id, nullptr);
        if (indexFields_.empty()) notify(DataSetChange::Kind::AboutToRemoveRow, pos);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
        rebuildView();
        if (indexFields_.empty()) notify(DataSetChange::Kind::RowRemoved, pos);
        break;
    case UpdateStatus::Deleted: {
        int shown = 0;
        // Counts the visible rows before it, which will be its view position once restored. With
        // rows_ statuses U, D, U before it, shown is 2.
        for (size_t i = 0; i < at; ++i)
            if (rows_[i].status != UpdateStatus::Deleted) ++shown;
        if (indexFields_.empty()) notify(DataSetChange::Kind::AboutToInsertRow, shown);
        row.values = row.original;
        setBase(id, &row.values);
        row.status = UpdateStatus::Unmodified;
        row.changeSeq = 0;
        rebuildView();
        if (indexFields_.empty()) notify(DataSetChange::Kind::RowInserted, shown);
        break;
    }
    case UpdateStatus::Modified:
        row.values = row.original;
        setBase(id, &row.values);
        row.status = UpdateStatus::Unmodified;
        row.changeSeq = 0;
        if (indexFields_.empty()) notify(DataSetChange::Kind::RowChanged, pos);
        break;
    case UpdateStatus::Unmodified:
        break;
    }
    if (!indexFields_.empty()) {
        sortRows();
        rebuildView();
        notify(DataSetChange::Kind::Reset);
    }
}

Value EReconcileError::asRead(const std::string& field) const
{
    // Looks up the value as read for a field by name, ignoring case; an unknown name gives null.
    for (size_t i = 0; i < fields_.size() && i < asRead_.size(); ++i)
        if (text::sameText(fields_[i].name, field)) return asRead_[i];
    return {};
}

EReconcileError refusal(const UpdateRow& row, const UpdateError& error)
{
    const std::vector<FieldDef> fields = row.fields ? *row.fields : std::vector<FieldDef>{};
    // An insert has no old values, so its new values are reported; other kinds report the values
    // as read.
    const std::vector<Value>& values = row.kind == UpdateKind::Insert ? row.newValues : row.oldValues;
    if (error.rowNotFound) return EReconcileError::rowNotFound(error.message, fields, values);
    return EReconcileError(error.message, error.statusCodes, fields, values);
}

int ClientDataSet::ApplyUpdates(int maxErrors)
{
    Changes c = changes();
    // With nothing logged, the provider is not called and no errors are reported.
    if (c.rows.empty()) return 0;
    const Provider::ApplyResult result = provider->applyUpdates(c.command, c.rows, maxErrors);
    applied(c, result);
    // Returns the number of rows the provider refused.
    return result.errorCount;
}

ClientDataSet::Changes ClientDataSet::changes()
{
    checkActive();
    // Posting or cancelling first means no pending insert is left in the log.
    checkBrowseMode();
    std::vector<size_t> changed;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].status != UpdateStatus::Unmodified) changed.push_back(i);
    Changes c;
    if (changed.empty()) return c;
    // The provider is needed only when there is something to send.
    if (!provider) throw EDatabaseError(prefix() + "Missing data provider or data packet");
    // Changes are sent in the order they were made, with Deleted, Modified and Inserted rows mixed
    // as they happened.
    std::stable_sort(changed.begin(), changed.end(),
                     [&](size_t a, size_t b) { return rows_[a].changeSeq < rows_[b].changeSeq; });
    // Updates go against the command the rows were read with, if any.
    c.command = openedCommand_.empty() ? commandText : openedCommand_;
    for (size_t i : changed) {
        const Row& r = rows_[i];
        UpdateRow u;
        // fields points into columns_, so it is valid only while the columns stay unchanged.
        u.fields = &columns_;
        switch (r.status) {
        case UpdateStatus::Modified:
            u.kind = UpdateKind::Modify;
            u.oldValues = r.original;
            u.newValues = r.values;
            break;
        case UpdateStatus::Inserted:
            u.kind = UpdateKind::Insert;
            u.newValues = r.values;
            break;
        default:
            u.kind = UpdateKind::Delete;
            u.oldValues = r.original;
            break;
        }
        c.rows.push_back(std::move(u));
        // ids runs parallel to rows, so a result index leads back to its row.
        c.ids.push_back(r.id);
    }
    return c;
}

void ClientDataSet::applied(const Changes& c, const Provider::ApplyResult& result)
{
    std::uint64_t current = currentId();
    // Rows the provider accepted are merged only when the batch committed. result.errors is
    // indexed in step with c.rows, up to attempted.
    if (result.committed)
        for (size_t i = 0; i < result.attempted; ++i)
            if (!result.errors[i]) mergeRow(c.ids[i]);
    rebuildView();
    moveTo(current);

    for (size_t i = 0; i < result.attempted; ++i) {
        if (!result.errors[i]) continue;
        const UpdateError& e = *result.errors[i];
        const EReconcileError error = refusal(c.rows[i], e);
        // Skip is the default, so a refused change stays in the log for a later attempt.
        ReconcileAction action = ReconcileAction::Skip;
        if (OnReconcileError) {
            // The handler sees the cursor on the refused row.
            moveTo(c.ids[i]);
            OnReconcileError(*this, error, c.rows[i].kind, action);
        }
        // Abort leaves this and every later refusal unhandled.
        if (action == ReconcileAction::Abort) break;
        if (action == ReconcileAction::Merge) mergeRow(c.ids[i]);
        // Cancel and Refresh both put the row back as it was read.
        if (action == ReconcileAction::Cancel || action == ReconcileAction::Refresh) revertRow(c.ids[i]);
        rebuildView();
    }
    // If the first current row no longer exists, the cursor stays where rebuildView clamped it.
    moveTo(current);
    eof_ = bof_ = view_.empty();
}

std::vector<ClientDataSet::LoggedRow> ClientDataSet::loggedRows() const
{
    std::vector<LoggedRow> out;
    for (const Row& r : rows_)
        if (!r.pending)
            out.push_back(LoggedRow{r.id, r.status, r.values,
                                    r.status == UpdateStatus::Inserted ? std::vector<Value>{} : r.original,
                                    r.changeSeq});
    return out;
}

void ClientDataSet::moveToRow(std::uint64_t id)
{
    moveTo(id);
}

ClientDataSet::Saved ClientDataSet::save() const
{
    // A copy of the rows, columns, typing base and command, with the current row's id.
    return Saved{columns_, rows_, typingBase_, openedCommand_, currentId()};
}

// Field definitions and index fields are not part of the snapshot. The restored rows keep their
// saved order and are not sorted again.
void ClientDataSet::restore(const Saved& saved)
{
    notify(DataSetChange::Kind::AboutToReset);
    columns_ = saved.columns;
    rows_ = saved.rows;
    typingBase_ = saved.typingBase;
    openedCommand_ = saved.openedCommand;
    buffer_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    bindFields();
    rebuildView();
    moveTo(saved.current);
    eof_ = bof_ = view_.empty();
    notify(DataSetChange::Kind::Reset);
}

void ClientDataSet::keepTypingBase()
{
    checkActive();
    baseFromRows();
}

// True only while no typed edit is unsaved and the visible posted rows match the typing base one
// for one. A leftover base entry, such as one for a row now deleted, makes the counts differ and
// the result false.
bool ClientDataSet::asTypingBase() const
{
    if (!active() || editChanged()) return false;
    size_t based = 0;
    for (size_t i : view_) {
        const Row& row = rows_[i];
        if (row.pending) continue;  // being inserted: what was typed in it is an edit change
        auto b = std::find_if(typingBase_.begin(), typingBase_.end(), [&row](const BaseRow& r) { return r.id == row.id; });
        if (b == typingBase_.end() || !sameRowValues(row.values, b->values)) return false;
        ++based;
    }
    return based == typingBase_.size();
}

void ClientDataSet::baseFromRows()
{
    typingBase_.clear();
    for (size_t i : view_)
        if (!rows_[i].pending) typingBase_.push_back(BaseRow{rows_[i].id, rows_[i].values});
}

// A null pointer removes the row's base entry, an existing entry takes the new values, and a new
// entry is inserted.
void ClientDataSet::setBase(std::uint64_t id, const std::vector<Value>* values)
{
    auto it = std::find_if(typingBase_.begin(), typingBase_.end(), [id](const BaseRow& b) { return b.id == id; });
    if (!values) {
        if (it != typingBase_.end()) typingBase_.erase(it);
    } else if (it != typingBase_.end()) {
        it->values = *values;
    } else {
        // In the data set's order: after the nearest row before it that has a base.
        auto place = typingBase_.begin();
        // Walks back through rows_ from the row's position; with no earlier row in the base, the
        // entry goes first.
        for (size_t at = rowIndex(id); at-- > 0;) {
            const std::uint64_t before = rows_[at].id;
            auto b = std::find_if(typingBase_.begin(), typingBase_.end(),
                                  [before](const BaseRow& r) { return r.id == before; });
            if (b != typingBase_.end()) {
                place = b + 1;
                break;
            }
        }
        typingBase_.insert(place, BaseRow{id, *values});
    }
}

void ClientDataSet::CancelUpdates()
{
    if (!active()) return;
    // Any unposted edit is discarded first.
    cancel();
    notify(DataSetChange::Kind::AboutToReset);
    std::uint64_t current = currentId();
    // Rows inserted since the last merge are dropped, while deleted and modified rows return to
    // their values as read.
    std::erase_if(rows_, [](const Row& r) { return r.status == UpdateStatus::Inserted; });
    for (auto& r : rows_) {
        r.values = r.original;
        r.status = UpdateStatus::Unmodified;
        r.changeSeq = 0;
    }
    // Values may have gone back to keys in a different order, so the rows are sorted again.
    sortRows();
    rebuildView();
    baseFromRows();  // nothing typed any more
    moveTo(current);
    eof_ = bof_ = view_.empty();
    notify(DataSetChange::Kind::Reset);
}

void ClientDataSet::MergeChangeLog()
{
    checkActive();
    checkBrowseMode();
    std::uint64_t current = currentId();
    // Accepts every logged change locally without a provider: deleted rows go for good and current
    // values become the values as read.
    std::erase_if(rows_, [](const Row& r) { return r.status == UpdateStatus::Deleted; });
    for (auto& r : rows_) {
        r.original = r.values;
        r.status = UpdateStatus::Unmodified;
        r.changeSeq = 0;
    }
    rebuildView();
    baseFromRows();
    moveTo(current);
}

}  // namespace db
