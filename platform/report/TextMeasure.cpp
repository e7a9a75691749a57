/*
 * Measures and wraps text on a 1-pixel image set to 1200 dpi and converts its pixel results to
 * millimetres. wrap splits text into paragraphs at line breaks and fills each line word by word.
 * It cuts a word into pieces only when that word alone is wider than the line.
 */
#include "report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace report {

namespace {

constexpr double kMeasureDpi = 1200.0;
constexpr double kMmPerInch = 25.4;

const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 1200 / 25.4 × 1000 = 47244.09 dots per metre; adding 0.5 before the cast rounds this to
        // 47244.
        const int dotsPerMeter = static_cast<int>(kMeasureDpi / kMmPerInch * 1000.0 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

double toMm(double pixels) { return pixels * kMmPerInch / kMeasureDpi; }

// Cuts a word wider than the line into pieces that fit, at least one character each.
QStringList breakWord(const QString& word, const QFontMetricsF& metrics, double widthPx)
{
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        // The non-empty check keeps at least one character in every piece, even when a single
        // character is wider than the line.
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > widthPx) {
            pieces.append(piece);
            piece.clear();
        }
        piece += c;
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

void wrapParagraph(const QString& paragraph, const QFontMetricsF& metrics, double widthPx,
                   QStringList& lines)
{
    // Empty parts are skipped, so a run of spaces collapses to one space between words.
    const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString line;
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(candidate) <= widthPx) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        line.clear();
        if (metrics.horizontalAdvance(word) <= widthPx) {
            line = word;
            continue;
        }
        QStringList pieces = breakWord(word, metrics, widthPx);
        // The last piece stays open as the current line, so the next word may still join it.
        line = pieces.takeLast();
        lines.append(pieces);
    }
    // This line is added even when it is empty, so a blank paragraph keeps an empty line of its
    // own.
    lines.append(line);
}

} // namespace

double TextMeasure::lineHeight(const QFont& font)
{
    return toMm(QFontMetricsF(font, &measureDevice()).lineSpacing());
}

double TextMeasure::width(const QFont& font, const QString& text)
{
    return toMm(QFontMetricsF(font, &measureDevice()).horizontalAdvance(text));
}

QStringList TextMeasure::wrap(const QString& text, const QFont& font, double widthMm)
{
    const QFontMetricsF metrics(font, &measureDevice());
    // Example: 10 mm becomes 10 × 1200 / 25.4 ≈ 472.4 measuring pixels.
    const double widthPx = widthMm * kMeasureDpi / kMmPerInch;
    QStringList lines;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& paragraph : text.split(lineBreak))
        wrapParagraph(paragraph, metrics, widthPx, lines);
    return lines;
}

} // namespace report
