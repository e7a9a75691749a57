/*
 * Tests FormatFloat masks. '#' and '0' are digit places, ',' turns on thousands grouping and '.'
 * marks the decimals. Sections separated by ';' cover positive, negative and zero values, and
 * quoted text is copied as it is. In the output, the mask's ',' and '.' become the separators from
 * the current settings: a point for groups and a comma for decimals in these tables.
 */
#include "fmt/Numbers.h"

#include "fmt/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// One mask, a value, and the exact text FormatFloat must return.
struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

// Masks the program writes amounts, quantities and document numbers with; ties decided on the
// decimal text (2.675 and 1.005 are stored a hair below the tie).
const MaskCase kMaskCases[] = {
    {"#,##0.00", 1234.5, "1.234,50"},
    {"#,##0.00", 0.0, "0,00"},
    {"#,##0.00", -1234.567, "-1.234,57"},
    {"#,##0.00", 0.125, "0,13"},
    {"#,##0.00", -0.125, "-0,13"},
    {"#,##0.00", 2.675, "2,68"},
    {"#,##0.00", 1.005, "1,01"},
    {"#,##0.00", 0.004, "0,00"},
    {"#,##0.00", -0.004, "0,00"},
    {"#,##0.00", 999.995, "1.000,00"},
    {"#,##0.00", 21474836.48, "21.474.836,48"},
    {"#,##0.00", -21474836.48, "-21.474.836,48"},
    {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
    {"#,##0.00", 1e20, "1E20"},
    {"#,##0", 999.0, "999"},
    {"#,##0", 1000.0, "1.000"},
    {"#,##0", 1234567.5, "1.234.568"},
    {"#,##0", -0.4, "0"},
    {"#,##0.000", 1.0005, "1,001"},
    {"#0", 2.5, "3"},
    {"#0", -2.5, "-3"},
    {"#0", 0.4, "0"},
    {"#0", 1234567.0, "1234567"},
    {"#0.000", 12.3456, "12,346"},
    {"0.00", 1234.5, "1234,50"},
    {"0.00", 0.005, "0,01"},
    {"00000", 123.0, "00123"},
    {"00000", 1234567.0, "1234567"},
    {"00000000", 42.0, "00000042"},
    {"#,##0.##", 5.0, "5"},
    {"#,##0.##", 1234.5, "1.234,5"},
    {"#,##0.##", 0.126, "0,13"},
    {"#,###", 0.0, ""},
    {"#,###", 1234.0, "1.234"},
    {"#,##0.00;-#,##0.00", -5.0, "-5,00"},
    {"#,##0.00;-#,##0.00", 5.0, "5,00"},
    {"#,##0.00;(#,##0.00);'cero'", -5.0, "(5,00)"},
    {"#,##0.00;(#,##0.00);'cero'", 0.0, "cero"},
    {"#,##0.00;(#,##0.00);'cero'", -0.001, "cero"},
    {"#,##0.00;;'cero'", -5.0, "-5,00"},
    {"'Total: '#,##0.00", 1234.5, "Total: 1.234,50"},
    {"#,##0.00 \"EUR\"", 12.0, "12,00 EUR"},
    {"0.00 %", 21.0, "21,00 %"},
    {".00", 12.5, "12,50"},
    {"", 1234.5, "1234,5"},
};

// Each case is traced with its mask and value, so a failure identifies the row.
TEST(FormatFloat, MasksAndValues)
{
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " value " << c.value);
        EXPECT_EQ(fmt::FormatFloat(QString::fromUtf8(c.mask), c.value).toStdString(), c.expected);
    }
}

// NaN and infinities skip the mask and print as "NAN" and "-INF".
TEST(FormatFloat, NotANumberAndInfinities)
{
    EXPECT_EQ(fmt::FormatFloat(QStringLiteral("#,##0.00"), std::numeric_limits<double>::quiet_NaN()),
              QStringLiteral("NAN"));
    EXPECT_EQ(fmt::FormatFloat(QStringLiteral("#,##0.00"), -std::numeric_limits<double>::infinity()),
              QStringLiteral("-INF"));
}

} // namespace
