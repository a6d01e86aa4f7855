#pragma once
// An SQL query on a connection: set its text, bind parameters (":NAME" or "?"), then open
// (rows fetched into memory) or execute. Fields are found by name without regard to case.
#include <map>
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"
#include "platform/db/Connection.h"

namespace db {

class Field {
public:
    Field(const FieldDef* def, const Value* value) : def_(def), value_(value) {}
    const std::string& name() const { return def_->name; }
    const FieldDef& def() const { return *def_; }
    const Value& value() const { return *value_; }
    bool isNull() const { return value_->isNull(); }
    std::string asString() const { return value_->asString(); }
    std::int64_t asInteger() const { return value_->asInteger(); }
    double asDouble() const { return value_->asDouble(); }
    Currency asCurrency() const { return value_->asCurrency(); }
    Date asDate() const { return value_->asDate(); }
    Bytes asBytes() const { return value_->asBytes(); }

private:
    const FieldDef* def_;
    const Value* value_;
};

class Query {
public:
    explicit Query(Connection* connection = nullptr, std::string name = {});

    std::string name;           // component name, used in data-set error texts
    Connection* connection;

    void setSql(const std::string& sql);
    const std::string& sql() const { return sql_; }

    // Parameters by name (":BIM") or by position ("?", 0-based), in order of appearance.
    void setParam(const std::string& name, Value v);
    void setParam(size_t index, Value v);
    void clearParams() { named_.clear(); positional_.clear(); }

    void open();     // runs the text and fetches all rows; raises TDBXError
    void execSql();  // runs a statement that returns no rows
    void close();
    bool active() const { return active_; }

    // Cursor over the fetched rows.
    bool eof() const { return row_ >= packet_.rows.size(); }
    bool isEmpty() const { return packet_.rows.empty(); }
    void first() { row_ = 0; }
    void next() { if (row_ < packet_.rows.size()) ++row_; }
    size_t recordCount() const { return packet_.rows.size(); }
    size_t recNo() const { return row_; }

    // EDatabaseError "<name>: Field '<field>' not found" when missing.
    Field fieldByName(const std::string& field) const;
    bool hasField(const std::string& field) const { return packet_.indexOf(field) >= 0; }
    const DataPacket& packet() const { return packet_; }
    DataPacket takePacket();

private:
    std::vector<Value> boundValues(std::string* sqlOut) const;

    std::string sql_;
    std::map<std::string, Value> named_;  // upper-case names
    std::map<size_t, Value> positional_;
    DataPacket packet_;
    size_t row_ = 0;
    bool active_ = false;
};

// Rewrites ":NAME" parameters to "?" outside quoted texts and comments; names in order of appearance.
std::string translateParams(const std::string& sql, std::vector<std::string>* names);

}  // namespace db
