/*
 * Turns doubles and integers into text, using the decimal separator from formatSettings().
 * FloatToStr and FloatToStrFixed both work from the DecimalDigits that toDecimalDigits returns:
 * integer digits sit at positions 1 - exponent through 0, and decimals at positions from 1 up.
 */
#include "fmt/Numbers.h"

#include "fmt/DecimalDigits.h"
#include "fmt/FormatSettings.h"

#include <cmath>

namespace fmt {

namespace {

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString scientific(const DecimalDigits& d)
{
    QString text;
    if (d.negative)
        text += u'-';
    // The first digit leads and the rest follow the separator. Because exponent counts integer
    // places, the power is exponent - 1: digits "15" with exponent -4 give "1,5E-5".
    text += QLatin1Char(d.digits[0]);
    if (d.digits.size() > 1) {
        text += formatSettings().decimalSeparator;
        text += QLatin1String(d.digits.data() + 1, static_cast<qsizetype>(d.digits.size() - 1));
    }
    text += u'E';
    text += QString::number(d.exponent - 1);
    return text;
}

} // namespace

QString FloatToStr(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const DecimalDigits d = toDecimalDigits(value);
    if (d.isZero())
        return QStringLiteral("0");
    // More than kSignificantDigits integer places, or a first significant digit four or more
    // places after the point, switch to scientific form; 0.0001 has exponent -3 and stays fixed.
    if (d.exponent > kSignificantDigits || d.exponent < -3)
        return scientific(d);

    QString text;
    if (d.negative)
        text += u'-';
    if (d.exponent <= 0) {
        text += u'0';
    } else {
        for (int position = 1 - d.exponent; position <= 0; ++position)
            text += QLatin1Char(d.digitAt(position));
    }
    // The decimals are the stored digits beyond the integer places: for 0.0001, one digit with
    // exponent -3 gives four decimals, written "0001".
    const int fractionDigits = static_cast<int>(d.digits.size()) - d.exponent;
    if (fractionDigits > 0) {
        text += formatSettings().decimalSeparator;
        for (int position = 1; position <= fractionDigits; ++position)
            text += QLatin1Char(d.digitAt(position));
    }
    return text;
}

QString FloatToStrFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    // A negative count is treated as zero, giving an integer with no separator.
    if (decimals < 0)
        decimals = 0;
    const DecimalDigits d = toDecimalDigits(value, decimals);
    // With more integer places than significant digits, the general form is used instead.
    if (d.exponent > kSignificantDigits)
        return FloatToStr(value);

    QString text;
    if (d.negative)
        text += u'-';
    if (d.isZero() || d.exponent <= 0) {
        text += u'0';
    } else {
        for (int position = 1 - d.exponent; position <= 0; ++position)
            text += QLatin1Char(d.digitAt(position));
    }
    if (decimals > 0) {
        text += formatSettings().decimalSeparator;
        for (int position = 1; position <= decimals; ++position)
            text += QLatin1Char(d.digitAt(position));
    }
    return text;
}

QString IntToStr(std::int64_t value)
{
    // QString::number ignores the format settings, so no thousands separator is written.
    return QString::number(value);
}

} // namespace fmt
