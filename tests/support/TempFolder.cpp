/*
 * Gives tests private folders and file helpers. TempFolder wraps a uniquely named QTemporaryDir
 * under the temporary path. otherUsersReach walks from a folder up to the root, checking that
 * others may pass through each folder. freezeFolder stops renames with permission bits or, for
 * root, the immutable flag.
 */
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

// QTemporaryDir replaces the trailing XXXXXX with a unique suffix.
TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/travesan-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder: "
                                 + m_dir.errorString().toStdString());
}

bool otherUsersReachTempFolders()
{
    return otherUsersReach(QDir::tempPath());
}

bool otherUsersReach(const QString& path)
{
    // The canonical path resolves symbolic links, so the real folders are checked; a path that
    // does not exist gives an empty string and false.
    for (QString folder = QDir(path).canonicalPath(); !folder.isEmpty();) {
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
        if (folder == QLatin1String("/"))
            return true;
        // Steps to the parent folder, e.g. /tmp/a becomes /tmp and then /.
        folder = QFileInfo(folder).path();
    }
    return false;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

bool freezeFolder(const QString& folder, bool frozen)
{
    const QByteArray path = QFile::encodeName(folder);
    // Mode 0555 keeps the folder readable and searchable but not writable; 0755 gives the owner
    // write again.
    if (::geteuid() != 0)
        return ::chmod(path.constData(), frozen ? 0555 : 0755) == 0;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes.
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = frozen ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace test
