#include "os/ExclusiveFile.h"

#include "os/FileOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace os {

namespace {

// Names taken by someone else are skipped; this many in a row means something else is wrong.
constexpr int kNameAttempts = 64;
constexpr qsizetype kRandomLength = 16;
// When the folder does not say how long a name may be, the common limit.
constexpr long kDefaultNameMax = 255;

bool isRandomCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '2' && c <= '7');
}

long nameMax(const QString& folder)
{
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : kDefaultNameMax;
}

} // namespace

QByteArray unpredictableName(const QString& target)
{
    // 16 characters of 32 each: 80 random bits from the system's source.
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz234567";
    QRandomGenerator* random = QRandomGenerator::system();
    QByteArray suffix(kRandomLength, '\0');
    for (char& c : suffix)
        c = kDigits[random->bounded(32)];
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // "." + name + "." + suffix: the name is cut whole characters at a time, never inside one.
    const qsizetype room = nameMax(folder) - kRandomLength - 2;
    QString name = info.fileName();
    QByteArray encoded = QFile::encodeName(name);
    while (encoded.size() > room && !name.isEmpty()) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
        encoded = QFile::encodeName(name);
    }
    return QFile::encodeName(folder) + "/." + encoded + '.' + suffix;
}

bool isUnpredictableName(const QByteArray& name, const QByteArray& target)
{
    const qsizetype stem = name.size() - kRandomLength - 1;
    if (stem < 1 || name[0] != '.' || name[stem] != '.')
        return false;
    for (qsizetype i = stem + 1; i < name.size(); ++i)
        if (!isRandomCharacter(name[i]))
            return false;
    if (target.isEmpty())
        return stem > 1;
    // A cut name is a beginning of the target's.
    return target.startsWith(name.mid(1, stem - 1));
}

int createExclusiveNamed(const QString& base, QByteArray (*makeName)(const QString&), QByteArray& path)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path = makeName(base);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600);
        if (fd >= 0) {
            // A file system without locks (some shares) still gets the file: the lock only
            // keeps a clean-up by another program away from it.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    const int error = errno;
    path.clear();
    throw FileError(base, std::error_code(error, std::generic_category()));
}

int createExclusive(const QString& target, QByteArray& path)
{
    return createExclusiveNamed(target, &unpredictableName, path);
}

std::optional<FileIdentity> identityAt(const QByteArray& path)
{
    struct stat s {};
    if (::lstat(path.constData(), &s) != 0)
        return std::nullopt;
    return FileIdentity{s.st_dev, s.st_ino};
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(folder, std::error_code(errno, std::generic_category()));
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0 && error != EINVAL)
        throw FileError(folder, std::error_code(error, std::generic_category()));
}

} // namespace os
