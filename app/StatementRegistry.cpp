/*
 * Holds the statements in a function-local static map keyed by list index; registering an index
 * again replaces its entry.
 */
#include "app/StatementRegistry.h"

#include <map>

namespace {
std::map<int, AnnualStatement>& statements()
{
    static std::map<int, AnnualStatement> m;
    return m;
}
}  // namespace

void RegisterAnnualStatement(int index, AnnualStatement statement)
{
    statements()[index] = std::move(statement);
}

const AnnualStatement* FindAnnualStatement(int index)
{
    auto it = statements().find(index);
    return it == statements().end() ? nullptr : &it->second;
}
