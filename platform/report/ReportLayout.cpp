/*
 * Turns a report definition and its rows into a ReportDocument in one pass. run drives it: it runs
 * the report hook, registers the total elements, walks the rows, closes and opens groups by
 * comparing their keys, and prints the detail band for each row. place decides page breaks and
 * calls build, which lays out the elements and measures the band. Totals live in m_totals, keyed
 * by element and zeroed by scope at page and group starts; page numbers are filled in last.
 */
#include "report/ReportLayout.h"

#include "report/ElementContext.h"
#include "report/Report.h"
#include "report/ReportData.h"
#include "report/ReportTotal.h"

#include <algorithm>

namespace report {

ReportLayout::ReportLayout(Report& report) : m_report(report) {}

ReportDocument ReportLayout::run()
{
    // The hook runs before the active groups are read, so groups it enables or disables take
    // effect for this run.
    if (m_report.beforePrint())
        m_report.beforePrint()();
    collectTotals();
    // m_activeGroups holds indexes into groups(), outer first, so a key's position in keys is its
    // group level.
    for (std::size_t i = 0; i < m_report.groups().size(); ++i)
        if (m_report.groups()[i]->isEnabled())
            m_activeGroups.push_back(i);

    ReportData* data = m_report.data();
    if (data)
        data->first();
    // With no data source or no rows, page and summary bands print only when printIfEmpty is set;
    // otherwise the document has no pages.
    const bool empty = !data || data->eof();
    if (empty && !m_report.printIfEmpty())
        return {};

    ReportRow row = empty ? ReportRow() : ReportRow::fromCurrent(*data);
    startPage(row);

    ReportRow previous;
    std::vector<QVariant> previousKeys;
    bool firstRow = true;
    while (data && !data->eof()) {
        row = ReportRow::fromCurrent(*data);
        std::vector<QVariant> keys;
        for (std::size_t index : m_activeGroups)
            keys.push_back(m_report.groups()[index]->key(row));
        // changed becomes the first level whose key differs. Example: previous keys (A, 1) and
        // current (A, 2) give 1, so the inner footer closes with the previous row and the inner
        // header reopens while the outer group carries on; on the first row it stays 0 and every
        // header opens.
        std::size_t changed = 0;
        if (!firstRow) {
            while (changed < keys.size() && keys[changed] == previousKeys[changed])
                ++changed;
            closeGroups(changed, previous);
        }
        openGroups(changed, row);
        // accumulate runs inside place after any page break, so new page totals include this row
        // and the detail band already counts it.
        if (ReportBand* detail = m_report.band(BandKind::Detail))
            place(*detail, row, -1, [this, &row] { accumulate(row); });
        previous = row;
        previousKeys = std::move(keys);
        firstRow = false;
        data->next();
    }
    // With no rows no group opened, so no footer closes.
    if (!firstRow)
        closeGroups(0, previous);
    if (ReportBand* summary = m_report.band(BandKind::Summary))
        place(*summary, previous, -1);
    finishPage(previous, true);
    // Page numbers need the final page count, so they are filled in only after every band is
    // placed.
    resolvePageNumbers();
    return std::move(m_document);
}

// Every total element gets an entry starting at 0; accumulate and the context lookup rely on it,
// and group totals have their group checked before anything prints.
void ReportLayout::collectTotals()
{
    for (ReportBand* band : m_report.allBands())
        for (const auto& element : band->elements())
            if (const auto* total = dynamic_cast<const ReportTotal*>(element.get())) {
                if (total->scope() == ReportTotal::Scope::Group)
                    m_report.group(total->groupName());   // throws for an unknown group
                m_totalElements.push_back(total);
                m_totals[total] = 0;
            }
}

void ReportLayout::openGroups(std::size_t from, const ReportRow& row)
{
    // Headers open from the changed level inward; each group's totals are zeroed before its
    // header, and the level passed on is the index in groups().
    for (std::size_t level = from; level < m_activeGroups.size(); ++level) {
        const std::size_t index = m_activeGroups[level];
        ReportGroup& group = *m_report.groups()[index];
        resetTotals(static_cast<int>(ReportTotal::Scope::Group), group.name());
        place(group.header(), row, static_cast<int>(index));
    }
}

void ReportLayout::closeGroups(std::size_t from, const ReportRow& row)
{
    // Footers close innermost first, down to from. Example: three active groups and from 1 print
    // footers for levels 3 and 2, leaving the outermost open.
    for (std::size_t level = m_activeGroups.size(); level > from; --level) {
        const std::size_t index = m_activeGroups[level - 1];
        place(m_report.groups()[index]->footer(), row, static_cast<int>(index));
    }
}

void ReportLayout::accumulate(const ReportRow& row)
{
    // Every total takes every detail row; scoping comes only from resetTotals zeroing them.
    for (const ReportTotal* total : m_totalElements)
        m_totals[total] += total->contribution(row);
}

void ReportLayout::resetTotals(int scope, const QString& groupName)
{
    // Group totals must also name the given group, so opening one group leaves other groups'
    // totals alone.
    for (const ReportTotal* total : m_totalElements)
        if (static_cast<int>(total->scope()) == scope
            && (total->scope() != ReportTotal::Scope::Group || total->groupName() == groupName))
            m_totals[total] = 0;
}

bool ReportLayout::isPageBand(const ReportBand& band) const
{
    return band.kind() == BandKind::PageHeader || band.kind() == BandKind::PageFooter;
}

double ReportLayout::bodyBottom() const
{
    // Example: 297 mm paper, 10 mm bottom margin and an enabled 15 mm page footer leave a body
    // ending at 272 mm.
    const PageSetup& setup = m_report.pageSetup();
    double bottom = setup.paperSize().height() - setup.margins.bottom();
    if (const ReportBand* footer = m_report.band(BandKind::PageFooter);
        footer && footer->isEnabled())
        bottom -= footer->height();
    return bottom;
}

void ReportLayout::startPage(const ReportRow& row)
{
    const PageSetup& setup = m_report.pageSetup();
    ReportPage page;
    page.number = m_document.pageCount() + 1;
    page.paperSize = setup.paperSize();
    m_document.pages.push_back(std::move(page));
    m_y = setup.margins.top();
    // Cleared before the leading bands so the title, which is not a page band, cannot cause a
    // break itself.
    m_pageHasBody = false;
    resetTotals(static_cast<int>(ReportTotal::Scope::Page), {});

    const int number = m_document.pageCount();
    // The page header prints on page 1 only when firstPageHeader is set; the title only on page 1;
    // column headers on every page.
    if (ReportBand* header = m_report.band(BandKind::PageHeader);
        header && (number > 1 || m_report.firstPageHeader()))
        place(*header, row, -1);
    if (ReportBand* title = m_report.band(BandKind::Title); title && number == 1)
        place(*title, row, -1);
    if (ReportBand* columns = m_report.band(BandKind::ColumnHeader))
        place(*columns, row, -1);
    m_pageHasBody = false;   // what heads the page does not count: the next band stays here
}

void ReportLayout::finishPage(const ReportRow& row, bool last)
{
    // Breaks inside the run pass last as false, so only the final page can lose its footer.
    if (last && !m_report.lastPageFooter())
        return;
    if (ReportBand* footer = m_report.band(BandKind::PageFooter))
        place(*footer, row, -1);
}

bool ReportLayout::place(ReportBand& band, const ReportRow& row, int groupLevel,
                         const std::function<void()>& onPrint)
{
    if (!band.isEnabled())
        return false;
    BandPrint print{band, row, m_document.pageCount()};
    if (band.beforePrint())
        band.beforePrint()(print);
    // A band its hook leaves out uses no space and runs neither onPrint nor afterPrint.
    if (!print.print)
        return false;

    const PageSetup& setup = m_report.pageSetup();
    // The page footer ignores m_y: it is built at 0 to learn its height, which wrapped text can
    // grow, then rebuilt so it ends on the bottom margin. Example: 297 mm paper, 10 mm margin and
    // 12 mm height give a top of 275 mm.
    if (band.kind() == BandKind::PageFooter) {
        if (onPrint)
            onPrint();
        const double height = build(band, row, groupLevel, 0).height;
        const double top = setup.paperSize().height() - setup.margins.bottom() - height;
        m_document.pages.back().bands.push_back(build(band, row, groupLevel, top));
    } else {
        // The break is skipped while the page has no body yet, which stops a band taller than the
        // page from breaking forever; 1e-9 lets a band ending exactly on the limit stay despite
        // rounding.
        if (!isPageBand(band) && m_pageHasBody
            && m_y + build(band, row, groupLevel, 0).height > bodyBottom() + 1e-9) {
            finishPage(row, false);
            startPage(row);
        }
        if (onPrint)
            onPrint();
        PrintedBand printed = build(band, row, groupLevel, m_y);
        m_y += printed.height;
        m_document.pages.back().bands.push_back(std::move(printed));
        // Only body bands mark the page used, so a page holding just its header still takes the
        // next band.
        if (!isPageBand(band))
            m_pageHasBody = true;
    }
    if (band.afterPrint())
        band.afterPrint()(print);
    return true;
}

// Lays elements with the band's corner at the left margin and top and changes no state, so place
// may call it at 0 just to measure.
PrintedBand ReportLayout::build(const ReportBand& band, const ReportRow& row, int groupLevel,
                                double top) const
{
    PrintedBand printed;
    printed.kind = band.kind();
    printed.name = band.name();
    printed.groupLevel = groupLevel;
    printed.page = m_document.pageCount();
    printed.top = top;

    const PageSetup& setup = m_report.pageSetup();
    // at throws for a total that collectTotals did not register.
    const ElementContext context{
        row,
        [this](const QVariant& value) { return m_report.formatValue(value); },
        [this](double value) { return m_report.formatNumber(value); },
        [this](const ReportTotal& total) { return m_totals.at(&total); }};
    const QPointF origin(setup.margins.left(), top);
    for (const auto& element : band.elements())
        element->lay(context, origin, printed.items);

    // Example: a 10 mm band at top 50 whose wrapped text ends at 68 mm is 18 mm high; unwrapped
    // items never grow it.
    double height = band.height();
    for (const PrintedItem& item : printed.items)
        if (item.wrapped)
            height = std::max(height, item.rect.bottom() - top);
    printed.height = height;

    const double left = setup.margins.left();
    const double right = left + setup.contentWidth();
    const double bottom = top + height;
    // Rules are added after the height is known so they enclose the grown band across the full
    // content width.
    auto rule = [&](double x1, double y1, double x2, double y2) {
        PrintedItem line;
        line.kind = PrintedItem::Kind::Line;
        line.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        line.penColor = band.frameColor();
        line.penWidth = band.frameWidth();
        printed.items.push_back(std::move(line));
    };
    if (band.frame() & ReportBand::FrameTop)
        rule(left, top, right, top);
    if (band.frame() & ReportBand::FrameBottom)
        rule(left, bottom, right, bottom);
    if (band.frame() & ReportBand::FrameLeft)
        rule(left, top, left, bottom);
    if (band.frame() & ReportBand::FrameRight)
        rule(right, top, right, bottom);
    return printed;
}

void ReportLayout::resolvePageNumbers()
{
    const QString count = QString::number(m_document.pageCount());
    for (ReportPage& page : m_document.pages) {
        const QString number = QString::number(page.number);
        for (PrintedBand& band : page.bands)
            for (PrintedItem& item : band.items)
                if (item.pagePattern) {
                    // Example: "Page %1 of %2" on page 3 of 7 becomes "Page 3 of 7", replacing the
                    // item's lines with that one line.
                    QString text = *item.pagePattern;
                    text.replace(QStringLiteral("%1"), number).replace(QStringLiteral("%2"), count);
                    item.lines = QStringList{text};
                }
    }
}

} // namespace report
