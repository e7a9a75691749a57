#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

#include <optional>

namespace report {

// One thing drawn on a laid-out page, with its position in millimetres from the top left
// corner of the paper. A value: the layout copies an element's state into it at the moment
// its band is placed, so later changes to the element do not change printed pages.
struct PrintedItem {
    enum class Kind { Text, Rectangle, Ellipse, Line, Image };

    Kind kind = Kind::Text;
    QString name;       // the element's name; frame lines of a band have none
    QRectF rect;        // Line: from rect.topLeft() to rect.bottomRight()

    // Text: the lines as they are drawn, one under the other from rect.top().
    QStringList lines;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    double lineHeight = 0;          // mm
    bool wrapped = false;           // false: one line, cut at the rect's edges
    // A page-number text: "%1" becomes the page number and "%2" the page count once the
    // whole report is laid out.
    std::optional<QString> pagePattern;

    // Shapes and lines.
    QColor penColor = Qt::black;
    double penWidth = 0.2;          // mm; 0: no outline
    QColor brush;                   // invalid: not filled

    // Image.
    QImage image;
    bool stretch = true;            // false: keeps its proportions, centred in rect

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

} // namespace report
