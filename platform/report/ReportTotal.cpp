/*
 * Builds a total from a field name or a value function. Its text is the figure the element context
 * keeps for this total, formatted by its own formatter or else by the context's number format.
 */
#include "report/ReportTotal.h"

#include "report/ElementContext.h"
#include "report/ReportError.h"
#include "report/ReportRow.h"

namespace report {

ReportTotal::ReportTotal(QString name, const QRectF& geometry, Function function,
                         const QString& fieldName, Scope scope, QString groupName)
    : ReportTotal(std::move(name), geometry, function,
                  [fieldName](const ReportRow& row) { return row.value(fieldName).toDouble(); },
                  scope, std::move(groupName))
{
}

ReportTotal::ReportTotal(QString name, const QRectF& geometry, Function function,
                         ValueFunction value, Scope scope, QString groupName)
    : ReportText(std::move(name), geometry),
      m_function(function),
      m_value(std::move(value)),
      m_scope(scope),
      m_groupName(std::move(groupName))
{
    // A group total must name its group, and this is checked as soon as the element is built.
    if (m_scope == Scope::Group && m_groupName.isEmpty())
        throw ReportError("Group total " + this->name().toStdString() + " without a group");
    setAlignment(Qt::AlignRight);
}

double ReportTotal::contribution(const ReportRow& row) const
{
    // Count adds 1 per row without calling the value function.
    return m_function == Function::Count ? 1.0 : m_value(row);
}

QString ReportTotal::textFor(const ElementContext& context) const
{
    const double value = context.totalOf(*this);
    return m_formatter ? m_formatter(value) : context.formatNumber(value);
}

} // namespace report
