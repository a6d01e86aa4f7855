/*
 * Formats amounts with display masks by working on decimal digit text rather than on
 * floating-point arithmetic. Each value becomes unsigned plain decimal text (plainText), and each
 * mask section is parsed into a Section. roundDecimal rounds that text to a section's decimals,
 * and apply trims, pads, groups and adds the section's text around the digits. format chooses the
 * section: the zero section when the value rounds to zero under the positive section, otherwise
 * the negative section or a leading "-". The separators come from one process-wide setting, taken
 * from the system locale on first use unless it was set before.
 */
#include "platform/report/NumberFormat.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Text.h"

namespace report {

namespace {

// A non-negative decimal number as digit strings.
struct Digits {
    std::string whole;     // no leading zeros; "" for zero
    std::string fraction;  // exactly as many digits as asked for
    // Also true when both strings are empty.
    bool isZero() const { return whole.find_first_not_of('0') == std::string::npos &&
                                 fraction.find_first_not_of('0') == std::string::npos; }
};

// Adds one unit in the last place of whole + fraction.
void carry(Digits& d)
{
    // Every 9 becomes 0 and the carry moves left, so whole "19", fraction "99" becomes "20", "00";
    // when every digit is 9 a "1" is put in front ("99.9" to "100.0", and "" with "9" to "1" with
    // "0").
    for (size_t i = d.fraction.size(); i-- > 0;) {
        if (d.fraction[i] != '9') {
            ++d.fraction[i];
            return;
        }
        d.fraction[i] = '0';
    }
    for (size_t i = d.whole.size(); i-- > 0;) {
        if (d.whole[i] != '9') {
            ++d.whole[i];
            return;
        }
        d.whole[i] = '0';
    }
    d.whole.insert(d.whole.begin(), '1');
}

// Rounds the plain decimal text "123.4567" (no sign) half away from zero to `decimals` places.
Digits roundDecimal(const std::string& plain, int decimals)
{
    // Without a point, substr(0, npos) makes the whole text the whole part.
    size_t point = plain.find('.');
    Digits d;
    d.whole = plain.substr(0, point);
    std::string frac = point == std::string::npos ? "" : plain.substr(point + 1);
    d.fraction = frac.substr(0, std::min<size_t>(frac.size(), decimals));
    d.fraction.resize(decimals, '0');
    // Only the first dropped digit decides, which is enough because the text is exact; "2.345" at
    // 2 places keeps "34", sees '5' and carries to "35". The text has no sign, so rounding up
    // means away from zero.
    bool up = frac.size() > static_cast<size_t>(decimals) && frac[decimals] >= '5';
    if (up) carry(d);
    // Zero ends up as an empty whole part, as Digits expects.
    size_t nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? "" : d.whole.substr(nz);
    return d;
}

std::string plainText(Currency value)
{
    std::int64_t u = value.units();
    // Magnitude without overflow for the most negative count.
    std::uint64_t a = u < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(u) : static_cast<std::uint64_t>(u);
    // Adding Scale puts a leading 1 in front of the remainder's digits and substr(1) drops it,
    // which keeps the remainder's leading zeros; e.g. 5 with a scale of 10000 gives "10005", then
    // "0005".
    std::string frac = std::to_string(a % Currency::Scale + Currency::Scale).substr(1);
    return std::to_string(a / Currency::Scale) + "." + frac;
}

std::string plainText(double value)
{
    // The shortest text that reads back as the same double: the decimal the amount stands for.
    char buf[400];
    // The sign is dropped here and passed on separately; the largest double in fixed notation has
    // 309 whole digits, which fit in the buffer.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

struct Section {
    std::string prefix, suffix;
    bool thousands = false;
    int minWhole = 0;      // "0" before the point
    int minDecimals = 0;   // "0" after the point
    int maxDecimals = 0;   // "0" and "#" after the point
};

Section parseSection(const std::string& s)
{
    Section sec;
    size_t begin = s.find_first_of("#0");
    // A section with no "#" or "0" is all prefix; apply still writes the whole digits after it.
    if (begin == std::string::npos) {
        sec.prefix = s;
        return sec;
    }
    // A "," or "." right before the first digit belongs to the pattern too.
    while (begin > 0 && (s[begin - 1] == ',' || s[begin - 1] == '.')) --begin;
    size_t end = begin;
    while (end < s.size() && std::string("#0,.").find(s[end]) != std::string::npos) ++end;
    sec.prefix = s.substr(0, begin);
    sec.suffix = s.substr(end);
    bool afterPoint = false;
    // "#,0.00" gives thousands, minWhole 1 and 2 to 2 decimals; minDecimals is the place of the
    // last "0" after the point, so "0.#0" asks for 2.
    for (size_t i = begin; i < end; ++i) {
        char c = s[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            // A "," after the point has no effect.
            if (!afterPoint) sec.thousands = true;
        } else if (afterPoint) {
            ++sec.maxDecimals;
            if (c == '0') sec.minDecimals = sec.maxDecimals;
        } else if (c == '0') {
            ++sec.minWhole;
        }
    }
    return sec;
}

std::string apply(const Section& sec, Digits d, const NumberSettings& ns)
{
    // Trailing zeros go down to minDecimals only: under "0.0#", "1.50" becomes "1.5" and "1.00"
    // becomes "1.0".
    while (static_cast<int>(d.fraction.size()) > sec.minDecimals && !d.fraction.empty() && d.fraction.back() == '0')
        d.fraction.pop_back();
    std::string whole = d.whole;
    // Zero has an empty whole part, so a "0" before the point is what prints it as "0".
    if (static_cast<int>(whole.size()) < sec.minWhole) whole.insert(0, sec.minWhole - whole.size(), '0');
    if (sec.thousands && whole.size() > 3) {
        std::string grouped;
        // The first group takes the leftover digits: "1234567" gives "1", then ".234" and ".567"
        // with "." as separator.
        size_t lead = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
        grouped = whole.substr(0, lead);
        for (size_t i = lead; i < whole.size(); i += 3) grouped += ns.thousandSeparator + whole.substr(i, 3);
        whole = grouped;
    }
    std::string out = sec.prefix + whole;
    // When no fraction digits remain, the decimal separator is left out as well.
    if (!d.fraction.empty()) out += ns.decimalSeparator + d.fraction;
    return out + sec.suffix;
}

std::string format(const std::string& plain, bool negative, const std::string& mask, const NumberSettings& ns)
{
    std::vector<std::string> parts = text::split(mask, ';');
    Section positive = parseSection(parts[0]);
    // Zero is judged after rounding to the positive section's decimals: -0.004 under "#,0.00" is
    // zero and never reaches the negative branch.
    Digits d = roundDecimal(plain, positive.maxDecimals);
    if (d.isZero()) {
        if (parts.size() >= 3 && !parts[2].empty()) {
            Section zero = parseSection(parts[2]);
            return apply(zero, roundDecimal(plain, zero.maxDecimals), ns);
        }
        return apply(positive, d, ns);
    }
    if (!negative) return apply(positive, d, ns);
    if (parts.size() >= 2 && !parts[1].empty()) {
        Section neg = parseSection(parts[1]);
        Digits nd = roundDecimal(plain, neg.maxDecimals);
        // When the negative section has fewer decimals, the value can round to zero there but not
        // under the positive section; it then prints with the positive section and without a sign,
        // e.g. -0.4 under "#,0.0;-#,0" gives "0,4".
        if (nd.isZero()) return apply(positive, d, ns);
        return apply(neg, nd, ns);
    }
    std::string out = "-";
    out += apply(positive, d, ns);
    return out;
}

std::optional<NumberSettings>& pinned()
{
    // Empty until regionalSettings or setRegionalSettings fills it; a function-local static is set
    // up on first use.
    static std::optional<NumberSettings> s;
    return s;
}

}  // namespace

NumberSettings brazilianSettings()
{
    return NumberSettings{",", "."};
}

const NumberSettings& regionalSettings()
{
    // The locale is read once only; later calls return the stored value, and the reference
    // returned follows any later setRegionalSettings.
    if (!pinned()) {
        QLocale system = QLocale::system();
        // The C locale or an unnamed language falls back to Brazilian separators.
        if (system.language() == QLocale::C || system.language() == QLocale::AnyLanguage) {
            pinned() = brazilianSettings();
        } else {
            pinned() = NumberSettings{system.decimalPoint().toStdString(), system.groupSeparator().toStdString()};
        }
    }
    return *pinned();
}

void setRegionalSettings(const NumberSettings& settings)
{
    pinned() = settings;
}

std::string formatMask(Currency value, const std::string& mask, const NumberSettings& settings)
{
    // The sign comes from the unit count, so a zero Currency is never negative.
    return format(plainText(value), value.units() < 0, mask, settings);
}

std::string formatMask(double value, const std::string& mask, const NumberSettings& settings)
{
    // NaN and infinities bypass the mask entirely.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // signbit is true for -0.0, but that value rounds to zero and so takes the positive or zero
    // section.
    return format(plainText(value), std::signbit(value), mask, settings);
}

std::string formatMask(Currency value, const std::string& mask)
{
    return formatMask(value, mask, regionalSettings());
}

std::string formatMask(double value, const std::string& mask)
{
    return formatMask(value, mask, regionalSettings());
}

}  // namespace report
