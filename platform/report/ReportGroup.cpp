/*
 * Builds a group whose header band takes the group's name and whose footer band takes that name
 * plus "Footer".
 */
#include "report/ReportGroup.h"

namespace report {

ReportGroup::ReportGroup(const QString& name, KeyFunction key)
    : m_name(name),
      m_key(std::move(key)),
      m_header(BandKind::GroupHeader, name),
      m_footer(BandKind::GroupFooter, name + QStringLiteral("Footer"))
{
}

} // namespace report
