/*
 * Keeps aliases in a map keyed by upper-cased names, so each call upper-cases its argument and
 * "Data" and "DATA" name the same alias; each failed lookup throws db::Error.
 */
#include "db/Session.h"

#include "db/Error.h"

namespace db {

bool Session::IsAlias(const QString& name) const
{
    return m_aliases.contains(name.toUpper());
}

void Session::AddStandardAlias(const QString& name, const QString& folder, const QString& driver)
{
    // The driver is compared upper-cased, so "dbase" is accepted too.
    const QString d = driver.toUpper();
    if (d != QLatin1String("DBASE") && d != QLatin1String("STANDARD"))
        throw Error(QStringLiteral("Driver not available: %1").arg(driver));
    if (IsAlias(name))
        throw Error(QStringLiteral("Alias %1 already exists").arg(name));
    // The folder is stored as given, without checking it.
    m_aliases.insert(name.toUpper(), folder);
}

void Session::DeleteAlias(const QString& name)
{
    if (m_aliases.remove(name.toUpper()) == 0)
        throw Error(QStringLiteral("Alias %1 not found").arg(name));
}

QString Session::AliasPath(const QString& name) const
{
    const auto it = m_aliases.constFind(name.toUpper());
    if (it == m_aliases.cend())
        throw Error(QStringLiteral("Alias %1 not found").arg(name));
    return it.value();
}

} // namespace db
