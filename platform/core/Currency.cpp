/*
 * Converts database integers, doubles and texts into Currency's count of ten-thousandths, and adds
 * and subtracts such counts, checking every result against the program's range. Each entry point
 * builds a 64-bit count and catches multiplication, addition and subtraction overflow with the
 * compiler's checked builtins. It then passes the count through checked, which raises
 * EAmountOutOfRange through outOfRange. The message carries the range text and the input as the
 * caller rendered it.
 */
#include "platform/core/Currency.h"

#include <charconv>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace {

// Never returns. The message joins rangeText with the input's text, so the error names the value
// that failed.
[[noreturn]] void outOfRange(const std::string& what)
{
    throw EAmountOutOfRange("Valor fora da faixa permitida (" + Currency::rangeText() + "): " + what);
}

// The range check shared by the conversions. A count beyond ±MaxUnits raises; any other count is
// wrapped unchanged.
Currency checked(std::int64_t units, const std::string& what)
{
    if (!Currency::inRange(units)) outOfRange(what);
    return Currency::fromUnits(units);
}

// Renders a double for error messages only, in to_chars' shortest round-trip form.
std::string shortest(double d)
{
    char buf[64];
    // Plain digits while they are few, "1e+308" beyond.
    auto res = std::fabs(d) < 1e17 ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed)
                                   : std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string Currency::rangeText()
{
    return "de -99.999.999.999,99 a 99.999.999.999,99";
}

// Brings value·10^scale to four decimals. With fewer decimals it multiplies by 10 once per missing
// place, checking overflow each time. With more decimals it divides and rounds half away from
// zero. For value 123456 with scale -5 (1.23456), div is 10, q is 12345 and r is 6; since 2·6 ≥
// 10, q becomes 12346, that is 1.2346.
Currency Currency::fromScaled(std::int64_t value, int scale)
{
    // scale is the database's (negative for decimals).
    int decimals = -scale;
    // Builds the input as decimal text for the message. The magnitude is taken in unsigned
    // arithmetic, so the most negative int64 does not overflow. With value -5 and 3 decimals, "5"
    // is shorter than 3 digits, so the text is "-0.005".
    auto what = [&] {
        // The scaled value as a plain decimal ("19999999999999.98"), built by appending only.
        const std::uint64_t magnitude =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const std::string digits = std::to_string(magnitude);
        std::string t = value < 0 ? "-" : "";
        if (decimals <= 0) return t.append(digits).append(static_cast<size_t>(-decimals), '0');
        const size_t d = static_cast<size_t>(decimals);
        if (digits.size() <= d) return t.append("0.").append(d - digits.size(), '0').append(digits);
        return t.append(digits, 0, digits.size() - d).append(1, '.').append(digits, digits.size() - d);
    };
    if (decimals == 4) return checked(value, what());
    if (decimals < 4) {
        std::int64_t v = value;
        for (int i = decimals; i < 4; ++i)
            if (__builtin_mul_overflow(v, 10, &v)) outOfRange(what());
        return checked(v, what());
    }
    std::int64_t div = 1;
    for (int i = 4; i < decimals; ++i) div *= 10;
    std::int64_t q = value / div, r = value % div;
    // C++ division truncates toward zero and leaves r with value's sign, so the remainder's
    // magnitude is compared and q is moved away from zero in either direction.
    if (2 * (r < 0 ? -r : r) >= div) q += (value < 0 ? -1 : 1);
    return checked(q, what());
}

// Infinities, NaN and magnitudes of 1e12 or more are refused before scaling, so d·Scale always
// fits llround. Inside that bound, llround rounds half away from zero and checked applies the
// exact limit; 1.5 becomes 15000 units.
Currency Currency::fromDouble(double d)
{
    // Beyond the range llround would not even be defined.
    if (!std::isfinite(d) || std::fabs(d) >= 1e12) outOfRange(shortest(d));
    return checked(static_cast<std::int64_t>(std::llround(d * Scale)), shortest(d));
}

// Accepts leading blanks, one sign, and digits with at most one '.' or ','. A blank ends the
// number, and only blanks may follow it. Decimals past the fourth are dropped, not rounded:
// "12,34567" gives whole 12 and frac 3456, so 123456 units. Text without a digit, such as "-" or
// ".", raises EConvertError, and an integer part that overflows raises EAmountOutOfRange.
Currency Currency::parse(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    std::int64_t whole = 0, frac = 0;
    int fracDigits = 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            digits = true;
            if (!point) {
                if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, ch - '0', &whole))
                    outOfRange(text);
            } else if (fracDigits < 4) {
                frac = frac * 10 + (ch - '0');
                ++fracDigits;
            }
        } else if ((ch == '.' || ch == ',') && !point) {
            point = true;
        } else if (ch == ' ') {
            break;
        } else {
            throw EConvertError("'" + text + "' is not a valid number");
        }
    }
    for (; i < text.size(); ++i)
        if (text[i] != ' ') throw EConvertError("'" + text + "' is not a valid number");
    if (!digits) throw EConvertError("'" + text + "' is not a valid number");
    // Pads the fraction to four places, so "0.5" turns frac 5 into 5000.
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    std::int64_t u = 0;
    if (__builtin_mul_overflow(whole, Scale, &u)) outOfRange(text);
    // The sign is applied after both parts are joined, because frac is never negative.
    return checked(neg ? -(u + frac) : u + frac, text);
}

Currency Currency::operator+(Currency o) const
{
    std::int64_t u = 0;
    // Both the raw int64 overflow and the narrower program range are checked. The message shows
    // the two operands.
    if (__builtin_add_overflow(units_, o.units_, &u) || !inRange(u))
        outOfRange(toString() + " + " + o.toString());
    return fromUnits(u);
}

Currency Currency::operator-(Currency o) const
{
    std::int64_t u = 0;
    if (__builtin_sub_overflow(units_, o.units_, &u) || !inRange(u))
        outOfRange(toString() + " - " + o.toString());
    return fromUnits(u);
}

// Writes the magnitude's whole part, then the four-digit fraction with its trailing zeros removed.
// Adding Scale before to_string keeps the fraction's leading zeros. For 12505000 units, the whole
// part is 1250 and f is 5000; "15000" loses its first digit to give "5000", trimmed to "5", so the
// text is "1250.5". For 500 units the text is "0.05".
std::string Currency::toString() const
{
    std::int64_t a = units_ < 0 ? -units_ : units_;
    std::string s = std::to_string(a / Scale);
    std::int64_t f = a % Scale;
    if (f != 0) {
        std::string fs = std::to_string(f + Scale).substr(1);
        while (!fs.empty() && fs.back() == '0') fs.pop_back();
        s += "." + fs;
    }
    return units_ < 0 ? "-" + s : s;
}
