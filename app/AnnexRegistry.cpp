/*
 * Holds the registered annexes in a function-local static map keyed by list index, so a second
 * registration at the same index replaces the first.
 */
#include "app/AnnexRegistry.h"

#include <map>

namespace {
std::map<int, BimonthlyAnnex>& annexes()
{
    static std::map<int, BimonthlyAnnex> m;
    return m;
}
}  // namespace

void RegisterBimonthlyAnnex(int index, BimonthlyAnnex annex)
{
    annexes()[index] = std::move(annex);
}

const BimonthlyAnnex* FindBimonthlyAnnex(int index)
{
    auto it = annexes().find(index);
    return it == annexes().end() ? nullptr : &it->second;
}
