#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace report {

class ReportRow;
class ReportTotal;

// What an element can see while its band is laid out.
struct ElementContext {
    const ReportRow& row;                                   // the band's row (may be empty)
    std::function<QString(const QVariant&)> formatValue;    // the report's value formatter
    std::function<QString(double)> formatNumber;            // the report's number formatter
    std::function<double(const ReportTotal&)> totalOf;      // a total's value at this point
};

} // namespace report
