/*
 * Copies each field of the current data row into a hash and reads them back. An empty copy answers
 * null for any name; a filled copy throws for a name it lacks.
 */
#include "report/ReportRow.h"

#include "report/ReportData.h"
#include "report/ReportError.h"

namespace report {

ReportRow ReportRow::fromCurrent(const ReportData& data)
{
    ReportRow row;
    for (const QString& name : data.fieldNames())
        row.set(name, data.value(name));
    return row;
}

void ReportRow::set(const QString& fieldName, const QVariant& value)
{
    // The name is stored upper-cased, so "Total" and "TOTAL" share one entry and a later set
    // replaces the earlier one.
    m_values.insert(fieldName.toUpper(), value);
}

QVariant ReportRow::value(const QString& fieldName) const
{
    if (m_values.isEmpty())
        return {};
    const auto it = m_values.constFind(fieldName.toUpper());
    if (it == m_values.constEnd())
        throw ReportError("Unknown field in report row: " + fieldName.toStdString());
    return it.value();
}

} // namespace report
