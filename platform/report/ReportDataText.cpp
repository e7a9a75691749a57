/*
 * Turns a row value into text. The field-name constructor wraps the name in a lambda that reads
 * the row, so both constructors end with one value function.
 */
#include "report/ReportDataText.h"

#include "report/ElementContext.h"
#include "report/ReportRow.h"

namespace report {

ReportDataText::ReportDataText(QString name, const QRectF& geometry, QString fieldName)
    : ReportText(std::move(name), geometry),
      m_value([field = std::move(fieldName)](const ReportRow& row) { return row.value(field); })
{
}

ReportDataText::ReportDataText(QString name, const QRectF& geometry, ValueFunction value)
    : ReportText(std::move(name), geometry), m_value(std::move(value))
{
}

QString ReportDataText::textFor(const ElementContext& context) const
{
    const QVariant value = m_value(context.row);
    // The element's formatter, when set, replaces the report's for every value, nulls included.
    return m_formatter ? m_formatter(value) : context.formatValue(value);
}

} // namespace report
