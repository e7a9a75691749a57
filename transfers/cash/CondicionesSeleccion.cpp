/*
 * Builds the optional conditions of a selection query in two steps. Each method appends its SQL
 * text to the caller's line list and stores a function that sets that condition's parameters;
 * Aplicar runs those functions, in the order the conditions were added, once the query text is in
 * place.
 */
#include "CondicionesSeleccion.h"

#include "CodigoComparable.h"

#include "db/IBQuery.h"

#include <QDateTime>

void CondicionesSeleccion::Agregar(const QString& Texto, std::function<void(db::IBQuery&)> Parametros)
{
    // Text and setter are stored together, so each added condition has one setter for Aplicar.
    m_sql << Texto;
    m_parametros.push_back(std::move(Parametros));
}

void CondicionesSeleccion::Rango(const std::optional<std::pair<QString, QString>>& Rango,
                                 const QString& Columna, const QString& Nombre)
{
    if (!Rango)
        return;
    // Parameter names derive from Nombre, e.g. "Cliente" gives :ClienteDesde and :ClienteHasta, so
    // two ranges in one query need different names.
    const QString desde = Nombre + QStringLiteral("Desde");
    const QString hasta = Nombre + QStringLiteral("Hasta");
    Agregar(QStringLiteral("  AND ") + CondicionRangoCodigos(Columna, desde, hasta),
            [desde, hasta, r = *Rango](db::IBQuery& Q) {
                Q.ParamByName(desde).SetAsString(ValorCodigoComparable(r.first));
                Q.ParamByName(hasta).SetAsString(ValorCodigoComparable(r.second));
            });
}

void CondicionesSeleccion::Intervalo(const IntervaloDocumentos& Intervalo,
                                     const QString& ColumnaSerie, const QString& ColumnaNumero)
{
    const QString condicion = CondicionIntervalo(Intervalo, ColumnaSerie, ColumnaNumero);
    // An empty condition means the interval sets no bound; nothing is added.
    if (condicion.isEmpty())
        return;
    Agregar(QStringLiteral("  AND ") + condicion,
            [Intervalo](db::IBQuery& Q) { AsignarIntervalo(Q, Intervalo); });
}

void CondicionesSeleccion::Fechas(const std::optional<std::pair<QDate, QDate>>& Fechas,
                                  const QString& Columna)
{
    if (!Fechas)
        return;
    // The upper bound is midnight of the day after the last date and is exclusive, so for 1 to 31
    // March a timestamp at 31 March 18:00 is still selected.
    Agregar(QStringLiteral("  AND %1 >= :FechaDesde AND %1 < :FechaHasta").arg(Columna),
            [f = *Fechas](db::IBQuery& Q) {
                Q.ParamByName(QStringLiteral("FechaDesde")).SetAsDateTime(QDateTime(f.first, QTime(0, 0)));
                Q.ParamByName(QStringLiteral("FechaHasta"))
                    .SetAsDateTime(QDateTime(f.second.addDays(1), QTime(0, 0)));
            });
}

void CondicionesSeleccion::Aplicar(db::IBQuery& Q) const
{
    // Sets every condition's parameters in the order the conditions were added.
    for (const auto& parametros : m_parametros)
        parametros(Q);
}
