#include "ColumnaQueFalta.h"

#include "CausaErrorFirebird.h"

#include "db/Error.h"
#include "fb/Error.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The tables a statement reads, by their alias and by their own name (both upper case).
QHash<QString, QString> tablasPorAlias(const QString& Sql, QStringList& Tablas)
{
    static const QRegularExpression tabla(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\w+)(?:\\s+(?:AS\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList palabras{QStringLiteral("WHERE"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
                                      QStringLiteral("INNER"), QStringLiteral("OUTER"), QStringLiteral("FULL"),
                                      QStringLiteral("JOIN"), QStringLiteral("ON"), QStringLiteral("ORDER"),
                                      QStringLiteral("GROUP"), QStringLiteral("UNION"), QStringLiteral("PLAN"),
                                      QStringLiteral("ROWS"), QStringLiteral("HAVING")};
    QHash<QString, QString> alias;
    for (auto it = tabla.globalMatch(Sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString nombre = m.captured(1).toUpper();
        if (!Tablas.contains(nombre))
            Tablas << nombre;
        alias.insert(nombre, nombre);
        const QString suyo = m.captured(2).toUpper();
        if (!suyo.isEmpty() && !palabras.contains(suyo))
            alias.insert(suyo, nombre);
    }
    return alias;
}

} // namespace

std::optional<db::FieldNotFound> ColumnaQueFalta(const fb::Error& Error, const QString& Sql)
{
    const std::optional<QString> columnaEscrita = ColumnaDesconocida(Error);
    if (!columnaEscrita)
        return std::nullopt;
    const QString& escrita = *columnaEscrita;
    const qsizetype punto = escrita.lastIndexOf(QLatin1Char('.'));
    const QString columna = escrita.mid(punto + 1);
    QStringList tablas;
    const QHash<QString, QString> alias = tablasPorAlias(Sql, tablas);
    QString tabla;
    if (punto >= 0)
        tabla = alias.value(escrita.left(punto));
    else if (tablas.size() == 1)
        tabla = tablas.front();
    if (columna.isEmpty() || tabla.isEmpty())
        return std::nullopt;
    return db::FieldNotFound(columna, tabla);
}
