#include "preview/DataSetReportData.h"

#include "db/DataSet.h"

// A closed table has no rows: the report prints it empty instead of failing.
void DataSetReportData::first()
{
    if (m_dataSet.Active())
        m_dataSet.First();
}

void DataSetReportData::next() { m_dataSet.Next(); }

bool DataSetReportData::eof() const { return !m_dataSet.Active() || m_dataSet.Eof(); }

QVariant DataSetReportData::value(const QString& fieldName) const
{
    return m_dataSet.FieldByName(fieldName).Value();
}

QStringList DataSetReportData::fieldNames() const { return m_dataSet.FieldNames(); }
