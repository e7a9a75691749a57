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
// What no user's file name carries by chance: the temporary files the program may remove.
constexpr char kMark[] = ".travesan-";
constexpr qsizetype kMarkLength = sizeof kMark - 1;
// When the folder does not say how long a name may be, the common limit.
constexpr long kDefaultNameMax = 255;

bool isRandomCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '2' && c <= '7');
}

bool endsWithRandom(const QByteArray& name)
{
    if (name.size() < kRandomLength)
        return false;
    for (qsizetype i = name.size() - kRandomLength; i < name.size(); ++i)
        if (!isRandomCharacter(name[i]))
            return false;
    return true;
}

// Whether `name` is "." + a stem + `separator` + 16 random characters, the stem not empty and,
// with `target` given, a beginning of the target's name (a cut one when the name was long).
bool hasTemporaryForm(const QByteArray& name, const QByteArray& separator, const QByteArray& target)
{
    const qsizetype stem = name.size() - kRandomLength - separator.size();
    if (stem < 2 || name[0] != '.' || !endsWithRandom(name) || name.mid(stem, separator.size()) != separator)
        return false;
    return target.isEmpty() || target.startsWith(name.mid(1, stem - 1));
}

// The lock of a file just created, taken and checked before its name is handed out: a clean-up
// that found the file unlocked in between may have removed it (then the name no longer holds
// it) or hold it now. False then: the caller tries another name.
bool lockedWhereCreated(int fd, const QByteArray& path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK || errno == EINTR)
            return false;
        throw std::system_error(errno, std::generic_category());
    }
    struct stat created {};
    return ::fstat(fd, &created) == 0 && identityAt(path) == FileIdentity{created.st_dev, created.st_ino};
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
    // "." + name + mark + suffix: the name is cut whole characters at a time, never inside one.
    const qsizetype room = nameMax(folder) - kRandomLength - kMarkLength - 1;
    QString name = info.fileName();
    QByteArray encoded = QFile::encodeName(name);
    while (encoded.size() > room && !name.isEmpty()) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
        encoded = QFile::encodeName(name);
    }
    return QFile::encodeName(folder) + "/." + encoded + kMark + suffix;
}

bool isUnpredictableName(const QByteArray& name, const QByteArray& target)
{
    return hasTemporaryForm(name, QByteArray(kMark), target);
}

bool isUnmarkedTemporaryName(const QByteArray& name, const QByteArray& target)
{
    return !target.isEmpty() && hasTemporaryForm(name, QByteArray("."), target);
}

int createExclusiveNamed(const QString& base, QByteArray (*makeName)(const QString&), QByteArray& path)
{
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path = makeName(base);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600);
        if (fd < 0) {
            error = errno;
            if (error != EEXIST && error != EINTR)
                break;
            continue;
        }
        try {
            if (lockedWhereCreated(fd, path))
                return fd;
        } catch (const std::system_error& e) {
            ::close(fd);
            ::unlink(path.constData());
            path.clear();
            throw FileError(base, e.code());
        }
        // Not ours any more, whoever holds it now: left alone.
        ::close(fd);
        error = EEXIST;
    }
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
