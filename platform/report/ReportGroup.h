#pragma once

#include "report/ReportBand.h"

#include <QVariant>

#include <functional>

namespace report {

class ReportRow;

// A group of consecutive rows with equal keys: its header prints before the first row of each
// run and its footer after the last (with that last row). A disabled group prints neither.
class ReportGroup {
public:
    using KeyFunction = std::function<QVariant(const ReportRow&)>;

    ReportGroup(const QString& name, KeyFunction key);

    const QString& name() const { return m_name; }
    QVariant key(const ReportRow& row) const { return m_key(row); }
    ReportBand& header() { return m_header; }
    ReportBand& footer() { return m_footer; }
    const ReportBand& header() const { return m_header; }
    const ReportBand& footer() const { return m_footer; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    QString m_name;
    KeyFunction m_key;
    ReportBand m_header;
    ReportBand m_footer;
    bool m_enabled = true;
};

} // namespace report
