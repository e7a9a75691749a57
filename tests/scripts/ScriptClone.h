#pragma once

// A clone of the repository in a temporary folder, for running its scripts and the README's
// command lines as a user does: copies of the scripts, stand-ins for the programs they call, and
// the ordinary user of the machine to run them as.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace test {

// The user the scripts are run as when the tests run as root (nobody).
inline constexpr unsigned kOrdinaryUser = 65534;

// The repository's file `relative` ("README.md", "scripts/demo").
QString repositoryFile(const QString& relative);

// Writes `text` to `path` as a program anybody may run.
void executable(const QString& path, const QByteArray& text);

// Copies the repository's scripts `names` into `clone`/scripts. False when one cannot be.
bool copyScripts(const QString& clone, const QStringList& names);

// The environment a login without a locale gives (LANG and the like unset), without what a
// test or an earlier script may have set (TRAVESAN_SG, FIREBIRD, FIREBIRD_LOCK).
QProcessEnvironment withoutLocale();

// The name of the user with `uid` ("nobody"); the number when it has none.
QString userName(unsigned uid);

// Gives `paths` (not what lies inside them) to `uid`. False when the system refuses.
bool giveTo(unsigned uid, const QStringList& paths);

// The command line that runs `program` as the ordinary user with setpriv, in the group
// `groupName` only when given (its own otherwise), from root: {setpriv, arguments...}.
QStringList asOrdinaryUser(const QString& program, const QStringList& arguments, const QString& groupName = {});

} // namespace test
