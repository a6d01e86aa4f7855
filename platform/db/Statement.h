#pragma once
// Internal: runs one SQL text with positional parameters in its own transaction.
#include <string>
#include <vector>

#include "platform/core/DataPacket.h"

namespace db {
class Connection;
namespace detail {
// Returns the rows of a select (or the output row of an executed procedure); empty otherwise.
DataPacket run(Connection& conn, const std::string& sql, const std::vector<Value>& params);
}  // namespace detail
}  // namespace db
