#pragma once

#include "report/ReportData.h"

namespace db {
class DataSet;
}

// The rows of a dataset as a report reads them: first(), next() and eof() move the dataset's
// own cursor (the report leaves it after the last row), value() reads the current row's field
// (FieldNotFound for an unknown name). The dataset is not owned and must outlive this.
class DataSetReportData : public report::ReportData {
public:
    explicit DataSetReportData(db::DataSet& dataSet) : m_dataSet(dataSet) {}

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& fieldName) const override;
    QStringList fieldNames() const override;

private:
    db::DataSet& m_dataSet;
};
