#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Database;
class Transaction;
}

namespace bench {

// The columns of `tabla` a copy carries over: all but the computed ones and those in `sin`.
QStringList ColumnasCopiadas(fb::Database& db, fb::Transaction& tr, const QString& tabla,
                             const QStringList& sin);

// "A.C1, A.C2, ..." for alias A.
QString Prefijadas(const QStringList& columnas, const QString& alias);

// The first column of the one row of `sql`, read in a transaction of its own on the database
// at `ruta`.
int Entero(const QString& ruta, const QString& sql);
int Entero(fb::Database& db, const QString& sql);

} // namespace bench
