#pragma once
// Amounts formatted with display masks such as "#,0.00", "#,0.00;-#,0.00" and "#,0.00;(#,0.00)".
//
// A mask has up to three sections separated by ";": positive, negative, zero. Within a section
// "0" is a digit always shown, "#" a digit shown when needed, "," asks for thousands separators
// and "." places the decimal separator; other characters are copied as they stand. Without a
// negative section a negative amount is the positive section with a leading "-". Values are
// rounded half away from zero to the mask's decimals, and a value that rounds to zero takes the
// positive (or zero) section, so no mask ever shows "-0,00".
#include <string>

#include "platform/core/Currency.h"

namespace report {

struct NumberSettings {
    std::string decimalSeparator = ",";
    std::string thousandSeparator = ".";
};

// Decimal "," and thousands ".".
NumberSettings brazilianSettings();

// The separators in force: the system locale's when it names a language, Brazilian otherwise.
const NumberSettings& regionalSettings();
// Pins the separators (tests, or a user's choice).
void setRegionalSettings(const NumberSettings& settings);

std::string formatMask(Currency value, const std::string& mask);
std::string formatMask(double value, const std::string& mask);
std::string formatMask(Currency value, const std::string& mask, const NumberSettings& settings);
std::string formatMask(double value, const std::string& mask, const NumberSettings& settings);

}  // namespace report
