#include "os/ExclusiveFile.h"

#include "os/FileOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <system_error>

namespace os {

namespace {

// Names taken by someone else are skipped; this many in a row means something else is wrong.
constexpr int kNameAttempts = 64;

} // namespace

QByteArray unpredictableName(const QString& target)
{
    // 16 characters of 32 each: 80 random bits from the system's source.
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz234567";
    QRandomGenerator* random = QRandomGenerator::system();
    QByteArray suffix(16, '\0');
    for (char& c : suffix)
        c = kDigits[random->bounded(32)];
    const QFileInfo info(target);
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                             QLatin1Char('.')) +
           suffix;
}

int createExclusive(const QString& target, QByteArray& path)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path = unpredictableName(target);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    const int error = errno;
    path.clear();
    throw FileError(target, std::error_code(error, std::generic_category()));
}

} // namespace os
