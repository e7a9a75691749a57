#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace fmt {

// Date and time texts through a mask, with the process format settings:
//   d dd          day, without / with a leading zero; ddd dddd short / long day name
//   ddddd dddddd  the short / long date format
//   m mm          month, or minutes when it follows an h or hh; mmm mmmm month names
//   yy yyyy       two / four-digit year (one or two y give two digits, more give four)
//   h hh  n nn  s ss  hour, minute, second; z zzz milliseconds
//   t tt          the short / long time format;  c  short date, then long time unless 00:00:00
//   / :           the settings' date and time separators
//   'x' "x"       copied text; any other character is copied as it is
// Letters are case-insensitive. An invalid date or date-time is day zero, 30/12/1899 00:00.
QString FormatDateTime(const QString& mask, const QDateTime& value);
QString FormatDateTime(const QString& mask, const QDate& value);

// The short date format ("dd/mm/yyyy" unless the program changed it): 02/03/2022.
QString DateToStr(const QDate& value);
// The long time format: 23:59:59.
QString TimeToStr(const QTime& value);
// Short date, then the long time when the time is not midnight.
QString DateTimeToStr(const QDateTime& value);

} // namespace fmt
