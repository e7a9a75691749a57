#pragma once

#include "report/ReportElement.h"

#include <QColor>

namespace report {

// A rectangle, ellipse or line. A horizontal line runs across the middle of the geometry and
// a vertical line down its middle, as drawing tools place them.
class ReportShape : public ReportElement {
public:
    enum class Shape { Rectangle, Ellipse, HorizontalLine, VerticalLine };

    ReportShape(QString name, const QRectF& geometry, Shape shape);

    void setPen(const QColor& color, double widthMm) { m_penColor = color; m_penWidth = widthMm; }
    void setBrush(const QColor& brush) { m_brush = brush; }

    void lay(const ElementContext& context, QPointF origin,
             std::vector<PrintedItem>& out) const override;

private:
    Shape m_shape;
    QColor m_penColor = Qt::black;
    double m_penWidth = 0.2;
    QColor m_brush;
};

} // namespace report
