/*
 * Holds a band's settings and owns its elements; find() scans them in insertion order.
 */
#include "report/ReportBand.h"

namespace report {

ReportBand::ReportBand(BandKind kind, QString name, double heightMm)
    : m_kind(kind), m_name(std::move(name)), m_height(heightMm)
{
}

ReportBand::~ReportBand() = default;

void ReportBand::setFrame(int edges, const QColor& color, double widthMm)
{
    // Edges is a mask of FrameEdge flags: FrameTop | FrameBottom is 3.
    m_frame = edges;
    m_frameColor = color;
    m_frameWidth = widthMm;
}

ReportElement* ReportBand::find(const QString& name) const
{
    for (const auto& element : m_elements)
        if (element->name() == name)
            return element.get();
    return nullptr;
}

} // namespace report
