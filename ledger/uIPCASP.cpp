/*
 * Implements the checked accessors of PcaspVariant. Each one reads its alternative only after
 * checking the kind, and otherwise raises std::logic_error naming the held and the wanted kind.
 * The array bounds and indexing all go through items(), so on a variant that is not an array they
 * raise that same error.
 */
#include "ledger/uIPCASP.h"

#include <stdexcept>

namespace {

const char* kindName(PcaspVariant::Kind k)
{
    switch (k) {
    case PcaspVariant::Kind::Unassigned: return "unassigned";
    case PcaspVariant::Kind::Null: return "null";
    case PcaspVariant::Kind::Text: return "text";
    case PcaspVariant::Kind::TextArray: return "array of texts";
    case PcaspVariant::Kind::Bytes: return "bytes";
    }
    // Returned only for a Kind value that matches none of the five enumerators.
    return "?";
}

[[noreturn]] void wrongKind(PcaspVariant::Kind held, PcaspVariant::Kind wanted)
{
    throw std::logic_error(std::string("PcaspVariant holds ") + kindName(held) + ", not " +
                           kindName(wanted));
}

}  // namespace

const std::string& PcaspVariant::text() const
{
    if (!isText()) wrongKind(kind(), Kind::Text);
    return std::get<std::string>(v_);
}

const std::vector<std::string>& PcaspVariant::items() const
{
    if (!isArray()) wrongKind(kind(), Kind::TextArray);
    return std::get<std::vector<std::string>>(v_);
}

const ::Bytes& PcaspVariant::byteValues() const
{
    if (!isBytes()) wrongKind(kind(), Kind::Bytes);
    return std::get<::Bytes>(v_);
}

int PcaspVariant::lowBound() const
{
    // The call to items() is there only for its check, so lowBound on a non-array raises
    // logic_error just as highBound does, instead of returning 0.
    items();
    return 0;
}

int PcaspVariant::highBound() const
{
    // An empty array gives -1, so a loop from lowBound() to highBound() runs zero times.
    return static_cast<int>(items().size()) - 1;
}

const std::string& PcaspVariant::operator[](int index) const
{
    const auto& all = items();
    // With three items, index 3 or -1 raises std::out_of_range and index 2 returns the last item.
    if (index < 0 || static_cast<size_t>(index) >= all.size())
        throw std::out_of_range("PcaspVariant: index " + std::to_string(index) + " outside the array");
    return all[static_cast<size_t>(index)];
}
