#pragma once

#include <QString>
#include <QStringList>

namespace fb::detail {

// SQL with its `:Name` parameters replaced by positional markers.
struct ParsedSql {
    QString sql;              // with '?' for every parameter occurrence
    QStringList positions;    // parameter name (upper case) of each marker, in order
};

// Rewrites `:Name` (letters, digits, '_' and '$'; case-insensitive) to '?'. Quoted text
// ('...' and "...", which are both strings in dialect 1) and comments are copied untouched.
ParsedSql parseParameters(const QString& sql);

} // namespace fb::detail
