#include "fmt/Conversion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct FloatCase {
    const char* text;
    std::optional<double> expected;
};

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
        EXPECT_EQ(fmt::TryStrToFloat(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(StrToFloat, ThrowsWithTheTextInTheMessage)
{
    EXPECT_EQ(fmt::StrToFloat(QStringLiteral("21,5")), 21.5);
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
    EXPECT_THROW(fmt::StrToInt(QStringLiteral("A1")), fmt::ConversionError);
}

TEST(StrToInt64, HoldsAccountNumbersBeyondThirtyTwoBits)
{
    EXPECT_EQ(fmt::StrToInt64(QStringLiteral("4300000001")), 4300000001LL);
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
