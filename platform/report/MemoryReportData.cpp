/*
 * Holds rows as variant lists checked against the field count, with a cursor that first() sets to
 * 0 and next() advances, stopping at the row count so eof() stays true.
 */
#include "report/MemoryReportData.h"

#include "report/ReportError.h"

namespace report {

MemoryReportData::MemoryReportData(QStringList fieldNames) : m_fields(std::move(fieldNames)) {}

void MemoryReportData::addRow(const QVariantList& values)
{
    if (values.size() != m_fields.size())
        throw ReportError("Row with " + std::to_string(values.size()) + " values for "
                          + std::to_string(m_fields.size()) + " fields");
    m_rows.append(values);
}

void MemoryReportData::first() { m_current = 0; }

void MemoryReportData::next()
{
    if (m_current < m_rows.size())
        ++m_current;
}

bool MemoryReportData::eof() const { return m_current >= m_rows.size(); }

QVariant MemoryReportData::value(const QString& fieldName) const
{
    qsizetype column = 0;
    // Linear, case-insensitive search; a name listed twice resolves to its first column.
    while (column < m_fields.size()
           && m_fields[column].compare(fieldName, Qt::CaseInsensitive) != 0)
        ++column;
    // The field is checked before eof, so a bad name fails even with no rows.
    if (column == m_fields.size())
        throw ReportError("Unknown field: " + fieldName.toStdString());
    if (eof())
        throw ReportError("No current row to read " + fieldName.toStdString());
    return m_rows[m_current][column];
}

} // namespace report
