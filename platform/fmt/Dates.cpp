/*
 * Writes dates and times through a mask. DateTimeWriter walks the mask, takes each run of one
 * letter as a field, and expands the named formats t, c, ddddd and dddddd by calling itself on the
 * settings' format strings. The depth argument keeps a named format that names another from
 * expanding again. The public functions pass in the date and time, putting day zero and midnight
 * in place of invalid values.
 */
#include "fmt/Dates.h"

#include "fmt/FormatSettings.h"

#include <algorithm>

namespace fmt {

namespace {

// At least `width` digits, zero-padded, as QString::arg pads (a sign takes a padding
// position). Every date of a journal file goes through here, several per line: the common
// case is written digit by digit instead of through a format string.
QString zeroPadded(int value, int width)
{
    // Negative values, widths over four and values over four digits go through QString::arg; the
    // rest fit the four-slot buffer.
    if (value < 0 || width > 4 || value > 9999)
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    char16_t digits[4];
    int n = 0;
    // Digits come out least significant first, and the n == 0 test makes zero write one digit.
    // They are then written from the end of a zero-filled text, so 7 with width 2 gives "07".
    for (int rest = value; rest > 0 || n == 0; rest /= 10)
        digits[n++] = char16_t(u'0' + rest % 10);
    QString text(std::max(width, n), QLatin1Char('0'));
    QChar* end = text.data() + text.size();
    for (int i = 0; i < n; ++i)
        *--end = QChar(digits[i]);
    return text;
}

QString twoDigits(int value)
{
    return zeroPadded(value, 2);
}

class DateTimeWriter {
public:
    DateTimeWriter(const QDate& date, const QTime& time) : m_date(date), m_time(time) {}

    QString write(const QString& mask, int depth = 0)
    {
        QString text;
        text.reserve(mask.size() + 8);
        bool afterHour = false;
        qsizetype i = 0;
        // Counts how many characters from i are the same letter, ignoring case: "dd" gives 2,
        // "dddd" gives 4.
        const auto runOf = [&](QChar letter) {
            qsizetype n = 0;
            while (i + n < mask.size() && mask[i + n].toLower() == letter)
                ++n;
            return static_cast<int>(n);
        };
        while (i < mask.size()) {
            const QChar c = mask[i];
            const QChar lower = c.toLower();
            // Text in quotes is copied without the quotes; an unclosed quote copies the rest of
            // the mask.
            if (c == u'\'' || c == u'"') {
                const qsizetype close = mask.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? mask.size() : close;
                text += mask.mid(i + 1, end - i - 1);
                i = close < 0 ? mask.size() : close + 1;
                continue;
            }
            const int n = runOf(lower);
            switch (lower.unicode()) {
            case u'd':
                text += day(n, depth);
                break;
            case u'm':
                // "hh:mm" writes minutes, while "mmm" after an hour is still a month name.
                text += afterHour && n <= 2 ? minute(n) : month(n);
                afterHour = false;
                break;
            case u'y':
                // One or two y give the year mod 100; any longer run gives the four-digit year.
                text += n <= 2 ? twoDigits(m_date.year() % 100)
                               : zeroPadded(m_date.year(), 4);
                break;
            case u'h':
                text += n >= 2 ? twoDigits(m_time.hour()) : QString::number(m_time.hour());
                afterHour = true;
                // Skips the reset below, which would clear the flag just set.
                i += n;
                continue;
            case u'n':
                text += minute(n);
                break;
            case u's':
                text += n >= 2 ? twoDigits(m_time.second()) : QString::number(m_time.second());
                break;
            case u'z':
                text += n >= 3 ? zeroPadded(m_time.msec(), 3) : QString::number(m_time.msec());
                break;
            case u't':
                // Named formats expand only at the top level; inside one they write nothing.
                if (depth == 0)
                    text += write(n >= 2 ? formatSettings().longTimeFormat
                                         : formatSettings().shortTimeFormat, depth + 1);
                break;
            case u'c':
                if (depth == 0) {
                    text += write(formatSettings().shortDateFormat, depth + 1);
                    if (m_time != QTime(0, 0))
                        text += u' ' + write(formatSettings().longTimeFormat, depth + 1);
                }
                break;
            case u'/':
                text += formatSettings().dateSeparator;
                break;
            case u':':
                text += formatSettings().timeSeparator;
                break;
            // Any other character, including a blank, is copied alone and leaves the hour flag as
            // it is, so "h m" still writes minutes.
            default:
                text += c;
                i += 1;
                continue;
            }
            // Separators and other characters between "h" and "m" keep "m" meaning minutes.
            if (lower != u'/' && lower != u':')
                afterHour = afterHour && lower == u'h';
            // A separator advances one character even when several are in a row, so "//" writes
            // two separators.
            i += lower == u'/' || lower == u':' ? 1 : n;
        }
        return text;
    }

private:
    QString day(int n, int depth)
    {
        const FormatSettings& settings = formatSettings();
        // Qt numbers Monday 1 to Sunday 7; the modulo turns Sunday into index 0 of the name lists,
        // and value() gives an empty text when a list is too short.
        const int weekday = m_date.dayOfWeek() % 7;   // Sunday first
        switch (n) {
        case 1:
            return QString::number(m_date.day());
        case 2:
            return twoDigits(m_date.day());
        case 3:
            return settings.shortDayNames.value(weekday);
        case 4:
            return settings.longDayNames.value(weekday);
        case 5:
            return depth == 0 ? write(settings.shortDateFormat, depth + 1) : QString();
        // Six or more d give the long date format.
        default:
            return depth == 0 ? write(settings.longDateFormat, depth + 1) : QString();
        }
    }

    QString month(int n) const
    {
        const FormatSettings& settings = formatSettings();
        switch (n) {
        case 1:
            return QString::number(m_date.month());
        case 2:
            return twoDigits(m_date.month());
        case 3:
            return settings.shortMonthNames.value(m_date.month() - 1);
        // Four or more m give the long month name.
        default:
            return settings.longMonthNames.value(m_date.month() - 1);
        }
    }

    QString minute(int n) const
    {
        return n >= 2 ? twoDigits(m_time.minute()) : QString::number(m_time.minute());
    }

    QDate m_date;
    QTime m_time;
};

const QDate& dayZero()
{
    static const QDate date(1899, 12, 30);
    return date;
}

} // namespace

QString FormatDateTime(const QString& mask, const QDateTime& value)
{
    if (!value.isValid())
        return DateTimeWriter(dayZero(), QTime(0, 0)).write(mask);
    return DateTimeWriter(value.date(), value.time()).write(mask);
}

QString FormatDateTime(const QString& mask, const QDate& value)
{
    return DateTimeWriter(value.isValid() ? value : dayZero(), QTime(0, 0)).write(mask);
}

QString DateToStr(const QDate& value)
{
    return FormatDateTime(formatSettings().shortDateFormat, value);
}

QString TimeToStr(const QTime& value)
{
    // A time alone is written on day zero; an invalid time is midnight.
    return DateTimeWriter(dayZero(), value.isValid() ? value : QTime(0, 0))
        .write(formatSettings().longTimeFormat);
}

QString DateTimeToStr(const QDateTime& value)
{
    return FormatDateTime(QStringLiteral("c"), value);
}

} // namespace fmt
