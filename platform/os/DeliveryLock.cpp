#include "os/DeliveryLock.h"

#include "os/FileOperations.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

// The lock is tried this often while another delivery holds it (a set takes milliseconds), and
// the waiting caller is told (its window answers) at most this often.
constexpr std::chrono::milliseconds kPoll{10};
constexpr std::chrono::milliseconds kTell{100};

// The locks this process holds now, for holdsDeliveryLock.
struct HeldLocks {
    std::mutex mutex;
    std::vector<const DeliveryLock*> locks;
};

HeldLocks& held()
{
    static HeldLocks locks;
    return locks;
}

// A folder's identity, links followed: the lock belongs to the folder, however it is named.
std::optional<FileIdentity> folderIdentity(const QString& folder)
{
    struct stat s {};
    if (::stat(QFile::encodeName(folder).constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        return std::nullopt;
    return FileIdentity{s.st_dev, s.st_ino};
}

[[noreturn]] void fail(const QString& folder, int error)
{
    throw FileError(folder, std::error_code(error, std::generic_category()));
}

// The lock file, opened without following a link or waiting on a pipe planted at its name.
// Created readable by the users who may deliver into the folder too: another workstation's user
// locks the same file, read-only when the file is not theirs to write.
int openLockFile(const QByteArray& path)
{
    constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.constData(), O_RDWR | kFlags, 0666);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | kFlags, 0666);
    return fd;
}

} // namespace

FolderBusy::FolderBusy(const QString& folder, Reason reason)
    : std::runtime_error(reason == Reason::Stopped ? "gave up waiting for another delivery"
                                                   : "another delivery held the folder too long"),
      m_folder(folder), m_reason(reason)
{
}

const QByteArray& deliveryLockName()
{
    static const QByteArray name = ".travesan.entrega";
    return name;
}

DeliveryLock::DeliveryLock(const QString& folder, std::chrono::milliseconds patience,
                           const std::function<bool()>& keepWaiting)
    : m_folder(folder), m_path(QFile::encodeName(folder) + '/' + deliveryLockName())
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience;
    std::optional<Clock::time_point> told;
    while (!tryTake()) {
        const Clock::time_point now = Clock::now();
        if (keepWaiting && (!told || now - *told >= kTell)) {
            told = now;
            if (!keepWaiting())
                throw FolderBusy(folder, FolderBusy::Reason::Stopped);
        }
        if (now >= deadline)
            throw FolderBusy(folder, FolderBusy::Reason::TimedOut);
        std::this_thread::sleep_for(std::min<Clock::duration>(kPoll, deadline - now));
    }
    const std::optional<FileIdentity> identity = folderIdentity(folder);
    if (!identity) {
        const int error = errno;
        ::unlink(m_path.constData());
        ::close(m_fd);
        fail(folder, error);
    }
    m_folderIdentity = *identity;
    HeldLocks& h = held();
    const std::lock_guard guard(h.mutex);
    h.locks.push_back(this);
}

DeliveryLock::~DeliveryLock()
{
    {
        HeldLocks& h = held();
        const std::lock_guard guard(h.mutex);
        std::erase(h.locks, this);
    }
    // The file goes before the lock does: whoever takes the lock next finds its file gone from
    // the name and takes the name's new file instead, so no two deliveries ever hold the lock
    // of one folder on two different files.
    struct stat locked {};
    if (::fstat(m_fd, &locked) == 0 && identityAt(m_path) == FileIdentity{locked.st_dev, locked.st_ino})
        ::unlink(m_path.constData());
    ::close(m_fd);
}

bool DeliveryLock::tryTake()
{
    for (;;) {
        const int fd = openLockFile(m_path);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            fail(m_folder, errno);
        }
        struct stat file {};
        const bool stated = ::fstat(fd, &file) == 0;
        if (!stated || !S_ISREG(file.st_mode)) {
            // Something else planted at the name (a pipe, a device) is nobody's lock.
            const int error = stated ? EEXIST : errno;
            ::close(fd);
            fail(m_folder, error);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK || error == EINTR)
                return false;
            fail(m_folder, error);
        }
        // The holder before us removed the file it held before letting go: a file no longer at
        // the name is no lock of the folder's; the name is tried again.
        if (identityAt(m_path) == FileIdentity{file.st_dev, file.st_ino}) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
    }
}

bool DeliveryLock::covers(const QString& path) const
{
    return folderIdentity(path) == m_folderIdentity;
}

bool holdsDeliveryLock(const QString& folder)
{
    HeldLocks& h = held();
    const std::lock_guard guard(h.mutex);
    return std::any_of(h.locks.begin(), h.locks.end(),
                       [&folder](const DeliveryLock* lock) { return lock->covers(folder); });
}

} // namespace os
