/*
 * Prints its stored text unchanged for every row; only setText alters it between prints.
 */
#include "report/ReportLabel.h"

namespace report {

ReportLabel::ReportLabel(QString name, const QRectF& geometry, QString text)
    : ReportText(std::move(name), geometry), m_text(std::move(text))
{
}

QString ReportLabel::textFor(const ElementContext&) const { return m_text; }

} // namespace report
