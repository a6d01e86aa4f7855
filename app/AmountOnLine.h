#pragma once
// The amounts of one line of a statement or annex: one out of range stops everything with a
// message that names the line, never a wrapped figure.
#include <string>

#include "platform/core/Exceptions.h"

// Runs f, which reads or adds up the amounts of the line Line.
template <class F>
auto amountsOfLine(const std::string& Line, F f) -> decltype(f())
{
    try {
        return f();
    } catch (const EAmountOutOfRange& e) {
        throw EAmountOutOfRange(std::string(e.what()) + "\rLinha: \"" + Line + "\"");
    }
}
