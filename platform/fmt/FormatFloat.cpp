/*
 * Formats a number through a section mask. FormatFloat splits the mask at unquoted semicolons and
 * picks the positive, negative or zero section from the value's sign and its rounded digits. It
 * reads that section's placeholders into a Layout, and toDecimalDigits rounds the value to the
 * layout's decimals. render then walks the section again, writing literal text, digits, and the
 * grouping and decimal separators from formatSettings(). Each walk tracks quotes the same way: a
 * quote character opens text that lasts until the same character comes back.
 */
#include "fmt/Numbers.h"

#include "fmt/DecimalDigits.h"
#include "fmt/FormatSettings.h"

#include <QStringList>

#include <cmath>

namespace fmt {

namespace {

// Splits a mask at the ";" outside quoted text.
QStringList sections(const QString& mask)
{
    // The quote characters stay in each piece, so later walks still see the quoted text; "0;;"
    // gives three pieces, the last two empty.
    QStringList result;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            result << current;
            current.clear();
            continue;
        }
        current += c;
    }
    result << current;
    return result;
}

// What the placeholders of one section ask for.
struct Layout {
    int integerPlaceholders = 0;
    int minimumIntegerDigits = 0;   // placeholders from the first "0" up to the decimal point
    int decimals = 0;               // placeholders after the decimal point
    int minimumDecimals = 0;        // up to the last "0" after the decimal point
    bool grouping = false;
};

// Example "#,##0.00": four integer placeholders with the first "0" at index 3, so
// minimumIntegerDigits is 1; two decimals, both required; grouping on.
Layout layoutOf(const QString& section)
{
    Layout layout;
    bool afterPoint = false;
    int firstZero = -1;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            layout.grouping = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++layout.decimals;
                if (c == u'0')
                    layout.minimumDecimals = layout.decimals;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = layout.integerPlaceholders;
                ++layout.integerPlaceholders;
            }
        }
    }
    if (firstZero >= 0)
        layout.minimumIntegerDigits = layout.integerPlaceholders - firstZero;
    return layout;
}

bool hasPlaceholder(const QString& section)
{
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            return true;
        }
    }
    return false;
}

// Writes `digits` of one number through `section`.
QString render(const QString& section, const Layout& layout, const DecimalDigits& digits,
               bool minus)
{
    const FormatSettings& settings = formatSettings();

    QString integer;
    // Positions 1 - exponent through 0 are the integer digits, so nothing is read when exponent is
    // 0 or less; the zero padding then turns "5" into "005" under "000".
    for (int position = 1 - digits.exponent; position <= 0; ++position)
        integer += QLatin1Char(digits.digitAt(position));
    if (integer.size() < layout.minimumIntegerDigits)
        integer = QString(layout.minimumIntegerDigits - integer.size(), u'0') + integer;

    int fractionLength = layout.decimals;
    // Trailing zeros in optional "#" decimals are dropped: "0.##" keeps one decimal for 1.5 and
    // none for 1.0, and with none the separator is not written either.
    while (fractionLength > layout.minimumDecimals && digits.digitAt(fractionLength) == '0')
        --fractionLength;

    QString text;
    if (minus)
        text += u'-';

    const auto appendIntegerDigit = [&](qsizetype index) {
        text += integer[index];
        const qsizetype fromRight = integer.size() - 1 - index;
        // fromRight counts the digits still to come, so a separator follows a digit with a
        // multiple of three after it: in "1234" one goes after the "1".
        if (layout.grouping && fromRight > 0 && fromRight % 3 == 0)
            text += settings.thousandSeparator;
    };

    bool integerWritten = false;
    const auto writeAllInteger = [&] {
        for (qsizetype i = 0; i < integer.size(); ++i)
            appendIntegerDigit(i);
        integerWritten = true;
    };

    bool afterPoint = false;
    int integerIndex = 0;
    int decimalIndex = 0;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                text += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u',') {
            // A grouping marker, not a character of the text.
        } else if (c == u'.') {
            if (afterPoint)
                continue;
            afterPoint = true;
            // A point before any integer placeholder, as in ".00", still writes the whole integer
            // part first.
            if (!integerWritten)
                writeAllInteger();
            if (fractionLength > 0)
                text += settings.decimalSeparator;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++decimalIndex;
                if (decimalIndex <= fractionLength)
                    text += QLatin1Char(digits.digitAt(decimalIndex));
                continue;
            }
            // The first placeholder also takes every digit the mask has no room for.
            const qsizetype position = integer.size() - layout.integerPlaceholders + integerIndex;
            if (integerIndex == 0) {
                for (qsizetype i = 0; i < position; ++i)
                    appendIntegerDigit(i);
            }
            if (position >= 0)
                appendIntegerDigit(position);
            ++integerIndex;
            if (integerIndex == layout.integerPlaceholders)
                integerWritten = true;
        } else {
            text += c;
        }
    }
    return text;
}

} // namespace

QString FormatFloat(const QString& mask, double value)
{
    // At 1e18 and beyond, and for NaN or infinities, the mask is ignored.
    if (mask.isEmpty() || !std::isfinite(value) || std::fabs(value) >= 1e18)
        return FloatToStr(value);

    const QStringList parts = sections(mask);
    const auto usable = [&](int index) {
        return index < parts.size() && !parts[index].isEmpty();
    };

    int chosen = 0;
    // An empty negative or zero section counts as absent, and the positive section is used
    // instead.
    if (value < 0 && usable(1))
        chosen = 1;
    else if (value == 0 && usable(2))
        chosen = 2;

    Layout layout = layoutOf(parts[chosen]);
    DecimalDigits digits = toDecimalDigits(value, layout.decimals);
    // The section is chosen again once rounding is known: -0.004 under "0.00;(0.00);zero" rounds
    // to zero and takes the zero section, which is then rounded with its own decimals.
    if (digits.isZero() && chosen != 2 && usable(2)) {
        chosen = 2;
        layout = layoutOf(parts[chosen]);
        digits = toDecimalDigits(0.0, layout.decimals);
    }
    // A section without placeholders is written as its literal text only, with no digits and no
    // sign.
    if (!hasPlaceholder(parts[chosen]))
        return render(parts[chosen], layout, DecimalDigits{}, false);

    // Only the positive section gets a minus sign; the negative section carries its own text
    // instead.
    const bool minus = chosen == 0 && digits.negative;
    return render(parts[chosen], layout, digits, minus);
}

} // namespace fmt
