/*
 * Finds columns by name, comparing ASCII letters without case, and reads one cell through that
 * lookup.
 */
#include "platform/core/DataPacket.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

int DataPacket::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (text::sameText(fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

const Value& DataPacket::value(size_t row, const std::string& name) const
{
    int i = indexOf(name);
    if (i < 0) throw EDatabaseError("Field '" + name + "' not found");
    // A row index past the end raises std::out_of_range from at(), not EDatabaseError.
    return rows.at(row).at(static_cast<size_t>(i));
}
