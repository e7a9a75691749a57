#include "os/AtomicFile.h"

#include "os/FileOperations.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// Records are small; the system is asked to write them in blocks of this size.
constexpr qsizetype kBlock = 64 * 1024;

} // namespace

AtomicFile::AtomicFile(const QString& target) : m_target(target)
{
    const QFileInfo info(target);
    m_temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                    QStringLiteral(".XXXXXX"));
    m_fd = ::mkstemp(m_temporary.data());
    if (m_fd < 0)
        throw FileError(m_target, std::error_code(errno, std::generic_category()));
    // mkstemp makes the file private; the delivered file gets the rights of the one it
    // replaces, or those of a new file.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(m_fd, mode);
    m_buffer.reserve(kBlock);
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.constData());
    }
}

void AtomicFile::fail(int error)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_temporary.constData());
        m_fd = -1;
    }
    throw FileError(m_target, std::error_code(error, std::generic_category()));
}

void AtomicFile::flush()
{
    const char* data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        data += written;
        left -= written;
    }
    m_buffer.clear();
}

void AtomicFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        fail(EBADF);
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBlock)
        flush();
}

void AtomicFile::commit()
{
    if (m_fd < 0)
        fail(EBADF);
    flush();
    // A file system that cannot sync (EINVAL) has nothing more to write.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(m_temporary.constData());
        throw FileError(m_target, std::error_code(error, std::generic_category()));
    }
    if (::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int error = errno;
        ::unlink(m_temporary.constData());
        throw FileError(m_target, std::error_code(error, std::generic_category()));
    }
}

} // namespace os
