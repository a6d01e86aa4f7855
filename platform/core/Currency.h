#pragma once
// Fixed-point amount with four decimals: a 64-bit count of ten-thousandths.
//
// The program holds amounts from -99.999.999.999,99 to 99.999.999.999,99 (MaxUnits). Amounts are
// stored in double precision columns, and a double keeps 15 significant digits: every amount in
// range with up to four decimals reads back from such a column as it was written. Every
// conversion into Currency and every sum checks the range and raises EAmountOutOfRange instead
// of wrapping.
#include <cstdint>
#include <string>

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;
    static constexpr std::int64_t MaxUnits = 999'999'999'999'900;  // 99.999.999.999,99

    constexpr Currency() = default;
    // Unchecked: the count as it is.
    static constexpr Currency fromUnits(std::int64_t tenThousandths) {
        Currency c;
        c.units_ = tenThousandths;
        return c;
    }
    // A scaled integer as the database sends it: value * 10^-scale.
    static Currency fromScaled(std::int64_t value, int scale);
    // Nearest amount to a double (half away from zero on the fifth decimal).
    static Currency fromDouble(double d);
    // "1250.5", "-3", "0.0001" (decimals past the fourth are dropped); raises EConvertError on
    // anything else.
    static Currency parse(const std::string& text);
    static bool inRange(std::int64_t units) { return units >= -MaxUnits && units <= MaxUnits; }
    // The range as the messages show it: "de -99.999.999.999,99 a 99.999.999.999,99".
    static std::string rangeText();

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    // Plain decimal text with '.' and the needed decimals, as a field's text ("1250.5").
    std::string toString() const;

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const { return fromUnits(-units_); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t units_ = 0;
};
