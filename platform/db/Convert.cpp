#include "db/Convert.h"

#include "db/Error.h"

#include <cmath>
#include <limits>

namespace db::convert {

namespace {

bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

Error notValid(const QString& text, const char* what)
{
    return Error(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

} // namespace

QString floatText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QString dateTimeText(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    if (value.time() == QTime(0, 0))
        return dateText(value.date());
    return dateText(value.date()) + QLatin1Char(' ') + timeText(value.time());
}

QString toString(const QVariant& value)
{
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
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
        const double rounded = std::round(value.toDouble());
        if (!(std::fabs(rounded) < 9.2e18))
            throw Error(QStringLiteral("Value out of range for an integer"));
        return static_cast<qint64>(rounded);
    }
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QVariant parsed = parseInteger(value.toString());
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
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        throw Error(QStringLiteral("Value cannot be read as a number"));
    default:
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
        return !isNull(parsed) && parsed.toBool();
    }
    default:
        return toFloat(value) != 0.0;
    }
}

QDateTime toDateTime(const QVariant& value)
{
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QString: {
        const QVariant parsed = parseDateTime(value.toString());
        return isNull(parsed) ? QDateTime() : parsed.toDateTime();
    }
    default:
        throw Error(QStringLiteral("Value cannot be read as a date"));
    }
}

QVariant parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok)
        throw notValid(text, "integer value");
    return QVariant::fromValue(v);
}

QVariant parseFloat(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.')))
        throw notValid(text, "floating point value");
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw notValid(text, "floating point value");
    return v;
}

QVariant parseDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        throw notValid(text, "date");
    return d;
}

QVariant parseTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QTime v = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!v.isValid())
        v = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!v.isValid())
        throw notValid(text, "time");
    return v;
}

QVariant parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    if (space < 0) {
        if (t.contains(QLatin1Char('T'))) {
            const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
            if (iso.isValid())
                return iso;
        }
        return QDateTime(parseDate(t).toDate(), QTime(0, 0));
    }
    const QDate d = parseDate(t.left(space)).toDate();
    const QTime tm = parseTime(t.mid(space + 1)).toTime();
    return QDateTime(d, tm);
}

QVariant parseBoolean(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("S")
        || t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("SI"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N")
        || t == QLatin1String("0") || t == QLatin1String("NO"))
        return false;
    throw notValid(text, "boolean value");
}

} // namespace db::convert
