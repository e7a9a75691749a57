#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace report {

class ReportData;

// A copy of one data row, taken when the report reads it. An empty row (no data, or a band
// printed before the first row) reads every field as null; a row that has fields throws
// ReportError for a name it does not hold.
class ReportRow {
public:
    ReportRow() = default;
    static ReportRow fromCurrent(const ReportData& data);

    void set(const QString& fieldName, const QVariant& value);
    QVariant value(const QString& fieldName) const;
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QHash<QString, QVariant> m_values;   // keys in upper case: names compare without case
};

} // namespace report
