#include "ScriptClone.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace test {

QString repositoryFile(const QString& relative)
{
    return QStringLiteral(TRAVESAN_SOURCE_DIR "/") + relative;
}

void executable(const QString& path, const QByteArray& text)
{
    writeFile(path, text);
    // Execute bits go to group and others too, so a script run as the ordinary user through
    // setpriv can still start it.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

bool copyScripts(const QString& clone, const QStringList& names)
{
    const QString folder = clone + QStringLiteral("/scripts");
    if (!QDir().mkpath(folder))
        return false;
    // Stops at the first copy that fails; QFile::copy also fails when the destination already
    // exists.
    for (const QString& name : names)
        if (!QFile::copy(repositoryFile(QStringLiteral("scripts/") + name), folder + QLatin1Char('/') + name))
            return false;
    return true;
}

QProcessEnvironment withoutLocale()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "TRAVESAN_SG", "FIREBIRD", "FIREBIRD_LOCK"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

QString userName(unsigned uid)
{
    const passwd* user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

bool giveTo(unsigned uid, const QStringList& paths)
{
    for (const QString& path : paths)
        if (::lchown(QFile::encodeName(path).constData(), uid, uid) != 0)
            return false;
    return true;
}

QStringList asOrdinaryUser(const QString& program, const QStringList& arguments, const QString& groupName)
{
    QStringList command{QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                        QStringLiteral("--reuid=%1").arg(kOrdinaryUser), QStringLiteral("--regid=%1").arg(kOrdinaryUser)};
    const group* g = groupName.isEmpty() ? nullptr : ::getgrnam(QFile::encodeName(groupName).constData());
    // Without a group name, or with one the system does not know, every supplementary group root
    // holds is cleared.
    command << (g ? QStringLiteral("--groups=%1").arg(g->gr_gid) : QStringLiteral("--clear-groups"));
    return command << program << arguments;
}

} // namespace test
