#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between stored values and the typed accessors of fields and parameters.
// A null value (invalid QVariant) reads as "", 0, 0.0, false or an invalid date.
// Text that does not convert throws db::Error.
namespace db::convert {

// A float as the process writes it: 15 significant digits, "," as decimal separator,
// no thousands separator ("1234,5").
QString floatText(double value);
QString dateText(const QDate& date);           // "dd/mm/yyyy"
QString timeText(const QTime& time);           // "hh:mm:ss"
QString dateTimeText(const QDateTime& value);  // date, then " " and the time unless midnight

QString toString(const QVariant& value);
qint64 toLargeInt(const QVariant& value);       // floats round half away from zero
int toInteger(const QVariant& value);            // throws when out of range
double toFloat(const QVariant& value);
bool toBoolean(const QVariant& value);
QDateTime toDateTime(const QVariant& value);

// Text typed by a user or a program into a numeric or date value: "" gives null.
QVariant parseInteger(const QString& text);
QVariant parseFloat(const QString& text);        // "," or "." as decimal separator
QVariant parseDate(const QString& text);         // "dd/mm/yyyy"
QVariant parseDateTime(const QString& text);     // "dd/mm/yyyy[ hh:mm[:ss]]"
QVariant parseTime(const QString& text);
QVariant parseBoolean(const QString& text);      // True/False, T/F, S/N, Y/N, 1/0

} // namespace db::convert
