/*
 * Constructs an element from its name and millimetre geometry; it starts visible.
 */
#include "report/ReportElement.h"

namespace report {

ReportElement::ReportElement(QString name, const QRectF& geometry)
    : m_name(std::move(name)), m_geometry(geometry)
{
}

ReportElement::~ReportElement() = default;

} // namespace report
