// The embedded engine in shared-access mode. A database the engine opens embedded in its default
// mode (SuperServer) is locked for the whole process: a second program of this machine (another
// Travesan on the demo, isql-fb inspecting it) is refused with "Database already opened with
// engine instance, incompatible with current". ServerMode is a setting of the whole engine
// (firebird.conf; an attachment's own configuration cannot change it), so the process gets a
// Firebird root of its own: the system's root (or the one FIREBIRD names in the login), entry by
// entry, with a firebird.conf that includes that root's and sets ServerMode = SuperClassic (and a
// short DeadlockTimeout, see configurationIncluding()). Every process that uses that root shares
// the databases it opens (isql-fb: FIREBIRD=<root> isql-fb ...). The processes see each other
// through the engine's lock folder, which the root cannot choose: one folder for every user and
// the Firebird server, whatever FIREBIRD_LOCK a login sets (LockFolder.h).
//
// What the engine checks where it finds it is a real copy: the character sets module (intl/) is
// looked up under the root and refused when it resolves elsewhere. The rest is linked.
//
// Several processes prepare the root at once (tests run in parallel, two programs start
// together): each builds a complete root in a fresh folder of its own and renames it into
// place, which is atomic; whoever loses the race removes its own and uses the winner's. The
// root's name carries a fingerprint of what it is made from (the root it copies, the files it
// copies, this file's layout), so a root of another Firebird installation or of another
// version of this code is never reused and never replaced under a process that uses it.
//
// It lives in a folder of the user's that no other user can write, so nobody else can make a
// root under its name first (in the shared temporary folder another local user could, and the
// program, rightly refusing a root it does not own, lost shared access): the user's cache folder
// ($XDG_CACHE_HOME or ~/.cache), or, when nothing may run from there, the user's runtime folder
// ($XDG_RUNTIME_DIR). Every program of the user finds it there the same way:
// ~/.cache/travesan-firebird-<uid>-<fingerprint>.
#include "fb/SharedAccess.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fb {

namespace {

// Bumped whenever the layout of the root changes.
constexpr char kLayout[] = "travesan-firebird-root 2";

} // namespace

// Where its messages, plugins and character sets are, with its configuration.
bool isFirebirdRoot(const QString& folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/firebird.msg"))
           && QFileInfo::exists(folder + QStringLiteral("/firebird.conf"));
}

QString systemFirebirdRoot()
{
    QStringList candidates{QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                           QStringLiteral("/usr/lib/firebird/3.0"), QStringLiteral("/opt/firebird")};
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QFileInfo& arch : lib.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << arch.absoluteFilePath() + QStringLiteral("/firebird/3.0");
    for (const QString& c : candidates)
        if (isFirebirdRoot(c))
            return c;
    return QString();
}

namespace {

constexpr char kIncludeDirective[] = "include ";

// The configuration of a root made from the one in the file `included`.
QByteArray configurationIncluding(const QByteArray& included)
{
    // The engine lets go of what a process that died held only when a request waiting for it
    // has waited this long (its deadlock scan): a killed program's locks on pages and counters,
    // which any call may need, would otherwise stop this program's calls for ten seconds (the
    // rows it held are let go by db::HeldRowProbe). The first process that opens a database
    // sets it for all.
    return "# The system's configuration, with the embedded engine in shared-access mode.\n"
           + QByteArray(kIncludeDirective) + included + "\n"
           "ServerMode = SuperClassic\n"
           "DeadlockTimeout = 1\n";
}

QByteArray configuration(const QDir& origin)
{
    return configurationIncluding(
        QFile::encodeName(QFileInfo(origin.filePath(QStringLiteral("firebird.conf"))).canonicalFilePath()));
}

// What the root is made from: the layout, the root it is made from and the configuration it
// includes, and the files it copies (name, size, time).
QString fingerprint(const QDir& origin, const QByteArray& conf)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(kLayout));
    hash.addData(QFile::encodeName(origin.absolutePath()));
    hash.addData(conf);
    const QDir intl(origin.filePath(QStringLiteral("intl")));
    for (const QFileInfo& f : intl.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QFileInfo real(f.canonicalFilePath());
        hash.addData(QFile::encodeName(f.fileName()));
        hash.addData(QByteArray::number(real.size()));
        hash.addData(QByteArray::number(real.lastModified().toMSecsSinceEpoch()));
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// A root made by this user, for this user alone: a real folder (not a link), owned by the user,
// that nobody else can write, with the configuration in place.
bool trustworthy(const QString& root, const QByteArray& conf)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(root).constData(), &st) != 0 || !S_ISDIR(st.st_mode)
        || st.st_uid != ::getuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    QFile current(QDir(root).filePath(QStringLiteral("firebird.conf")));
    return current.open(QIODevice::ReadOnly) && current.readAll() == conf
           && QFileInfo(QDir(root).filePath(QStringLiteral("intl"))).isDir();
}

// A root of this kind made by this user: its configuration is the one such a root is made with,
// for whichever configuration it includes.
bool isSharedAccessRoot(const QString& root)
{
    QFile file(QDir(root).filePath(QStringLiteral("firebird.conf")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : file.read(64 * 1024).split('\n'))
        if (line.startsWith(kIncludeDirective))
            return trustworthy(root, configurationIncluding(line.mid(sizeof kIncludeDirective - 1)));
    return false;
}

bool build(const QDir& origin, const QByteArray& conf, const QString& folder)
{
    const QDir root(folder);
    for (const QFileInfo& entry :
         origin.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString name = entry.fileName();
        if (name == QLatin1String("firebird.conf") || name == QLatin1String("intl"))
            continue;
        if (!QFile::link(entry.absoluteFilePath(), root.filePath(name)))
            return false;
    }
    // The character sets: real files (their links resolved) in a real folder.
    if (!root.mkdir(QStringLiteral("intl")))
        return false;
    const QDir intl(origin.filePath(QStringLiteral("intl")));
    for (const QFileInfo& f : intl.entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        if (!QFile::copy(f.canonicalFilePath(), root.filePath(QStringLiteral("intl/") + f.fileName())))
            return false;
    QFile file(root.filePath(QStringLiteral("firebird.conf")));
    return file.open(QIODevice::WriteOnly) && file.write(conf) == conf.size() && file.flush();
}

} // namespace

QString prepareSharedAccessRoot(const QString& parent, const QString& originRoot)
{
    if (originRoot.isEmpty() || !isFirebirdRoot(originRoot))
        return QString();
    const QDir origin(originRoot);
    const QByteArray conf = configuration(origin);
    const QString root = QDir(parent).filePath(
        QStringLiteral("travesan-firebird-%1-%2").arg(::getuid()).arg(fingerprint(origin, conf)));
    if (trustworthy(root, conf))
        return root;

    // A folder of our own (mode 0700), complete before anyone can see it under the root's name.
    QByteArray pattern = QFile::encodeName(root) + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return QString();
    const QString staging = QFile::decodeName(pattern);
    const bool built = build(origin, conf, staging);
    // rename() of a folder onto an existing, non-empty one fails: the first process wins.
    if (built && std::rename(pattern.constData(), QFile::encodeName(root).constData()) == 0)
        return root;
    QDir(staging).removeRecursively();
    return trustworthy(root, conf) ? root : QString();
}

namespace {

// A folder where only this user can make entries: a folder owned by the user that nobody else
// may write. Made (mode 0700) when it is missing.
bool privateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(path.constData(), 0700);
    }
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
           && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The character sets module is loaded from the root: nothing may be on a file system mounted
// noexec.
bool mayRunFrom(const QString& folder)
{
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && (fs.f_flag & ST_NOEXEC) == 0;
}

} // namespace

QString sharedAccessParent()
{
    const QString candidates[] = {
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
        qEnvironmentVariable("XDG_RUNTIME_DIR"),
    };
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && privateFolder(folder) && mayRunFrom(folder))
            return folder;
    return QString();
}

bool useSharedAccess()
{
    // A root of this kind that a program of this user made and handed down (FIREBIRD) is kept.
    // Any other root set in the login (the system's above all, whose engine opens every database
    // in its exclusive mode) is what the shared root is made from, its settings kept.
    const QString given = qEnvironmentVariable("FIREBIRD");
    if (!given.isEmpty() && isSharedAccessRoot(given))
        return true;
    const QString parent = sharedAccessParent();
    if (parent.isEmpty())
        return false;
    const QString root = prepareSharedAccessRoot(parent, given.isEmpty() ? systemFirebirdRoot() : given);
    if (root.isEmpty())
        return false;
    ::setenv("FIREBIRD", QFile::encodeName(root).constData(), 1);
    return true;
}

} // namespace fb
