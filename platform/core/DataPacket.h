#pragma once
// The rows of a query with their column definitions, as they cross the
// engine's data access: every row in memory, columns found without regard to case.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"

enum class FieldType { Unknown, String, Integer, Float, Decimal, Date, Time, Timestamp, Blob, Boolean };

struct FieldDef {
    std::string name;
    FieldType type = FieldType::Unknown;
    int size = 0;   // characters for texts
    int scale = 0;  // decimals for Decimal
};

struct DataPacket {
    std::vector<FieldDef> fields;
    std::vector<std::vector<Value>> rows;

    // Index of a column by name without regard to case, or -1.
    int indexOf(const std::string& name) const;
    // Raises EDatabaseError "Field '<name>' not found" when the column is missing.
    const Value& value(size_t row, const std::string& name) const;
};
