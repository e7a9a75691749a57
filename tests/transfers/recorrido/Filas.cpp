/*
 * Runs one SQL statement inside the caller's transaction, binds each named parameter from the map,
 * and returns each fetched row as its column values in column order.
 */
#include "Filas.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace recorrido {

QList<QList<QVariant>> filas(fb::Database& db, fb::Transaction& tr, const QString& sql, const QVariantMap& p)
{
    fb::Statement s(db, tr, sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        s.setParameter(it.key(), it.value());
    s.execute(tr);
    QList<QList<QVariant>> resultado;
    while (s.fetch()) {
        QList<QVariant> fila;
        for (int i = 0; i < int(s.columns().size()); ++i)
            fila << s.value(i);
        resultado << fila;
    }
    return resultado;
}

} // namespace recorrido
