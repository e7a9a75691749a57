/*
 * Splits a double into its significant decimal digits and a power of ten, then rounds those digits
 * to a number of decimals; digitAt reads the digit at any decimal position from that form.
 */
#include "fmt/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace fmt {

char DecimalDigits::digitAt(int position) const
{
    // For digits "12345" with exponent 3 (123.45), position 0 is index 2, '3', and position -2 is
    // index 0, '1'.
    const int index = exponent + position - 1;
    if (index < 0 || index >= static_cast<int>(digits.size()))
        return '0';
    return digits[static_cast<std::size_t>(index)];
}

DecimalDigits toDecimalDigits(double value, int decimals)
{
    DecimalDigits result;
    if (value == 0.0 || !std::isfinite(value))
        return result;
    result.negative = value < 0;

    // Exact decimal rounding of the binary value (ties to even), as printf's "%.14e" gives it,
    // without the C locale and several times faster: every amount of an export record passes
    // here.
    char buffer[64];
    const std::to_chars_result texto = std::to_chars(
        buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific,
        kSignificantDigits - 1);
    *texto.ptr = '\0';
    std::string digits;
    const char* p = buffer;
    digits.push_back(*p++);
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
        ++p;
    }
    // Scientific text is d.ddd…e±x, one digit before the point, so the exponent is one higher for
    // the 0.ddd form: 2.675 gives "267500000000000" with exponent 1.
    int exponent = std::atoi(p + 1) + 1;

    if (decimals >= 0) {
        const int keep = exponent + decimals;
        // Fewer than zero digits to keep means the value rounds to zero.
        if (keep < 0) {
            digits.clear();
        } else if (keep < static_cast<int>(digits.size())) {
            // Rounding looks only at the first dropped digit: 2.675 to two decimals keeps "267",
            // sees '5' and gives "268". A carry through nines adds a leading 1, so 9.996 gives
            // "1000" with exponent 2, trimmed to "1".
            const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
            digits.resize(static_cast<std::size_t>(keep));
            if (roundUp) {
                int i = keep - 1;
                while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                    digits[static_cast<std::size_t>(i)] = '0';
                    --i;
                }
                if (i >= 0) {
                    ++digits[static_cast<std::size_t>(i)];
                } else {
                    digits.insert(digits.begin(), '1');
                    ++exponent;
                }
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty()) {
        result.negative = false;
        return result;
    }
    result.digits = std::move(digits);
    result.exponent = exponent;
    return result;
}

} // namespace fmt
