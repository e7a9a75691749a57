#pragma once

#include "report/ReportText.h"

#include <QVariant>

#include <functional>

namespace report {

class ReportRow;

// The value of a field of the band's row, or of a function of the row. The value becomes text
// through the element's own formatter when it has one, else through the report's.
class ReportDataText : public ReportText {
public:
    using ValueFunction = std::function<QVariant(const ReportRow&)>;
    using Formatter = std::function<QString(const QVariant&)>;

    ReportDataText(QString name, const QRectF& geometry, QString fieldName);
    ReportDataText(QString name, const QRectF& geometry, ValueFunction value);

    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }

    QString textFor(const ElementContext& context) const override;

private:
    ValueFunction m_value;
    Formatter m_formatter;
};

} // namespace report
