/*
 * Parses dates and date-times typed in the process format. scanDate and scanTime each read digit
 * runs from a shared index and leave it after what they consumed, and the public Try functions
 * require the whole trimmed text to be used. Day, month and year are assigned in the order the
 * short date format names them, and Qt's own validity checks reject dates and times that do not
 * exist.
 */
#include "fmt/Conversion.h"

#include "fmt/FormatSettings.h"

#include <QList>

#include <array>

namespace fmt {

namespace {

// A run of one or more digits; its value and how many digits it had.
struct Number {
    int value = 0;
    int digits = 0;
};

// Reads digits at `i`; nothing when there is no digit or more than `maxDigits`.
std::optional<Number> readNumber(const QString& text, qsizetype& i, int maxDigits)
{
    // On failure `i` is left partly advanced; callers then reject the whole text.
    Number number;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        if (++number.digits > maxDigits)
            return std::nullopt;
        number.value = number.value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (number.digits == 0)
        return std::nullopt;
    return number;
}

// The order of day, month and year in the short date format: 'd', 'm', 'y'.
std::array<char, 3> dateOrder()
{
    // Takes the first occurrence of each letter, ignoring case: "yyyy-mm-dd" gives y, m, d. A
    // format missing any of the three falls back to day, month, year.
    std::array<char, 3> order{};
    int found = 0;
    for (QChar c : formatSettings().shortDateFormat) {
        const QChar lower = c.toLower();
        const char letter = lower == u'd' ? 'd' : lower == u'm' ? 'm' : lower == u'y' ? 'y' : '\0';
        if (letter == '\0')
            continue;
        bool seen = false;
        for (int k = 0; k < found; ++k)
            seen = seen || order[static_cast<std::size_t>(k)] == letter;
        if (!seen && found < 3)
            order[static_cast<std::size_t>(found++)] = letter;
    }
    if (found < 3)
        return {'d', 'm', 'y'};
    return order;
}

int fullYear(const Number& year)
{
    // Three or four digits are taken as written, so "999" is the year 999.
    if (year.digits > 2)
        return year.value;
    const int window = formatSettings().twoDigitYearCenturyWindow;
    const int earliest = QDate::currentDate().year() - window;
    // Window 50 in 2026: earliest is 1976, so "80" gives 1900 + 80 = 1980, and "22" gives 1922,
    // below 1976, so 2022. With window 0 a short year always lands in the current century.
    int result = earliest - earliest % 100 + year.value;
    if (window > 0 && result < earliest)
        result += 100;
    return result;
}

std::optional<QDate> scanDate(const QString& text, qsizetype& i)
{
    const QChar separator = formatSettings().dateSeparator;
    QList<Number> numbers;
    while (true) {
        const std::optional<Number> number = readNumber(text, i, 4);
        if (!number)
            return std::nullopt;
        numbers << *number;
        // At most three numbers of up to four digits. Reading stops at the first character that is
        // not the date separator, and a trailing separator fails because no number follows it.
        if (numbers.size() == 3 || i >= text.size() || text[i] != separator)
            break;
        ++i;
    }
    // A single number is never a date.
    if (numbers.size() < 2)
        return std::nullopt;

    const std::array<char, 3> order = dateOrder();
    int day = 0;
    int month = 0;
    std::optional<Number> year;
    // With two numbers the year is the one left out, whatever its place in the format.
    qsizetype next = 0;
    for (char part : order) {
        if (numbers.size() == 2 && part == 'y')
            continue;
        const Number& n = numbers[next++];
        if (part == 'd')
            day = n.value;
        else if (part == 'm')
            month = n.value;
        else
            year = n;
    }
    const int y = year ? fullYear(*year) : QDate::currentDate().year();
    const QDate date(y, month, day);
    // QDate rejects days that do not exist, such as 31/02.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> scanTime(const QString& text, qsizetype& i)
{
    const QChar separator = formatSettings().timeSeparator;
    std::array<int, 4> parts{};   // hour, minute, second, millisecond
    int count = 0;
    // Hour, minute and second each take one or two digits; fewer than hour and minute is not a
    // time.
    while (count < 3) {
        const std::optional<Number> number = readNumber(text, i, 2);
        if (!number)
            return std::nullopt;
        parts[static_cast<std::size_t>(count++)] = number->value;
        if (i >= text.size() || text[i] != separator)
            break;
        ++i;
    }
    if (count < 2)
        return std::nullopt;
    // A fraction is read only after seconds, with '.' or the decimal separator, and its digits are
    // taken as a millisecond count, so "1:02:03.5" is 5 ms.
    if (count == 3 && i < text.size() && (text[i] == u'.' || text[i] == formatSettings().decimalSeparator)) {
        ++i;
        const std::optional<Number> millis = readNumber(text, i, 3);
        if (!millis)
            return std::nullopt;
        parts[3] = millis->value;
    }
    const QTime time(parts[0], parts[1], parts[2], parts[3]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

} // namespace

std::optional<QDate> TryStrToDate(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const std::optional<QDate> date = scanDate(t, i);
    if (!date || i != t.size())
        return std::nullopt;
    return date;
}

QDate StrToDate(const QString& text)
{
    if (const std::optional<QDate> date = TryStrToDate(text))
        return *date;
    throw ConversionError(quoted(text) + QStringLiteral(" no es una fecha válida"));
}

std::optional<QDateTime> TryStrToDateTime(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    std::optional<QDate> date = scanDate(t, i);
    if (date) {
        if (i == t.size())
            return QDateTime(*date, QTime(0, 0), Qt::UTC);
        // The date must be followed by the end of the text or by blanks and a time.
        if (!t[i].isSpace())
            return std::nullopt;
        while (i < t.size() && t[i].isSpace())
            ++i;
    } else {
        // Without a leading date the text is reread from its start as a time alone.
        i = 0;
    }
    const std::optional<QTime> time = scanTime(t, i);
    if (!time || i != t.size())
        return std::nullopt;
    return QDateTime(date ? *date : QDate(1899, 12, 30), *time, Qt::UTC);
}

QDateTime StrToDateTime(const QString& text)
{
    if (const std::optional<QDateTime> value = TryStrToDateTime(text))
        return *value;
    throw ConversionError(quoted(text) + QStringLiteral(" no es una fecha y hora válida"));
}

} // namespace fmt
