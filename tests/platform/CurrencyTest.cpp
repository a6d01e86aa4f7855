// The range of amounts: every conversion into the fixed-point type and every sum is exact within
// -99.999.999.999,99 .. 99.999.999.999,99 and an error beyond, never a wrapped count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Value.h"

namespace {

// Prefix of every out-of-range message; each refusal's what() is this text followed by the refused
// value or expression, written as the expected strings below show it.
const std::string kFaixa = "Valor fora da faixa permitida (de -99.999.999.999,99 a 99.999.999.999,99): ";

// One row of the table: a conversion or sum to run, and either the count it must give or the value
// its refusal must name.
struct Conversao {
    const char* nome;
    std::function<Currency()> converte;
    std::int64_t unidades;  // expected count of ten-thousandths
    const char* recusa;     // the value in the message; nullptr when taken
};

// Values within the range must convert exactly. For example, 99999999999.99 becomes
// 999999999999900 ten-thousandths. Values past the range must be refused, even by half a unit
// (0.00005 past the largest). Refused doubles are named in their shortest form ("1e+23", "inf",
// "nan"). Scaled integers are named with their own decimals: INT64_MAX cents is
// "92233720368547758.07", though multiplying it to units would overflow. -123456 at six decimals
// is -0.123456, which keeps four decimals as -1235. INT64_MAX / 100 = 92233720368547758 must be
// refused rather than wrapped when scaled by 10000. A sum's message names both operands, so
// fromUnits(INT64_MAX) itself is taken and only the addition refuses.
const Conversao kConversoes[] = {
    {"DoubleLargest", [] { return Currency::fromDouble(99999999999.99); }, 999999999999900, nullptr},
    {"DoubleSmallest", [] { return Currency::fromDouble(-99999999999.99); }, -999999999999900, nullptr},
    {"DoubleFourDecimals", [] { return Currency::fromDouble(12345678901.2345); }, 123456789012345, nullptr},
    {"DoubleOneUnit", [] { return Currency::fromDouble(0.0001); }, 1, nullptr},
    {"DoubleHalfUnitPastLargest", [] { return Currency::fromDouble(99999999999.99005); }, 0, "99999999999.99005"},
    {"DoubleJustPast", [] { return Currency::fromDouble(99999999999.995); }, 0, "99999999999.995"},
    {"DoubleHundredBillion", [] { return Currency::fromDouble(-1e11); }, 0, "-100000000000"},
    {"Double1e23", [] { return Currency::fromDouble(1e23); }, 0, "1e+23"},
    {"Double1e308", [] { return Currency::fromDouble(1e308); }, 0, "1e+308"},
    {"DoubleMinus1e308", [] { return Currency::fromDouble(-1e308); }, 0, "-1e+308"},
    {"DoubleInfinity", [] { return Currency::fromDouble(std::numeric_limits<double>::infinity()); }, 0, "inf"},
    {"DoubleNaN", [] { return Currency::fromDouble(std::nan("")); }, 0, "nan"},
    {"ScaledLargestCents", [] { return Currency::fromScaled(9999999999999, -2); }, 999999999999900, nullptr},
    {"ScaledPastLargest", [] { return Currency::fromScaled(10000000000000, -2); }, 0, "100000000000.00"},
    {"ScaledInt64Cents", [] { return Currency::fromScaled(INT64_MAX, -2); }, 0, "92233720368547758.07"},
    {"ScaledNegativeSixDecimals", [] { return Currency::fromScaled(-123456, -6); }, -1235, nullptr},
    {"ScaledInt64MinCents", [] { return Currency::fromScaled(INT64_MIN, -2); }, 0, "-92233720368547758.08"},
    {"ScaledTensPastLargest", [] { return Currency::fromScaled(10000000000, 1); }, 0, "100000000000"},
    {"IntegerPastLargest", [] { return Value(std::int64_t{100000000000}).asCurrency(); }, 0, "100000000000"},
    {"IntegerTimesScaleOverflows", [] { return Value(std::int64_t{INT64_MAX / 100}).asCurrency(); }, 0,
     "92233720368547758"},
    {"TextLargest", [] { return Currency::parse("-99999999999.99"); }, -999999999999900, nullptr},
    {"TextPast", [] { return Currency::parse("100000000000"); }, 0, "100000000000"},
    {"TextPastInt64", [] { return Currency::parse("99999999999999999999999"); }, 0, "99999999999999999999999"},
    {"SumToLargest", [] { return Currency::fromUnits(999999999999899) + Currency::fromUnits(1); }, 999999999999900,
     nullptr},
    {"SumPast", [] { return Currency::fromUnits(999999999999900) + Currency::fromUnits(100); }, 0,
     "99999999999.99 + 0.01"},
    {"DifferencePast", [] { return Currency::fromUnits(-999999999999900) - Currency::fromUnits(1); }, 0,
     "-99999999999.99 - 0.0001"},
    {"AccumulatedPast",
     [] {
         // Each operand, 60000000000, lies within the range, but their sum of 1200000000000000
         // units does not, so += must check as + does.
         Currency c = Currency::fromUnits(600000000000000);
         c += Currency::fromUnits(600000000000000);
         return c;
     },
     0, "60000000000 + 60000000000"},
    {"SumPastInt64", [] { return Currency::fromUnits(INT64_MAX) + Currency::fromUnits(1); }, 0,
     "922337203685477.5807 + 0.0001"},
};

// Runs one test per row of kConversoes.
class CurrencyRangeTest : public ::testing::TestWithParam<Conversao> {};

TEST_P(CurrencyRangeTest, ExactWithinTheRangeAnErrorBeyond)
{
    const Conversao& c = GetParam();
    // A row with no refusal text must convert to exactly its expected count.
    if (!c.recusa) {
        EXPECT_EQ(c.converte().units(), c.unidades);
        return;
    }
    // A refused row must throw EAmountOutOfRange with the exact message. A result that comes back
    // is reported with its count, and an exception of any other type escapes to gtest and fails
    // the test.
    try {
        const Currency v = c.converte();
        ADD_FAILURE() << "taken as " << v.units();
    } catch (const EAmountOutOfRange& e) {
        EXPECT_EQ(std::string(e.what()), kFaixa + c.recusa);
    }
}

// The row's nome, made only of letters, becomes the test's name.
INSTANTIATE_TEST_SUITE_P(Table, CurrencyRangeTest, ::testing::ValuesIn(kConversoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// Amounts are stored in double precision columns: every amount of the range, with its four
// decimals, reads back from a double as it was.
TEST(CurrencyRange, EveryAmountOfTheRangeSurvivesADoubleColumn)
{
    // Converts a count to double and back; the test fails with the count shown unless the same
    // count returns.
    auto idaEVolta = [](std::int64_t u) {
        EXPECT_EQ(Currency::fromDouble(Currency::fromUnits(u).toDouble()).units(), u) << u;
    };
    // Each of the 200000 steps checks three amounts. At the last step, k * 4999999999 =
    // 999994999800001, so the first series walks from MaxUnits down across nearly 10^15 units. The
    // second covers 1399993 units above -MaxUnits, and the third the 200000 units just below
    // MaxUnits.
    for (std::int64_t k = 0; k < 200000; ++k) {
        idaEVolta(Currency::MaxUnits - k * 4999999999);  // across the whole range
        idaEVolta(-Currency::MaxUnits + k * 7);        // the last cents of the range
        idaEVolta(Currency::MaxUnits - k);
    }
}

}  // namespace
