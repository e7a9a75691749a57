#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between stored values and the typed accessors of fields and parameters, through
// the process format settings of fmt. A null value (invalid QVariant) reads as "", 0, 0.0, false
// or an invalid date. Text that is not a number or date throws fmt::ConversionError (its Spanish
// message is for the user); a bad time or boolean text, or a value that cannot become the wanted
// type at all, throws db::Error.
namespace db::convert {

QString floatText(double value);               // FloatToStr: "1234,5"
QString dateText(const QDate& date);           // DateToStr: "dd/mm/yyyy"
QString timeText(const QTime& time);           // TimeToStr: "hh:mm:ss"
QString dateTimeText(const QDateTime& value);  // date, then the time unless midnight

QString toString(const QVariant& value);
qint64 toLargeInt(const QVariant& value);       // floats round half away from zero
int toInteger(const QVariant& value);            // throws when out of range
double toFloat(const QVariant& value);
bool toBoolean(const QVariant& value);
// The wall clock of a stored date-time (fb::Timestamp), a date or a text, in Qt::UTC (see
// fb::Timestamp); a QDateTime is returned as it is.
QDateTime toDateTime(const QVariant& value);
// The date alone. A stored date is returned as it is: making a local date-time of it costs a
// time-zone lookup per value and changes nothing in the date.
QDate toDate(const QVariant& value);

// Text typed by a user or a program into a numeric or date value: "" gives null.
QVariant parseInteger(const QString& text);
QVariant parseFloat(const QString& text);        // "," as decimal separator, no grouping
QVariant parseDate(const QString& text);         // the short date format, "dd/mm/yyyy"
QVariant parseDateTime(const QString& text);     // a date, optionally followed by a time
QVariant parseTime(const QString& text);
QVariant parseBoolean(const QString& text);      // True/False, T/F, S/N, Y/N, 1/0

} // namespace db::convert
