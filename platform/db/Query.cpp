/*
 * Runs SQL text with named or positional parameters and keeps the fetched rows for cursor access.
 * translateParams rewrites ":NAME" markers to "?" and lists each marker's name. boundValues
 * matches that list against the named and positional maps, and open or execSql pass the rewritten
 * text and values to detail::run. open keeps the resulting DataPacket until close, setSql or
 * takePacket clears it.
 */
#include "platform/db/Query.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"

namespace db {

using detail::identChar;

std::string translateParams(const std::string& sql, std::vector<std::string>* names)
{
    std::string out;
    out.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (size_t end = detail::skipQuotedOrComment(sql, i); end != i) {
            out.append(sql, i, end - i);
            i = end;
        } else if (c == ':' && i + 1 < sql.size() && identChar(sql[i + 1]) &&
                   (i == 0 || !identChar(sql[i - 1]))) {
            size_t e = i + 1;
            while (e < sql.size() && identChar(sql[e])) ++e;
            if (names) names->push_back(text::upperAscii(sql.substr(i + 1, e - i - 1)));
            out += '?';
            i = e;
        } else if (c == '?') {
            // A "?" adds an empty name, which boundValues reads as positional.
            if (names) names->push_back(std::string());
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

Query::Query(Connection* c, std::string n) : name(std::move(n)), connection(c) {}

void Query::setSql(const std::string& sql)
{
    close();
    sql_ = sql;
}

void Query::setParam(const std::string& n, Value v)
{
    named_[text::upperAscii(n)] = std::move(v);
}

void Query::setParam(size_t index, Value v)
{
    positional_[index] = std::move(v);
}

std::vector<Value> Query::boundValues(std::string* sqlOut) const
{
    std::vector<std::string> names;
    *sqlOut = translateParams(sql_, &names);
    std::vector<Value> values;
    // The position counts every marker, named or not: in "A = :X AND B = ?" the "?" is position 1.
    // A missing positional value binds null, while a missing named one throws.
    size_t position = 0;
    for (const auto& n : names) {
        if (n.empty()) {
            auto it = positional_.find(position);
            values.push_back(it == positional_.end() ? Value() : it->second);
        } else {
            auto it = named_.find(n);
            if (it == named_.end()) throw EDatabaseError(name + ": Parameter '" + n + "' not found");
            values.push_back(it->second);
        }
        ++position;
    }
    return values;
}

void Query::open()
{
    // Opening a query that is already open does nothing; close or setSql is needed before it runs
    // again.
    if (active_) return;
    if (!connection) throw EDatabaseError(name + ": Missing SQL connection");
    std::string sql;
    std::vector<Value> values = boundValues(&sql);
    connection->connect();
    packet_ = detail::run(*connection, sql, values);
    row_ = 0;
    active_ = true;
}

void Query::execSql()
{
    if (!connection) throw EDatabaseError(name + ": Missing SQL connection");
    close();
    std::string sql;
    std::vector<Value> values = boundValues(&sql);
    connection->connect();
    detail::run(*connection, sql, values);
}

void Query::close()
{
    active_ = false;
    packet_ = DataPacket{};
    row_ = 0;
}

Field Query::fieldByName(const std::string& field) const
{
    int i = packet_.indexOf(field);
    if (i < 0) throw EDatabaseError((name.empty() ? std::string() : name + ": ") + "Field '" + field + "' not found");
    static const Value nullValue;
    // Past the last row, or on an empty result, the field reads a static null instead of indexing
    // a missing row.
    const Value* v = eof() ? &nullValue : &packet_.rows[row_][static_cast<size_t>(i)];
    return Field(&packet_.fields[static_cast<size_t>(i)], v);
}

DataPacket Query::takePacket()
{
    DataPacket p = std::move(packet_);
    close();
    return p;
}

}  // namespace db
