#pragma once

#include <QString>

#include <vector>

namespace fb::detail {

// One step of an isql-style script.
struct ScriptStep {
    enum class Kind { Sql, Commit, Rollback };
    Kind kind = Kind::Sql;
    QString sql;      // the statement without its terminator and without comments
    int line = 1;     // line of the script where it starts
};

// Splits a script the way isql reads it: statements end at the current terminator outside
// quoted text and comments; "SET TERM" changes the terminator; COMMIT and ROLLBACK become steps;
// isql's own settings (SET SQL DIALECT, SET NAMES, SET AUTODDL, ...) are dropped because the
// connection already fixes them. Comments are removed; line breaks are kept.
std::vector<ScriptStep> splitScript(const QString& script);

} // namespace fb::detail
