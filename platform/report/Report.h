#pragma once

#include "report/BandKind.h"
#include "report/PageSetup.h"
#include "report/ReportBand.h"
#include "report/ReportDocument.h"
#include "report/ReportError.h"
#include "report/ReportGroup.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class ReportData;

// A banded report: bands with elements, groups over a key, a row source, page setup. layout()
// reads the rows once and produces the printed pages; hooks and totals run there and only
// there, so the pages can be painted, previewed and printed any number of times.
class Report {
public:
    using ValueFormatter = std::function<QString(const QVariant&)>;
    using NumberFormatter = std::function<QString(double)>;

    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup& pageSetup() { return m_pageSetup; }
    const PageSetup& pageSetup() const { return m_pageSetup; }

    // The rows; not owned, must outlive layout(). Without data the report has no rows.
    void setData(ReportData* data) { m_data = data; }
    ReportData* data() const { return m_data; }

    // The single bands, created on first use (a band never asked for does not print).
    ReportBand& title() { return single(BandKind::Title); }
    ReportBand& pageHeader() { return single(BandKind::PageHeader); }
    ReportBand& columnHeader() { return single(BandKind::ColumnHeader); }
    ReportBand& detail() { return single(BandKind::Detail); }
    ReportBand& summary() { return single(BandKind::Summary); }
    ReportBand& pageFooter() { return single(BandKind::PageFooter); }
    // nullptr when the band was never created.
    ReportBand* band(BandKind kind) const;

    // Groups nest in the order they are added: the first is the outermost.
    ReportGroup& addGroup(const QString& name, const QString& keyField);
    ReportGroup& addGroup(const QString& name, ReportGroup::KeyFunction key);
    ReportGroup& group(const QString& name);
    const std::vector<std::unique_ptr<ReportGroup>>& groups() const { return m_groups; }

    // Print the bands that do not depend on rows even when there are none (default true).
    void setPrintIfEmpty(bool print) { m_printIfEmpty = print; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    // The page header on the first page (default true).
    void setFirstPageHeader(bool print) { m_firstPageHeader = print; }
    bool firstPageHeader() const { return m_firstPageHeader; }
    // The page footer on the last page (default true).
    void setLastPageFooter(bool print) { m_lastPageFooter = print; }
    bool lastPageFooter() const { return m_lastPageFooter; }

    // Runs at the start of every layout, before any band.
    void setBeforePrint(std::function<void()> hook) { m_beforePrint = std::move(hook); }
    const std::function<void()>& beforePrint() const { return m_beforePrint; }

    // How data texts and totals become text when the element has no formatter of its own.
    void setValueFormatter(ValueFormatter formatter) { m_valueFormatter = std::move(formatter); }
    void setNumberFormatter(NumberFormatter formatter) { m_numberFormatter = std::move(formatter); }
    QString formatValue(const QVariant& value) const;
    QString formatNumber(double value) const;

    // An element of any band by name; ReportError when there is none or it is another type.
    ReportElement& element(const QString& name) const;
    template <class T>
    T& element(const QString& name) const
    {
        auto* typed = dynamic_cast<T*>(&element(name));
        if (!typed)
            throw ReportError("Report element of another type: " + name.toStdString());
        return *typed;
    }

    // Every band that exists, single bands and group bands.
    std::vector<ReportBand*> allBands() const;

    // Reads the rows from the first and lays out the pages. Throws ReportError on misuse
    // (a total of an unknown group, an unknown field) and whatever the row source throws.
    ReportDocument layout();

private:
    ReportBand& single(BandKind kind);

    PageSetup m_pageSetup;
    ReportData* m_data = nullptr;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    bool m_printIfEmpty = true;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    std::function<void()> m_beforePrint;
    ValueFormatter m_valueFormatter;
    NumberFormatter m_numberFormatter;
};

} // namespace report
