/*
 * Parses numbers strictly from user text. Floats are rewritten from the process format's decimal
 * separator into the plain form std::from_chars reads. Integers are accumulated by hand within the
 * caller's range, optionally in hexadecimal. Each Str form calls its Try form and turns a missing
 * result into a ConversionError whose text quotes the input.
 */
#include "fmt/Conversion.h"

#include "fmt/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace fmt {

// Keeps the text both as the UTF-8 string what() returns and as the QString message() returns.
ConversionError::ConversionError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Rewrites a number of the settings' format into the plain "-123.45e6" form that from_chars
// reads (which, unlike strtod, ignores the C locale); nothing when the text is not a number.
std::optional<std::string> plainFloatText(const QString& text)
{
    const QString t = text.trimmed();
    const QChar decimal = formatSettings().decimalSeparator;
    std::string plain;
    qsizetype i = 0;
    // A leading '+' is dropped because from_chars does not accept it; a '-' is kept.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            plain.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    while (i < t.size() && isDigit(t[i])) {
        plain.push_back(static_cast<char>(t[i].unicode()));
        ++mantissaDigits;
        ++i;
    }
    // The settings' separator becomes '.', so with ',' as separator " -1234,5E3 " becomes
    // "-1234.5e3" and ",5" becomes ".5".
    if (i < t.size() && t[i] == decimal) {
        plain.push_back('.');
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            plain.push_back(static_cast<char>(t[i].unicode()));
            ++mantissaDigits;
            ++i;
        }
    }
    // A sign or separator alone, or an exponent with no mantissa such as "E3", has no digits and
    // is not a number.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        plain.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            plain.push_back(static_cast<char>(t[i].unicode()));
            ++i;
        }
        int exponentDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            plain.push_back(static_cast<char>(t[i].unicode()));
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything after the number, such as the '.' of a thousands group in "1.234,5", rejects the
    // whole text.
    if (i != t.size())
        return std::nullopt;
    return plain;
}

int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

std::optional<std::int64_t> parseInteger(const QString& text, std::int64_t minimum,
                                         std::int64_t maximum)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    int base = 10;
    // The sign comes before the prefix, so "-$FF" is -255; a prefix with no digits after it, as in
    // "0x", is rejected just below.
    if (i < t.size() && t[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size())
        return std::nullopt;
    // Accumulate as a negative number: its range holds the most negative value.
    const std::int64_t limit = negative ? minimum : -maximum;
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        const int digit = base == 16 ? hexValue(t[i]) : (isDigit(t[i]) ? t[i].unicode() - u'0' : -1);
        if (digit < 0)
            return std::nullopt;
        // Checks before multiplying that value * base - digit cannot pass the limit, so the
        // arithmetic stays in range; the check after the step catches the rest. With int bounds,
        // "-2147483648" fits because the limit is the minimum, while "2147483648" fails against
        // -2147483647.
        if (value < (limit + digit) / base)
            return std::nullopt;
        value = value * base - digit;
        if (value < limit)
            return std::nullopt;
    }
    // Negation happens only for texts without '-', whose value is at least -maximum, so it cannot
    // overflow.
    return negative ? value : -value;
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

} // namespace

std::optional<double> TryStrToFloat(const QString& text)
{
    const std::optional<std::string> plain = plainFloatText(text);
    if (!plain)
        return std::nullopt;
    double value = 0;
    const char* first = plain->data();
    const char* last = first + plain->size();
    const auto [end, error] = std::from_chars(first, last, value);
    // A parse error, leftover text, or a value that is out of range or infinite gives nothing.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double StrToFloat(const QString& text)
{
    if (const std::optional<double> value = TryStrToFloat(text))
        return *value;
    throw ConversionError(quoted(text) + QStringLiteral(" no es un valor de coma flotante válido"));
}

std::optional<std::int64_t> TryStrToInt64(const QString& text)
{
    return parseInteger(text, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max());
}

std::int64_t StrToInt64(const QString& text)
{
    if (const std::optional<std::int64_t> value = TryStrToInt64(text))
        return *value;
    throw ConversionError(quoted(text) + QStringLiteral(" no es un valor entero válido"));
}

std::optional<int> TryStrToInt(const QString& text)
{
    // Parsing against int's own bounds makes the narrowing cast below lossless.
    const std::optional<std::int64_t> value = parseInteger(
        text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

int StrToInt(const QString& text)
{
    if (const std::optional<int> value = TryStrToInt(text))
        return *value;
    throw ConversionError(quoted(text) + QStringLiteral(" no es un valor entero válido"));
}

} // namespace fmt
