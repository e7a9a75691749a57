#pragma once

#include "report/ReportText.h"

#include <functional>

namespace report {

class ReportRow;

// A sum or count over the detail rows printed within its scope: the whole report, the current
// page, or the current instance of a group (reset when the group's header starts). The layout
// computes it from the rows; a suppressed detail band does not count. Painting never changes
// it, and every layout starts from zero.
class ReportTotal : public ReportText {
public:
    enum class Function { Sum, Count };
    enum class Scope { Report, Page, Group };
    using ValueFunction = std::function<double(const ReportRow&)>;
    using Formatter = std::function<QString(double)>;

    // Sum or count of a field (a null value adds 0; Count counts every printed row).
    ReportTotal(QString name, const QRectF& geometry, Function function, const QString& fieldName,
                Scope scope, QString groupName = {});
    ReportTotal(QString name, const QRectF& geometry, Function function, ValueFunction value,
                Scope scope, QString groupName = {});

    Function function() const { return m_function; }
    Scope scope() const { return m_scope; }
    const QString& groupName() const { return m_groupName; }
    // What one printed row adds.
    double contribution(const ReportRow& row) const;

    void setFormatter(Formatter formatter) { m_formatter = std::move(formatter); }
    QString textFor(const ElementContext& context) const override;

private:
    Function m_function;
    ValueFunction m_value;
    Scope m_scope;
    QString m_groupName;
    Formatter m_formatter;
};

} // namespace report
