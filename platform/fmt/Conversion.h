#pragma once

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

} // namespace fmt
