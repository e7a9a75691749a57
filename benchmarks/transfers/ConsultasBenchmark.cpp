/*
 * Small Firebird query helpers for the benchmarks: a table's stored columns read from the system
 * catalogue, column names joined into an aliased select list, and one integer read from a query in
 * a short transaction of its own.
 */
#include "ConsultasBenchmark.h"

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace bench {

QStringList ColumnasCopiadas(fb::Database& db, fb::Transaction& tr, const QString& tabla,
                             const QStringList& sin)
{
    // Computed columns are skipped because an insert cannot write them. Names are trimmed because
    // catalogue names are padded CHAR values, and the order follows the table's column positions.
    fb::Statement q(db, tr,
                    "select trim(RF.RDB$FIELD_NAME) from RDB$RELATION_FIELDS RF\n"
                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
                    "where RF.RDB$RELATION_NAME = :Tabla and F.RDB$COMPUTED_BLR is null\n"
                    "order by RF.RDB$FIELD_POSITION");
    q.setParameter(QStringLiteral("Tabla"), tabla);
    QStringList columnas;
    for (q.execute(tr); q.fetch();)
        if (!sin.contains(q.value(0).toString()))
            columnas << q.value(0).toString();
    return columnas;
}

QString Prefijadas(const QStringList& columnas, const QString& alias)
{
    QStringList r;
    for (const QString& c : columnas)
        r << alias + QLatin1Char('.') + c;
    return r.join(QStringLiteral(", "));
}

int Entero(const QString& ruta, const QString& sql)
{
    fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
    return Entero(db, sql);
}

int Entero(fb::Database& db, const QString& sql)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement q(db, tr, sql);
    q.execute(tr);
    q.fetch();
    const int valor = q.value(0).toInt();
    q.closeCursor();
    tr.commit();
    return valor;
}

} // namespace bench
