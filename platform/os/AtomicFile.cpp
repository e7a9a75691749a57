#include "os/AtomicFile.h"

#include "os/ExclusiveFile.h"
#include "os/FileOperations.h"
#include "os/FolderRights.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// Records are small; the system is asked to write them in blocks of this size.
constexpr qsizetype kBlock = 64 * 1024;

// The rights the delivered file gets: the read and write rights of the regular file of ours it
// replaces, or those of a new file. What another user left at the name (a world-writable mode
// that would let them edit our delivery), set-id and execute bits, a link or a folder are never
// taken over.
mode_t rightsFor(const QString& target)
{
    constexpr mode_t kReadWrite = 0666;
    struct stat existing {};
    if (::lstat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode)
        && existing.st_uid == ::geteuid())
        return existing.st_mode & kReadWrite;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kReadWrite & ~mask;
}

// A file read whole into the delivery, closed however the copy ends.
struct SourceFile {
    explicit SourceFile(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (fd < 0)
            throw FileError(path, std::error_code(errno, std::generic_category()), FileAccess::Read);
    }
    ~SourceFile() { ::close(fd); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    const int fd;
};

} // namespace

AtomicFile::AtomicFile(const QString& target) : m_target(target)
{
    m_fd = createExclusive(target, m_temporary);
    struct stat created {};
    if (::fchmod(m_fd, rightsFor(target)) != 0)
        fail(errno);
    shareFileLikeFolder(m_fd, QFileInfo(target).absolutePath());
    if (::fstat(m_fd, &created) != 0)
        fail(errno);
    m_identity = FileIdentity{created.st_dev, created.st_ino};
    m_buffer.reserve(kBlock);
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

void AtomicFile::fail(int error)
{
    discard();
    throw FileError(m_target, std::error_code(error, std::generic_category()));
}

void AtomicFile::flush()
{
    writeAll(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
}

void AtomicFile::writeAll(const char* data, qsizetype left)
{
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
}

void AtomicFile::write(const QByteArray& bytes)
{
    if (m_fd < 0 || m_finished)
        fail(EBADF);
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBlock)
        flush();
}

void AtomicFile::writeFrom(const QString& source)
{
    if (m_fd < 0 || m_finished)
        fail(EBADF);
    const SourceFile in(source);
    flush();
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t read = ::read(in.fd, block.data(), static_cast<size_t>(block.size()));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            throw FileError(source, std::error_code(errno, std::generic_category()),
                            FileAccess::Read);
        if (read == 0)
            return;
        writeAll(block.constData(), static_cast<qsizetype>(read));
    }
}

void AtomicFile::finish()
{
    if (m_fd < 0)
        fail(EBADF);
    if (m_finished)
        return;
    flush();
    // A file system that cannot sync (EINVAL) has nothing more to write.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        fail(errno);
    m_finished = true;
}

void AtomicFile::putInPlace()
{
    finish();
    if (::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0)
        fail(errno);
    m_temporary.clear();
    // Written and synced already: closing has nothing left to report.
    ::close(m_fd);
    m_fd = -1;
}

void AtomicFile::commit()
{
    putInPlace();
    try {
        syncFolder(QFileInfo(m_target).absolutePath());
    } catch (const FileError& e) {
        throw FileError(m_target, e.code());
    }
}

} // namespace os
