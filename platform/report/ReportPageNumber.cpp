/*
 * Lays out the raw pattern as its text; the layout replaces %1 and %2 once every page exists.
 */
#include "report/ReportPageNumber.h"

namespace report {

ReportPageNumber::ReportPageNumber(QString name, const QRectF& geometry, QString pattern)
    : ReportText(std::move(name), geometry), m_pattern(std::move(pattern))
{
}

QString ReportPageNumber::textFor(const ElementContext&) const { return m_pattern; }

} // namespace report
