/*
 * Turns a shape element into one printed item placed at the band's origin, carrying its pen and
 * brush. Lines become rectangles of zero height or zero width.
 */
#include "report/ReportShape.h"

namespace report {

ReportShape::ReportShape(QString name, const QRectF& geometry, Shape shape)
    : ReportElement(std::move(name), geometry), m_shape(shape)
{
}

void ReportShape::lay(const ElementContext&, QPointF origin, std::vector<PrintedItem>& out) const
{
    if (!isVisible())
        return;
    PrintedItem item;
    item.name = name();
    item.penColor = m_penColor;
    item.penWidth = m_penWidth;
    item.brush = m_brush;
    const QRectF rect = geometry().translated(origin);
    switch (m_shape) {
    case Shape::Rectangle:
        item.kind = PrintedItem::Kind::Rectangle;
        item.rect = rect;
        break;
    case Shape::Ellipse:
        item.kind = PrintedItem::Kind::Ellipse;
        item.rect = rect;
        break;
    case Shape::HorizontalLine:
        item.kind = PrintedItem::Kind::Line;
        // Example: geometry (10, 20, 30×8) at origin (0, 100) gives rect (10, 120, 30×8), so the
        // line starts at x 10, y 124 and is 30 wide and 0 high.
        item.rect = QRectF(rect.left(), rect.center().y(), rect.width(), 0);
        break;
    case Shape::VerticalLine:
        item.kind = PrintedItem::Kind::Line;
        item.rect = QRectF(rect.center().x(), rect.top(), 0, rect.height());
        break;
    }
    out.push_back(std::move(item));
}

} // namespace report
