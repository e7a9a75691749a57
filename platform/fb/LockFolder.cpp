#include "fb/LockFolder.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fb {

namespace {

QString userName(uid_t uid)
{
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

} // namespace

QString engineLockFolder()
{
    const QString chosen = qEnvironmentVariable("FIREBIRD_LOCK");
    return chosen.isEmpty() ? QStringLiteral("/tmp/firebird") : chosen;
}

std::optional<LockFolderRefusal> lockFolderRefusal(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat s {};
    if (::stat(path.constData(), &s) != 0)
        return std::nullopt;
    // What the engine itself asks before it uses the folder.
    if (S_ISDIR(s.st_mode) && ::access(path.constData(), R_OK | W_OK | X_OK) == 0)
        return std::nullopt;
    return LockFolderRefusal{QDir::cleanPath(folder), groupName(s.st_gid), userName(::geteuid())};
}

} // namespace fb
