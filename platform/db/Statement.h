#pragma once
// Internal: runs one SQL text with positional parameters, in its own transaction or in a given one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"

namespace Firebird {
class ITransaction;
}

namespace db {
class Connection;
namespace detail {
// Returns the rows of a select (or the output row of an executed procedure); empty otherwise.
DataPacket run(Connection& conn, const std::string& sql, const std::vector<Value>& params);
// The same inside tra, which stays open; affected receives the rows a DML statement touched.
DataPacket runIn(Connection& conn, Firebird::ITransaction* tra, const std::string& sql,
                 const std::vector<Value>& params, std::uint64_t* affected = nullptr);
}  // namespace detail
}  // namespace db
