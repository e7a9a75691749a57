#pragma once

#include "report/ReportDocument.h"
#include "report/ReportRow.h"

#include <QVariant>

#include <functional>
#include <unordered_map>
#include <vector>

namespace report {

class Report;
class ReportBand;
class ReportTotal;

// One pass of a report over its rows: runs the hooks, accumulates the totals and places the
// bands on pages. A band that does not fit in what is left of a page (above the space kept for
// the page footer) moves to a new page, unless it is the first band under the page header;
// a band taller than a whole page is then placed anyway and runs past the bottom.
class ReportLayout {
public:
    explicit ReportLayout(Report& report);
    ReportDocument run();

private:
    void collectTotals();
    void startPage(const ReportRow& row);
    void finishPage(const ReportRow& row, bool last);
    // Returns false when the band is disabled or its hook left it out. onPrint runs once the
    // band is known to print on its final page, before its elements are laid out.
    bool place(ReportBand& band, const ReportRow& row, int groupLevel,
               const std::function<void()>& onPrint = {});
    PrintedBand build(const ReportBand& band, const ReportRow& row, int groupLevel,
                      double top) const;
    bool isPageBand(const ReportBand& band) const;
    double bodyBottom() const;
    void openGroups(std::size_t from, const ReportRow& row);
    void closeGroups(std::size_t from, const ReportRow& row);
    void accumulate(const ReportRow& row);
    void resetTotals(int scope, const QString& groupName);
    void resolvePageNumbers();

    Report& m_report;
    ReportDocument m_document;
    double m_y = 0;
    bool m_pageHasBody = false;
    std::vector<std::size_t> m_activeGroups;    // indexes of the enabled groups, outer first
    std::vector<const ReportTotal*> m_totalElements;
    std::unordered_map<const ReportTotal*, double> m_totals;
};

} // namespace report
