#pragma once
// Fixed-point amount with four decimals: a 64-bit count of ten-thousandths.
#include <cstdint>
#include <string>

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t tenThousandths) {
        Currency c;
        c.units_ = tenThousandths;
        return c;
    }
    // A scaled integer as the database sends it: value * 10^-scale.
    static Currency fromScaled(std::int64_t value, int scale);
    // Nearest amount to a double (half away from zero on the fifth decimal).
    static Currency fromDouble(double d);
    // "1250.5", "-3", "0.0001"; raises EConvertError on anything else.
    static Currency parse(const std::string& text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }
    // Plain decimal text with '.' and the needed decimals, as a field's text ("1250.5").
    std::string toString() const;

    constexpr Currency operator+(Currency o) const { return fromUnits(units_ + o.units_); }
    constexpr Currency operator-(Currency o) const { return fromUnits(units_ - o.units_); }
    constexpr Currency operator-() const { return fromUnits(-units_); }
    Currency& operator+=(Currency o) {
        units_ += o.units_;
        return *this;
    }
    Currency& operator-=(Currency o) {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t units_ = 0;
};
