#pragma once

#include <QString>

#include <cstdint>

namespace fmt {

// Number texts with the process format settings (FormatSettings.h). Every decimal rounding is
// done on the value's 15-significant-digit decimal text, half away from zero: 2.675 with two
// decimals is 2,68 and -0.125 is -0,13. NaN and infinities give "NAN", "INF" and "-INF".

// A number through a mask of one to three sections separated by ";": positive;negative;zero.
// In a section "0" is a digit always written, "#" a digit written only when significant, the
// first "." places the decimal separator, a "," anywhere asks for thousands grouping, text in
// single or double quotes is copied, any other character is copied as it is. The number is
// rounded to the mask's decimals. An empty or missing negative section writes the positive one
// with a leading "-"; a value that rounds to zero uses the zero section when there is one and
// never shows a sign. An empty mask, or a value with more than 18 integer digits, gives
// FloatToStr. Examples: "#,##0.00" 1234.5 → "1.234,50"; "00000" 123 → "00123"; "#,###" 0 → "".
QString FormatFloat(const QString& mask, double value);

// Shortest general text with up to 15 significant digits: "1234,5", "0,1", "-3", "0,0001";
// values with more than 15 integer digits or below 0.0001 in scientific form: "1E20", "1,5E-5".
QString FloatToStr(double value);

// Fixed-point text with exactly `decimals` decimals, no grouping, "-" when negative: the value's
// 15 significant digits rounded to `decimals` ("1234,50", "0,01" for 0.005 with 2). A value with
// more than 15 integer digits gives FloatToStr instead ("1E15").
QString FloatToStrFixed(double value, int decimals);

QString IntToStr(std::int64_t value);

} // namespace fmt
