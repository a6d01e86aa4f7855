/*
 * Turns a Value's variant into the text, integer, double, Currency, date or bytes that field
 * accessors hand out, together with the text rules these conversions share. A null gives the empty
 * or zero result. Numeric alternatives convert directly, while text goes through strict parsers
 * that raise EConvertError: StrToInt for integers, strtod for doubles and Currency::parse for
 * amounts.
 */
#include "platform/core/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Exceptions.h"

namespace {

std::string two(int v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// Writes value·10^-scale with only the decimals needed. Adding p keeps the fraction's leading
// zeros. Value -12340 with scale 3 gives a = 12340 and a fraction of "340", trimmed to "34", so
// the text is "-12.34".
std::string decimalText(const Decimal& d)
{
    if (d.scale <= 0) return std::to_string(d.value);
    std::int64_t a = d.value < 0 ? -d.value : d.value;
    std::int64_t p = 1;
    for (int i = 0; i < d.scale; ++i) p *= 10;
    std::string frac = std::to_string(a % p + p).substr(1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string s = std::to_string(a / p);
    if (!frac.empty()) s += "." + frac;
    return d.value < 0 ? "-" + s : s;
}

// Tries 15, 16 and then 17 significant digits and keeps the first text that strtod reads back as
// equal. Seventeen digits round-trip any finite double, and 0.1 stays "0.1" instead of taking its
// 17-digit form.
std::string doubleText(double v)
{
    // Shortest text that reads back as the same double.
    char b[64];
    for (int prec = 15; prec <= 17; ++prec) {
        std::snprintf(b, sizeof b, "%.*g", prec, v);
        if (std::strtod(b, nullptr) == v) break;
    }
    return b;
}

}  // namespace

// month must be 1 to 12, since it indexes the table. A year divisible by 100 is a leap year only
// when it is also divisible by 400.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string Date::toSqlLiteral() const
{
    return two(day) + "." + two(month) + "." + std::to_string(year);
}

// Only spaces are trimmed. After an optional sign, at least one digit must remain and nothing
// else. The result must fit in 32 bits even though an int64 is returned, so "3000000000" raises.
std::int64_t StrToInt(const std::string& text)
{
    std::string t = text;
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    while (!t.empty() && t.back() == ' ') t.pop_back();
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool ok = i < t.size();
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') ok = false;
    errno = 0;
    long long v = ok ? std::strtoll(t.c_str(), nullptr, 10) : 0;
    if (!ok || errno == ERANGE || v > INT32_MAX || v < INT32_MIN)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

std::string Value::asString() const
{
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return doubleText(v); }
        std::string operator()(const Decimal& v) const { return decimalText(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Date& d) const { return d.toSqlLiteral(); }
        // The fraction of a second is not shown.
        std::string operator()(const Timestamp& t) const
        {
            return t.date.toSqlLiteral() + " " + two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
        }
        std::string operator()(const Bytes& b) const { return std::string(b.begin(), b.end()); }
    };
    return std::visit(V{}, v_);
}

std::int64_t Value::asInteger() const
{
    if (isNull()) return 0;
    if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (auto p = std::get_if<double>(&v_)) return std::llround(*p);
    if (std::holds_alternative<Decimal>(v_)) return std::llround(asDouble());
    // Text, dates and bytes convert through their text, so only whole-number text succeeds.
    return StrToInt(asString());
}

double Value::asDouble() const
{
    if (isNull()) return 0.0;
    if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<Decimal>(&v_)) return static_cast<double>(p->value) / std::pow(10.0, p->scale);
    std::string s = asString();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The whole text must be consumed; an empty text also raises.
    if (s.empty() || *end != '\0') throw EConvertError("'" + s + "' is not a valid floating point value");
    return d;
}

Currency Value::asCurrency() const
{
    if (isNull()) return Currency{};
    // An integer is a scale-0 value that fromScaled multiplies up with the range check. Decimal's
    // scale counts decimals, so it is negated to fit fromScaled's convention.
    if (auto p = std::get_if<std::int64_t>(&v_)) return Currency::fromScaled(*p, 0);
    if (auto p = std::get_if<double>(&v_)) return Currency::fromDouble(*p);
    if (auto p = std::get_if<Decimal>(&v_)) return Currency::fromScaled(p->value, -p->scale);
    return Currency::parse(asString());
}

Date Value::asDate() const
{
    if (auto p = std::get_if<Date>(&v_)) return *p;
    if (auto p = std::get_if<Timestamp>(&v_)) return p->date;
    // A null reads as a default Date, and every kind other than Date or Timestamp raises.
    if (isNull()) return Date{};
    throw EConvertError("'" + asString() + "' is not a valid date");
}

Bytes Value::asBytes() const
{
    if (auto p = std::get_if<Bytes>(&v_)) return *p;
    std::string s = asString();
    return Bytes(s.begin(), s.end());
}
