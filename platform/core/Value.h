#pragma once
// One database value as it crosses our layers: null, integer, double, fixed-point,
// text (UTF-8), date, timestamp or bytes.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Currency.h"

struct Date {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const Date&) const = default;
    // dd.mm.yyyy, the date literal of the SQL texts.
    std::string toSqlLiteral() const;
};

// The days of a month (1 to 12) of the Gregorian calendar.
int daysInMonth(int year, int month);

struct Timestamp {
    Date date;
    int hour = 0, minute = 0, second = 0, fraction = 0;  // fraction in 1/10000 s
    auto operator<=>(const Timestamp&) const = default;
};

// A scaled integer as NUMERIC/DECIMAL columns hold it: value * 10^-scale.
struct Decimal {
    std::int64_t value = 0;
    int scale = 0;  // number of decimals (>= 0)
    bool operator==(const Decimal&) const = default;
};

using Bytes = std::vector<unsigned char>;

class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, Decimal, std::string, Date,
                                 Timestamp, Bytes>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t{v}) {}
    Value(std::int64_t v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(Decimal v) : v_(v) {}
    Value(Currency c) : v_(Decimal{c.units(), 4}) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(Date v) : v_(v) {}
    Value(Timestamp v) : v_(v) {}
    Value(Bytes v) : v_(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& storage() const { return v_; }

    // Conversions as a field's As* accessors give them. A null reads as "", 0, 0.0.
    std::string asString() const;
    std::int64_t asInteger() const;  // EConvertError when the text is not a whole number
    double asDouble() const;
    Currency asCurrency() const;
    Date asDate() const;
    Bytes asBytes() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

// Strict integer conversion of a text, as the runtime's StrToInt: EConvertError
// "'<text>' is not a valid integer value" when it is not a whole number.
std::int64_t StrToInt(const std::string& text);
