/*
 * Owns the report's single bands and groups. Single bands are made on demand and kept unique by a
 * search of m_bands; group headers and footers live in their groups. Formatting falls back from
 * the user's formatters to day-first dates and two-decimal numbers, and layout() hands the whole
 * report to ReportLayout.
 */
#include "report/Report.h"

#include "report/ReportLayout.h"
#include "report/ReportRow.h"

#include "fb/Timestamp.h"

#include <QDate>
#include <QDateTime>

namespace report {

namespace {

QString bandName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title: return QStringLiteral("Title");
    case BandKind::PageHeader: return QStringLiteral("PageHeader");
    case BandKind::ColumnHeader: return QStringLiteral("ColumnHeader");
    case BandKind::GroupHeader: return QStringLiteral("GroupHeader");
    case BandKind::Detail: return QStringLiteral("Detail");
    case BandKind::GroupFooter: return QStringLiteral("GroupFooter");
    case BandKind::Summary: return QStringLiteral("Summary");
    case BandKind::PageFooter: return QStringLiteral("PageFooter");
    }
    // Only reached by a value outside the enumeration.
    return {};
}

} // namespace

Report::Report() = default;
Report::~Report() = default;

ReportBand& Report::single(BandKind kind)
{
    // Repeated calls return the same band, so calling title() twice still gives one Title band.
    if (ReportBand* existing = band(kind))
        return *existing;
    m_bands.push_back(std::make_unique<ReportBand>(kind, bandName(kind)));
    return *m_bands.back();
}

ReportBand* Report::band(BandKind kind) const
{
    for (const auto& band : m_bands)
        if (band->kind() == kind)
            return band.get();
    return nullptr;
}

ReportGroup& Report::addGroup(const QString& name, const QString& keyField)
{
    // The field name is captured by value and read from each row during layout.
    return addGroup(name, [keyField](const ReportRow& row) { return row.value(keyField); });
}

ReportGroup& Report::addGroup(const QString& name, ReportGroup::KeyFunction key)
{
    // Appended last, so it nests inside every group added before it.
    m_groups.push_back(std::make_unique<ReportGroup>(name, std::move(key)));
    return *m_groups.back();
}

ReportGroup& Report::group(const QString& name)
{
    // Exact, case-sensitive match; the first group with the name wins.
    for (const auto& group : m_groups)
        if (group->name() == name)
            return *group;
    throw ReportError("Unknown report group: " + name.toStdString());
}

QString Report::formatValue(const QVariant& value) const
{
    // A custom formatter sees every value, nulls included.
    if (m_valueFormatter)
        return m_valueFormatter(value);
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Firebird timestamps print like date-times, as dd/MM/yyyy hh:mm:ss.
    if (value.typeId() == QMetaType::QDateTime || fb::Timestamp::holds(value))
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return value.toString();
}

QString Report::formatNumber(double value) const
{
    // Default is fixed notation with two decimals: 3.14159 becomes "3.14".
    return m_numberFormatter ? m_numberFormatter(value) : QString::number(value, 'f', 2);
}

std::vector<ReportBand*> Report::allBands() const
{
    std::vector<ReportBand*> result;
    // Single bands come first in creation order, then each group's header and footer, outermost
    // group first.
    for (const auto& band : m_bands)
        result.push_back(band.get());
    for (const auto& group : m_groups) {
        result.push_back(&group->header());
        result.push_back(&group->footer());
    }
    return result;
}

ReportElement& Report::element(const QString& name) const
{
    // Bands are searched in allBands() order, so a name used in two bands resolves to the first
    // found.
    for (ReportBand* band : allBands())
        if (ReportElement* found = band->find(name))
            return *found;
    throw ReportError("Unknown report element: " + name.toStdString());
}

// Each call builds a fresh layout over the report's current state.
ReportDocument Report::layout() { return ReportLayout(*this).run(); }

} // namespace report
