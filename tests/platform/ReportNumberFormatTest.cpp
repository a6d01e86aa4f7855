/*
 * Tests report::formatMask with Brazilian settings, feeding each case both as a Currency
 * fixed-point value and as a double and requiring the same text from both. A mask has a positive
 * section and an optional negative section after ";". With one section, negatives get a leading
 * minus; with "(#,0.00)" they print in parentheses and lose the minus. Rounding is half away from
 * zero at two decimals, and a value that rounds to zero shows no sign.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/report/NumberFormat.h"

namespace {

struct MaskCase {
    const char* value;
    const char* mask;
    const char* expected;
};

// Brazilian settings: decimal ",", thousands ".".
const MaskCase MaskCases[] = {
    {"1250.5", "#,0.00", "1.250,50"},
    {"1250.5", "#,0.00;-#,0.00", "1.250,50"},
    {"1250.5", "#,0.00;(#,0.00)", "1.250,50"},
    {"-3", "#,0.00", "-3,00"},
    {"-3", "#,0.00;-#,0.00", "-3,00"},
    {"-3", "#,0.00;(#,0.00)", "(3,00)"},
    {"-250.5", "#,0.00", "-250,50"},
    {"0", "#,0.00", "0,00"},
    {"0", "#,0.00;(#,0.00)", "0,00"},
    {"0.3", "#,0.00", "0,30"},
    {"999.99", "#,0.00", "999,99"},
    {"1000", "#,0.00", "1.000,00"},
    {"1234567.891", "#,0.00", "1.234.567,89"},
    {"-1234567.891", "#,0.00;(#,0.00)", "(1.234.567,89)"},
    // Half away from zero on the third decimal.
    {"0.005", "#,0.00", "0,01"},
    {"-0.005", "#,0.00", "-0,01"},
    {"-0.005", "#,0.00;(#,0.00)", "(0,01)"},
    {"1.005", "#,0.00", "1,01"},
    {"999.995", "#,0.00", "1.000,00"},
    {"-999999.995", "#,0.00;-#,0.00", "-1.000.000,00"},
    // Negative amounts that round to zero never read "-0,00".
    {"-0.004", "#,0.00", "0,00"},
    {"-0.004", "#,0.00;-#,0.00", "0,00"},
    {"-0.0049", "#,0.00;(#,0.00)", "0,00"},
};

class MaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, FormatsFixedPointAndDoubleAlike)
{
    const MaskCase& c = GetParam();
    // Here the settings are passed explicitly; the last test covers the call without them.
    const report::NumberSettings br = report::brazilianSettings();
    EXPECT_EQ(report::formatMask(Currency::parse(c.value), c.mask, br), c.expected) << "fixed point " << c.value;
    // std::stod parses the same string, so the double path must round the binary value as the
    // decimal it was written as.
    EXPECT_EQ(report::formatMask(std::stod(c.value), c.mask, br), c.expected) << "double " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Brazilian, MaskTest, ::testing::ValuesIn(MaskCases));

TEST(NumberFormatTest, DoublesAreRoundedAsTheDecimalTheyStandFor)
{
    const report::NumberSettings br = report::brazilianSettings();
    // Neither 0.1 + 0.2 nor 2.675 is exact in binary (2.675 is held slightly below), yet they must
    // round as the decimals, to 0,30 and 2,68.
    EXPECT_EQ(report::formatMask(0.1 + 0.2, "#,0.00", br), "0,30");
    EXPECT_EQ(report::formatMask(2.675, "#,0.00", br), "2,68");
    // Negative zero prints without a minus, even with an explicit negative section.
    EXPECT_EQ(report::formatMask(-0.0, "#,0.00;-#,0.00", br), "0,00");
}

TEST(NumberFormatTest, SeparatorsComeFromTheSettings)
{
    // The first field is the decimal separator and the second the thousands separator, giving
    // "(1,250.50)".
    report::NumberSettings us{".", ","};
    EXPECT_EQ(report::formatMask(Currency::parse("-1250.5"), "#,0.00;(#,0.00)", us), "(1,250.50)");
}

TEST(NumberFormatTest, TestProcessesRunWithBrazilianSettings)
{
    // The tests run under the C locale, which names no language: Brazilian settings apply.
    EXPECT_EQ(report::formatMask(Currency::parse("1250.5"), "#,0.00"), "1.250,50");
}

}  // namespace
