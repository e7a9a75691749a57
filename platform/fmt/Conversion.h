#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace fmt {

// A text that is not a number in the process format. what() is the Spanish text the user sees.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Strict text to number: the whole text must be the number, blanks around it allowed.
// A float is [sign] digits [decimal separator digits] [E [sign] digits], with the settings'
// decimal separator and no thousands separator ("1234,5", "-0,5", ",5", "1E3"); "1.234,5" is
// not a number. An integer is [sign] decimal digits, or "$"/"0x" and hexadecimal digits; out of
// range is an error. The Try forms return nothing instead of throwing.
double StrToFloat(const QString& text);
std::optional<double> TryStrToFloat(const QString& text);

int StrToInt(const QString& text);
std::optional<int> TryStrToInt(const QString& text);

std::int64_t StrToInt64(const QString& text);
std::optional<std::int64_t> TryStrToInt64(const QString& text);

// Strict text to date: one to three numbers parted by the settings' date separator, in the
// order of the short date format (day, month, year for "dd/mm/yyyy"); a missing year is the
// current one. A year of one or two digits falls in the hundred years that start
// `twoDigitYearCenturyWindow` years before the current year (with 50 in 2026: "80" is 1980,
// "22" is 2022). The date must exist. Blanks around the text are allowed.
QDate StrToDate(const QString& text);
std::optional<QDate> TryStrToDate(const QString& text);

// A date as above, optionally followed by blanks and a time "h:n", "h:n:s" or "h:n:s.z" with
// the settings' time separator; a time alone is on day zero, 30/12/1899. The wall clock typed,
// in Qt::UTC: an hour the machine's clocks skip is read as it was typed.
QDateTime StrToDateTime(const QString& text);
std::optional<QDateTime> TryStrToDateTime(const QString& text);

} // namespace fmt
