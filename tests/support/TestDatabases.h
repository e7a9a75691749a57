#pragma once

#include "TempFolder.h"

#include "fb/Database.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

namespace test {

// Parameters of an embedded attachment as the tests use them.
QStringList embeddedParams();

// The Firebird server on loopback that scripts/test starts (TRAVESAN_FB_SERVER, its SYSDBA
// password in TRAVESAN_FB_SERVER_PASSWORD): the databases of an office, which every workstation
// reaches through it.
struct LoopbackServer {
    QString address;   // "127.0.0.1/<port>"
    QString password;

    // "address:path": `path` through the server.
    QString path(const QString& file) const { return address + QLatin1Char(':') + file; }
    QStringList params() const;
};
// Nothing when no server was started for the tests.
std::optional<LoopbackServer> loopbackServer();

// Path of a script of db/ ("gestion.sql"); an absolute path is taken as it is.
QString dbScript(const QString& fileName);

// Creates the database `path` (dialect 1, ISO8859_1) and runs the scripts of db/ on it in order.
// Returns it attached. Throws fb::Error.
fb::Database createFromScripts(const QString& path, const QStringList& scriptFiles);

// The group of the engine's lock folder when the folder is kept to it (the Firebird server
// package's firebird:firebird 0770), so that a test may start a program as a user in or out of
// that group; none where everyone may use the folder, where it is root's, or where it is missing.
std::optional<gid_t> lockFolderGroup();

// The environment to start one of Firebird's own tools in (gfix, isql-fb): this process's, with a
// UTF-8 locale. The tool reads the file name on its command line in its locale's character set,
// and a login without a UTF-8 locale (LANG unset) would make a folder named "Año" unreadable to it.
QProcessEnvironment firebirdToolEnvironment();

// Shuts the database `path` down (no attachment is let in) with the engine's own tool, run in
// this process's Firebird root; nothing of it may be attached. Throws std::runtime_error when
// gfix is missing or refuses.
void shutDown(const QString& path);

// Databases built from db/ scripts, once per owner: a suite fixture keeps one instance for the
// suite (SetUpTestSuite) and each test that writes takes its own copy of the built file.
// Files live in the instance's temporary folder and go away with it.
class TestDatabases {
public:
    TestDatabases() = default;
    TestDatabases(const TestDatabases&) = delete;
    TestDatabases& operator=(const TestDatabases&) = delete;

    // The built database of these scripts (built on first request, detached). Read-only use.
    QString built(const QStringList& scriptFiles);
    QString built(const QString& scriptFile) { return built(QStringList{scriptFile}); }

    // A fresh copy of the built database in `folder` (file name `name`) for a test that writes.
    QString copy(const QStringList& scriptFiles, const TempFolder& folder,
                 const QString& name = QStringLiteral("copia.fdb"));
    QString copy(const QString& scriptFile, const TempFolder& folder,
                 const QString& name = QStringLiteral("copia.fdb"))
    {
        return copy(QStringList{scriptFile}, folder, name);
    }

private:
    TempFolder m_folder;
    QMap<QString, QString> m_built;   // scripts joined by '+' -> built file
};

} // namespace test
