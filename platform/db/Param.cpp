/*
 * Implements the parameter list and its binding to a statement. Param's typed getters convert the
 * stored QVariant through the convert helpers. Params owns each Param through a unique_ptr, so
 * references handed out keep their address while the vector grows. Rebuild moves existing Params
 * into the new order instead of copying them, so a name that survives keeps its value and its
 * address.
 */
#include "db/Param.h"

#include "db/Convert.h"
#include "db/Error.h"
#include "fb/Statement.h"

namespace db {

Param::Param(const QString& name, ParamDirection direction) : m_name(name), m_direction(direction)
{
}

QString Param::AsString() const
{
    return convert::toString(m_value);
}

int Param::AsInteger() const
{
    return convert::toInteger(m_value);
}

qint64 Param::AsLargeInt() const
{
    return convert::toLargeInt(m_value);
}

double Param::AsFloat() const
{
    return convert::toFloat(m_value);
}

QDateTime Param::AsDateTime() const
{
    return convert::toDateTime(m_value);
}

QDate Param::AsDate() const
{
    return convert::toDate(m_value);
}

bool Param::AsBoolean() const
{
    return convert::toBoolean(m_value);
}

// A linear scan; with duplicate names the first match wins.
Param* Params::FindParam(const QString& name) const
{
    for (const auto& p : m_items) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

Param& Params::ParamByName(const QString& name) const
{
    Param* p = FindParam(name);
    if (!p)
        throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
    return *p;
}

// There is no duplicate check: adding a name twice appends a second entry that FindParam never
// reaches.
Param& Params::Add(const QString& name, ParamDirection direction)
{
    m_items.push_back(std::make_unique<Param>(name, direction));
    return *m_items.back();
}

QStringList Params::Names() const
{
    QStringList names;
    for (const auto& p : m_items)
        names.append(p->Name());
    return names;
}

void Params::Rebuild(const QStringList& names, ParamDirection direction)
{
    std::vector<std::unique_ptr<Param>> items;
    for (const QString& name : names) {
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& p) {
            // Entries already moved into `items` are null, hence the check; a name repeated in
            // `names` therefore gets a fresh Param with no value.
            return p && p->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != m_items.end()) {
            items.push_back(std::move(*it));
            // Kept parameters also take the new direction.
            items.back()->SetDirection(direction);
        } else {
            items.push_back(std::make_unique<Param>(name, direction));
        }
    }
    // Parameters whose names are not in `names` are destroyed here, and references to them become
    // invalid.
    m_items = std::move(items);
}

void bindParameters(const Params& params, fb::Statement& statement)
{
    const QStringList names = statement.parameterNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int index = static_cast<int>(i);
        // The names usually match exactly (an insert's columns): that is tried first, since a
        // case-insensitive comparison of every parameter of every row was a visible share of
        // a run of many thousand small inserts.
        const auto sameName = [&](const QString& name) {
            return name == names[i] || name.compare(names[i], Qt::CaseInsensitive) == 0;
        };
        // If the parameter at the same position has the matching name it is used directly;
        // otherwise a search follows. For example, statement names ID and NAME against params ID
        // and NAME are both found by position.
        const Param* p = index < params.Count() && sameName(params[index].Name())
                             ? &params[index]
                             : params.FindParam(names[i]);
        // A name with no matching parameter binds an invalid QVariant, that is, NULL.
        statement.setParameter(index, p ? p->Value() : QVariant());
    }
}

} // namespace db
