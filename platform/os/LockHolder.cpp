/*
 * Finds another process holding a write lock on a file and says who it is. It reads /proc/locks
 * for a line on the file's device and inode, then that process's comm for its program name and its
 * status for its real user, whose login name comes from the password database. The first matching
 * holder is returned; nothing is returned when the file cannot be stat'ed or no other process
 * holds such a lock.
 */
#include "os/LockHolder.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <vector>

namespace os {

namespace {

QByteArray readProcFile(const QByteArray& path)
{
    QFile file(QString::fromLatin1(path));
    // Files of /proc report no size: read until the end.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString loginName(uid_t uid)
{
    std::vector<char> buffer(4096);
    passwd entry {};
    passwd* found = nullptr;
    // The entry's strings are written into the buffer; a uid with no entry, or one that does not
    // fit, gives the number itself, e.g. "1000".
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// The process's real user, from its status ("Uid:\treal\teffective\t...").
std::optional<uid_t> processUser(qint64 pid)
{
    const QByteArray status = readProcFile("/proc/" + QByteArray::number(pid) + "/status");
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        bool ok = false;
        // "Uid:\t1000\t1001\t..." becomes "1000 1001 ..." after the prefix goes, so the first
        // field, 1000, is the real user.
        const uint uid = line.mid(4).simplified().split(' ').value(0).toUInt(&ok);
        if (ok)
            return static_cast<uid_t>(uid);
    }
    return std::nullopt;
}

} // namespace

std::optional<LockHolder> exclusiveLockHolder(const QString& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    // "1: FLOCK  ADVISORY  WRITE 10983 fe:00:10953670 0 EOF": kind, mode, access, process, the
    // file as major:minor:inode (the device numbers in hexadecimal); a waiter's line has "->"
    // after its number.
    const QByteArray device = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':'
                              + QByteArray::number(static_cast<qulonglong>(st.st_ino));
    // A lock this process holds itself is never reported as a holder.
    const qint64 self = ::getpid();
    for (const QByteArray& line : readProcFile("/proc/locks").split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] == "->" || fields[3] != "WRITE" || fields[5] != device)
            continue;
        bool ok = false;
        const qint64 pid = fields[4].toLongLong(&ok);
        if (!ok || pid <= 0 || pid == self)
            continue;
        const QByteArray program = readProcFile("/proc/" + QByteArray::number(pid) + "/comm").trimmed();
        const std::optional<uid_t> user = processUser(pid);
        // A process whose comm or status cannot be read is skipped, and the search goes on with
        // the next line.
        if (program.isEmpty() || !user)
            continue;
        // The last field is true only when the holder runs as this process's real user.
        return LockHolder{pid, QString::fromLocal8Bit(program), loginName(*user), *user == ::getuid()};
    }
    return std::nullopt;
}

} // namespace os
