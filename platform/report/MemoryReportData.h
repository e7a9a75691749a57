#pragma once

#include "report/ReportData.h"

#include <QList>

namespace report {

// Rows held in memory: for tests and for reports over values computed in code.
// value() of an unknown field or past the end throws ReportError.
class MemoryReportData : public ReportData {
public:
    explicit MemoryReportData(QStringList fieldNames);

    // One value per field, in the order of the field names.
    void addRow(const QVariantList& values);
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& fieldName) const override;
    QStringList fieldNames() const override { return m_fields; }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    qsizetype m_current = 0;
};

} // namespace report
