#pragma once

#include <QFont>
#include <QStringList>

namespace report {

// Measures text in millimetres on a fixed high-resolution device, so that a layout does not
// depend on the screen or printer it is later painted on.
class TextMeasure {
public:
    static double lineHeight(const QFont& font);
    static double width(const QFont& font, const QString& text);
    // Breaks text into lines no wider than widthMm: at line breaks ("\r\n", "\n"), then between
    // words, and inside a word only when the word alone is wider than the width.
    static QStringList wrap(const QString& text, const QFont& font, double widthMm);
};

} // namespace report
