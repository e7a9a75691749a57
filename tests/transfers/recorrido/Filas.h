#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace fb {
class Database;
class Transaction;
}

namespace recorrido {

// Every row of a select run in `tr`, with its :Name parameters from `p`.
QList<QList<QVariant>> filas(fb::Database& db, fb::Transaction& tr, const QString& sql, const QVariantMap& p = {});

} // namespace recorrido
