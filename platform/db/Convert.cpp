/*
 * Converts database field values held in QVariant to text, integers, floats, booleans and dates,
 * and parses text into typed values. A null or invalid value gives 0, false, empty text or an
 * invalid date instead of an error. Text input goes through the parse functions, which return an
 * invalid QVariant for blank text. parseTime and parseBoolean throw Error on text they cannot
 * read, while the others leave unreadable text to the fmt functions. fb::Timestamp is tested
 * before each type switch because it is a custom type, and number and date formatting is left to
 * fmt.
 */
#include "db/Convert.h"

#include "db/Error.h"
#include "fb/Timestamp.h"
#include "fmt/Conversion.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"

#include <cmath>
#include <limits>

namespace db::convert {

namespace {

// Both an invalid QVariant and a typed null count as null.
bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// For example, notValid("abc", "time") gives "'abc' is not a valid time".
Error notValid(const QString& text, const char* what)
{
    return Error(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

} // namespace

QString floatText(double value)
{
    return fmt::FloatToStr(value);
}

QString dateText(const QDate& date)
{
    // An invalid date gives empty text; it is never passed to fmt.
    return date.isValid() ? fmt::DateToStr(date) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? fmt::TimeToStr(time) : QString();
}

QString dateTimeText(const QDateTime& value)
{
    return value.isValid() ? fmt::DateTimeToStr(value) : QString();
}

QString toString(const QVariant& value)
{
    if (isNull(value))
        return {};
    if (fb::Timestamp::holds(value))
        return dateTimeText(value.value<fb::Timestamp>().toDateTime());
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(value.toDouble());
    case QMetaType::Bool:
        // "True" and "False" read back through parseBoolean, which upper-cases its input first.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
        // Each byte becomes one character.
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

qint64 toLargeInt(const QVariant& value)
{
    if (isNull(value))
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // std::round sends halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        const double rounded = std::round(value.toDouble());
        // The negated test also rejects NaN, because every comparison with NaN is false. 9.2e18 is
        // just below the largest qint64, which is about 9.22e18.
        if (!(std::fabs(rounded) < 9.2e18))
            throw Error(QStringLiteral("Value out of range for an integer"));
        return static_cast<qint64>(rounded);
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QVariant parsed = parseInteger(value.toString());
        // Blank text gives 0.
        return isNull(parsed) ? 0 : parsed.toLongLong();
    }
    default:
        if (value.canConvert<qlonglong>())
            return value.toLongLong();
        throw Error(QStringLiteral("Value cannot be read as an integer"));
    }
}

int toInteger(const QVariant& value)
{
    const qint64 v = toLargeInt(value);
    // For example, 3000000000 passes toLargeInt but throws here.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Error(QStringLiteral("Value out of range for an integer"));
    return static_cast<int>(v);
}

double toFloat(const QVariant& value)
{
    if (isNull(value))
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QVariant parsed = parseFloat(value.toString());
        return isNull(parsed) ? 0.0 : parsed.toDouble();
    }
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    // Dates and times are refused rather than read as day counts.
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        throw Error(QStringLiteral("Value cannot be read as a number"));
    default:
        if (fb::Timestamp::holds(value))
            throw Error(QStringLiteral("Value cannot be read as a number"));
        return value.toDouble();
    }
}

bool toBoolean(const QVariant& value)
{
    if (isNull(value))
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QVariant parsed = parseBoolean(value.toString());
        // Blank text gives false, and text parseBoolean does not know makes it throw.
        return !isNull(parsed) && parsed.toBool();
    }
    default:
        // Any other value is true when its number is non-zero, so 0.5 is true. Timestamps throw
        // from toFloat.
        return toFloat(value) != 0.0;
    }
}

QDateTime toDateTime(const QVariant& value)
{
    if (isNull(value))
        return {};
    if (fb::Timestamp::holds(value))
        return value.value<fb::Timestamp>().toDateTime();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // A bare date becomes midnight UTC.
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime:
        // A bare time is placed on 1899-12-30 in UTC.
        return QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC);
    case QMetaType::QString: {
        const QVariant parsed = parseDateTime(value.toString());
        return isNull(parsed) ? QDateTime() : parsed.toDateTime();
    }
    default:
        throw Error(QStringLiteral("Value cannot be read as a date"));
    }
}

QDate toDate(const QVariant& value)
{
    // A QDate or Timestamp returns its date directly. Everything else takes the date part of
    // toDateTime, so null gives an invalid QDate.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (fb::Timestamp::holds(value))
        return value.value<fb::Timestamp>().date();
    return toDateTime(value).date();
}

QVariant parseInteger(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    return QVariant::fromValue(static_cast<qlonglong>(fmt::StrToInt64(text)));
}

QVariant parseFloat(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    return fmt::StrToFloat(text);
}

QVariant parseDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    return fmt::StrToDate(text);
}

QVariant parseTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The format with seconds is tried first, then "H:mm": "9:05:30" matches the first and "9:05"
    // gives 09:05:00.
    QTime v = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!v.isValid())
        v = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!v.isValid())
        throw notValid(text, "time");
    return v;
}

QVariant parseDateTime(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    return fmt::StrToDateTime(text);
}

QVariant parseBoolean(const QString& text)
{
    // " si " is trimmed and upper-cased to "SI", so it reads as true.
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("S")
        || t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("SI"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N")
        || t == QLatin1String("0") || t == QLatin1String("NO"))
        return false;
    // Any other word, such as "maybe", throws.
    throw notValid(text, "boolean value");
}

} // namespace db::convert
