#pragma once

#include <QString>

#include <optional>

namespace db {
class FieldNotFound;
}
namespace fb {
class Error;
}

// The column the engine did not know in a select of the program's (its "Column unknown", the
// column as `Sql` wrote it: "FV.TOTALPORTES"), with the table it belongs to, found by its alias
// among the tables `Sql` reads (or as its only table): a database older than the program is then
// told by column and table, as a dataset's missing field is (db::FieldNotFound). Nothing for any
// other failure, or when the table cannot be told.
std::optional<db::FieldNotFound> ColumnaQueFalta(const fb::Error& Error, const QString& Sql);
