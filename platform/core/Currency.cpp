#include "platform/core/Currency.h"

#include <cmath>

#include "platform/core/Exceptions.h"

Currency Currency::fromScaled(std::int64_t value, int scale)
{
    // scale is the database's (negative for decimals).
    int decimals = -scale;
    if (decimals == 4) return fromUnits(value);
    if (decimals < 4) {
        std::int64_t v = value;
        for (int i = decimals; i < 4; ++i) v *= 10;
        return fromUnits(v);
    }
    std::int64_t div = 1;
    for (int i = 4; i < decimals; ++i) div *= 10;
    std::int64_t q = value / div, r = value % div;
    if (2 * (r < 0 ? -r : r) >= div) q += (value < 0 ? -1 : 1);
    return fromUnits(q);
}

Currency Currency::fromDouble(double d)
{
    return fromUnits(static_cast<std::int64_t>(std::llround(d * Scale)));
}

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
                whole = whole * 10 + (ch - '0');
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
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    std::int64_t u = whole * Scale + frac;
    return fromUnits(neg ? -u : u);
}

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
