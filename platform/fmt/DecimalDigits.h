#pragma once

#include <string>

namespace fmt {

// A finite double as decimal digits: |value| = 0.d1 d2 d3 ... × 10^exponent. The digits come from
// the value's 15-significant-digit decimal text, so 2.675 (stored as 2.67499999…) is 2.675 here;
// rounding happens on that decimal text, half away from zero. Internal to the number formatters.
struct DecimalDigits {
    bool negative = false;
    std::string digits;   // no leading or trailing zeros; empty means zero
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    // The digit at decimal position `position` (1 = first digit right of the decimal point,
    // 0 = units, -1 = tens …), '0' outside the stored digits.
    char digitAt(int position) const;
};

inline constexpr int kSignificantDigits = 15;

// The value's 15 significant digits, rounded half away from zero to `decimals` decimals when
// `decimals` is not negative. A result rounded to zero is not negative.
DecimalDigits toDecimalDigits(double value, int decimals = -1);

} // namespace fmt
