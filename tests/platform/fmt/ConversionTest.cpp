/*
 * Tests that text-to-value conversions accept only a whole string of the expected form:
 * decimal-comma floats, decimal or hexadecimal integers in range, and day/month/year dates with an
 * optional time. Each Try function returns std::nullopt on bad text, and the matching plain
 * function throws fmt::ConversionError with the text quoted in its message. Case tables run in
 * loops, with SCOPED_TRACE naming the failing row.
 */
#include "fmt/Conversion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One conversion case: the input text, and the value it must give, or std::nullopt when the text
// must be refused.
struct FloatCase {
    const char* text;
    std::optional<double> expected;
};

// Leading and trailing spaces are allowed, as is a lone sign or a comma at either end of the
// digits. A point, a second comma, inner spaces, an exponent without digits, an out-of-range
// exponent such as "1E400", and "NAN" are all refused.
const FloatCase kFloatCases[] = {
    {"1234,5", 1234.5},
    {"-0,5", -0.5},
    {"+2", 2.0},
    {",5", 0.5},
    {"5,", 5.0},
    {"  12,25  ", 12.25},
    {"1E3", 1000.0},
    {"1,5e-2", 0.015},
    {"0", 0.0},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {",", std::nullopt},
    {"-", std::nullopt},
    {"1.234,5", std::nullopt},
    {"1234.5", std::nullopt},
    {"12,5,0", std::nullopt},
    {"12a", std::nullopt},
    {"1 000", std::nullopt},
    {"1E", std::nullopt},
    {"1E400", std::nullopt},
    {"NAN", std::nullopt},
};

TEST(StrToFloat, TheWholeTextMustBeANumber)
{
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals checks both outcomes: a refused text must give nullopt, and an
        // accepted one must give exactly the expected double.
        EXPECT_EQ(fmt::TryStrToFloat(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(StrToFloat, ThrowsWithTheTextInTheMessage)
{
    EXPECT_EQ(fmt::StrToFloat(QStringLiteral("21,5")), 21.5);
    // FAIL is reached only if StrToFloat returns instead of throwing.
    try {
        fmt::StrToFloat(QStringLiteral("12a"));
        FAIL() << "no ConversionError";
    } catch (const fmt::ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' no es un valor de coma flotante válido"));
    }
}

struct IntegerCase {
    const char* text;
    std::optional<int> expected;
};

// "$1F" and "0x1f" are both read as hexadecimal 31. The minimum is written as -2147483647 - 1
// because the literal 2147483648 does not fit in int. One past either end of the 32-bit range is
// refused, as is any separator or trailing letter.
const IntegerCase kIntegerCases[] = {
    {"27", 27},
    {"-5", -5},
    {"+5", 5},
    {" 42 ", 42},
    {"007", 7},
    {"$1F", 31},
    {"0x1f", 31},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"12,0", std::nullopt},
    {"1.000", std::nullopt},
    {"12a", std::nullopt},
    {"4300000001", std::nullopt},
};

TEST(StrToInt, TheWholeTextMustBeAnIntegerInRange)
{
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fmt::TryStrToInt(QString::fromUtf8(c.text)), c.expected);
    }
    // StrToInt throws where TryStrToInt would give nullopt.
    EXPECT_THROW(fmt::StrToInt(QStringLiteral("A1")), fmt::ConversionError);
}

TEST(StrToInt64, HoldsAccountNumbersBeyondThirtyTwoBits)
{
    EXPECT_EQ(fmt::StrToInt64(QStringLiteral("4300000001")), 4300000001LL);
    // The 64-bit minimum is accepted, and one past the maximum gives nullopt instead of wrapping
    // around.
    EXPECT_EQ(fmt::TryStrToInt64(QStringLiteral("-9223372036854775808")),
              std::optional<std::int64_t>(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(fmt::TryStrToInt64(QStringLiteral("9223372036854775808")), std::nullopt);
    try {
        fmt::StrToInt64(QStringLiteral("43x"));
        FAIL() << "no ConversionError";
    } catch (const fmt::ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'43x' no es un valor entero válido"));
    }
}

} // namespace

namespace {

// A default QDate is invalid, so it serves as the "refused" marker in this table.
struct DateCase {
    const char* text;
    QDate expected;   // invalid: not a date
};

// Two-digit years stay inside the hundred years from 50 years back (until 2040 for "90").
const DateCase kDateCases[] = {
    {"02/03/2022", QDate(2022, 3, 2)},
    {"2/3/2022", QDate(2022, 3, 2)},
    {" 31/12/1999 ", QDate(1999, 12, 31)},
    {"02/03/22", QDate(2022, 3, 2)},
    {"1/1/90", QDate(1990, 1, 1)},
    {"29/02/2024", QDate(2024, 2, 29)},
    {"29/02/2023", QDate()},
    {"32/01/2022", QDate()},
    {"01/13/2022", QDate()},
    {"2022-03-02", QDate()},
    {"02.03.2022", QDate()},
    {"02/03/2022x", QDate()},
    {"02/03/20222", QDate()},
    {"", QDate()},
    {"12", QDate()},
};

TEST(StrToDate, DayMonthYearInTheShortDateOrder)
{
    for (const DateCase& c : kDateCases) {
        SCOPED_TRACE(c.text);
        // Turns the invalid-date marker into nullopt, so it can be compared with the optional that
        // TryStrToDate returns.
        const std::optional<QDate> expected =
            c.expected.isValid() ? std::optional<QDate>(c.expected) : std::nullopt;
        EXPECT_EQ(fmt::TryStrToDate(QString::fromUtf8(c.text)), expected);
    }
    // Without a year, the current year is used: "5/6" means 5 June of this year.
    EXPECT_EQ(fmt::StrToDate(QStringLiteral("5/6")), QDate(QDate::currentDate().year(), 6, 5));
    try {
        fmt::StrToDate(QStringLiteral("31/02/2022"));
        FAIL() << "no ConversionError";
    } catch (const fmt::ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'31/02/2022' no es una fecha válida"));
    }
}

TEST(StrToDateTime, DateWithOptionalTime)
{
    // A date alone gives midnight, and more than one space may stand between the date and the
    // time.
    EXPECT_EQ(fmt::StrToDateTime(QStringLiteral("02/03/2022")), QDateTime(QDate(2022, 3, 2), QTime(0, 0)));
    EXPECT_EQ(fmt::StrToDateTime(QStringLiteral("02/03/2022 7:05")), QDateTime(QDate(2022, 3, 2), QTime(7, 5)));
    EXPECT_EQ(fmt::StrToDateTime(QStringLiteral("02/03/22  23:59:59.999")),
              QDateTime(QDate(2022, 3, 2), QTime(23, 59, 59, 999)));
    // A time alone is placed on 30/12/1899, the day zero that the formatting tests also print for
    // an empty date.
    EXPECT_EQ(fmt::StrToDateTime(QStringLiteral("10:30")), QDateTime(QDate(1899, 12, 30), QTime(10, 30)));
    // Hour 25, a 'T' separator, and an hour without minutes are each refused.
    EXPECT_EQ(fmt::TryStrToDateTime(QStringLiteral("02/03/2022 25:00")), std::nullopt);
    EXPECT_EQ(fmt::TryStrToDateTime(QStringLiteral("02/03/2022T10:00")), std::nullopt);
    EXPECT_EQ(fmt::TryStrToDateTime(QStringLiteral("02/03/2022 10")), std::nullopt);
    EXPECT_THROW(fmt::StrToDateTime(QStringLiteral("mañana")), fmt::ConversionError);
}

} // namespace
