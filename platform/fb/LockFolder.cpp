/*
 * Keeps the embedded engine on its fixed lock folder and says why a folder cannot serve as one.
 * setAsideOwnLockFolder removes FIREBIRD_LOCK on every call and warns on stderr only when it names
 * another folder. lockFolderRefusal returns the cleaned path, the folder's group and the effective
 * user's name when the folder fails the engine's check.
 */
#include "fb/LockFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fb {

namespace {

QString userName(uid_t uid)
{
    // Falls back to the numeric id when the account has no entry, so the refusal always has a
    // name.
    if (const passwd* user = ::getpwuid(uid))
        return QString::fromLocal8Bit(user->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid)
{
    if (const group* g = ::getgrgid(gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

// `named` is the engine's lock folder under another spelling ("/tmp/firebird/", a link to it).
bool isEngineLockFolder(const QString& named)
{
    const QString engine = engineLockFolder();
    // cleanPath catches a trailing slash; canonicalFilePath resolves links and is empty for a
    // missing path, so a missing folder never matches.
    if (QDir::cleanPath(named) == engine)
        return true;
    const QString real = QFileInfo(named).canonicalFilePath();
    return !real.isEmpty() && real == QFileInfo(engine).canonicalFilePath();
}

} // namespace

QString engineLockFolder()
{
    return QStringLiteral("/tmp/firebird");
}

QString ownLockFolderSetAside(const QString& named)
{
    return QStringLiteral("No se usa FIREBIRD_LOCK=%1: las bases de datos se abren con la carpeta de bloqueos "
                          "de Firebird que comparten todos los programas del equipo, %2.")
        .arg(named, engineLockFolder());
}

void setAsideOwnLockFolder()
{
    const QString named = qEnvironmentVariable("FIREBIRD_LOCK");
    qunsetenv("FIREBIRD_LOCK");
    if (named.isEmpty() || isEngineLockFolder(named))
        return;
    std::fputs((ownLockFolderSetAside(named) + u'\n').toUtf8().constData(), stderr);
}

std::optional<LockFolderRefusal> lockFolderRefusal(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat s {};
    // A folder that cannot be stat'ed, such as a missing one, is no refusal.
    if (::stat(path.constData(), &s) != 0)
        return std::nullopt;
    // What the engine itself asks before it uses the folder.
    if (S_ISDIR(s.st_mode) && ::access(path.constData(), R_OK | W_OK | X_OK) == 0)
        return std::nullopt;
    return LockFolderRefusal{QDir::cleanPath(folder), groupName(s.st_gid), userName(::geteuid())};
}

} // namespace fb
