/*
 * Builds and locates Firebird test databases. createFromScripts creates an embedded database and
 * runs each schema script in order, and TestDatabases caches one built file per script list,
 * handing out copies so that each test changes only its own. The embedded and loopback-server
 * connection parameters share the user and character set and differ only in the password. Other
 * helpers take the server from the environment, read the lock folder's group, and shut a database
 * down with gfix.
 */
#include "TestDatabases.h"

#include "fb/LockFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

#include <stdexcept>

#include <sys/stat.h>

namespace test {

namespace {

// Scripts may be saved as UTF-8 or as ISO8859-1 like the databases they describe.
QString scriptText(const QByteArray& bytes)
{
    // Bytes with any invalid UTF-8 sequence are read as Latin-1 instead, which maps every byte, so
    // a Latin-1 script with accented letters still loads.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

QStringList embeddedParams()
{
    return {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
            QStringLiteral("lc_ctype=ISO8859_1")};
}

QStringList LoopbackServer::params() const
{
    return {QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=") + password,
            QStringLiteral("lc_ctype=ISO8859_1")};
}

std::optional<LoopbackServer> loopbackServer()
{
    LoopbackServer server{qEnvironmentVariable("TRAVESAN_FB_SERVER"), qEnvironmentVariable("TRAVESAN_FB_SERVER_PASSWORD")};
    // Both variables must be set; either one empty means no server is given.
    if (server.address.isEmpty() || server.password.isEmpty())
        return std::nullopt;
    return server;
}

QString dbScript(const QString& fileName)
{
    // Absolute paths are used as given; relative names are taken from the db folder.
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    return QStringLiteral(TRAVESAN_DB_DIR) + QLatin1Char('/') + fileName;
}

fb::Database createFromScripts(const QString& path, const QStringList& scriptFiles)
{
    // Without forced writes every DDL commit of a script skips the disk sync: a schema builds
    // several times faster, and test databases need no durability.
    fb::Database db = fb::Database::create(path, embeddedParams() << QStringLiteral("force_write=0"));
    // Scripts run in list order, so a later one can use what an earlier one created; an unreadable
    // file throws before any later script runs.
    for (const QString& name : scriptFiles) {
        QFile file(dbScript(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        db.executeScript(scriptText(file.readAll()));
    }
    return db;
}

std::optional<gid_t> lockFolderGroup()
{
    struct stat folder {};
    // A group is returned only when the lock folder exists, grants nothing to others, and belongs
    // to a group other than root.
    if (::stat(QFile::encodeName(fb::engineLockFolder()).constData(), &folder) != 0
        || (folder.st_mode & S_IRWXO) != 0 || folder.st_gid == 0)
        return std::nullopt;
    return folder.st_gid;
}

QProcessEnvironment firebirdToolEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed C.UTF-8 locale makes the tool's messages the same whatever the user's locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

void shutDown(const QString& path)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        throw std::runtime_error("gfix is not installed");
    // The child inherits FIREBIRD: it meets the database in the engine's shared-access mode.
    QProcess p;
    p.setProcessEnvironment(firebirdToolEnvironment());
    p.start(gfix, {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"),
                   QStringLiteral("0"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    // The wait lasts a minute; a timeout, a crash or a non-zero exit all throw with the tool's
    // standard error.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("gfix could not shut " + path.toStdString() + " down: "
                                 + p.readAllStandardError().toStdString());
}

QString TestDatabases::built(const QStringList& scriptFiles)
{
    // The joined names are the cache key, so the same scripts in another order build a separate
    // database.
    const QString key = scriptFiles.join(QLatin1Char('+'));
    auto it = m_built.constFind(key);
    if (it != m_built.constEnd())
        return it.value();
    // Files are numbered by how many are already built, e.g. the third new list gets built3.fdb.
    const QString path = m_folder.file(QStringLiteral("built%1.fdb").arg(m_built.size() + 1));
    createFromScripts(path, scriptFiles).detach();
    m_built.insert(key, path);
    return path;
}

QString TestDatabases::copy(const QStringList& scriptFiles, const TempFolder& folder,
                            const QString& name)
{
    const QString source = built(scriptFiles);
    const QString target = folder.file(name);
    // An earlier file of that name is removed first, because QFile::copy does not overwrite.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy the test database to " + target.toStdString());
    // The copy must be writable even when the source came out read-only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

} // namespace test
