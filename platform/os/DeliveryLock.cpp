#include "os/DeliveryLock.h"

#include "os/FileOperations.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

// The lock is tried this often while another delivery holds it (a set takes milliseconds), and
// the waiting caller is told (its window answers) at most this often.
constexpr std::chrono::milliseconds kPoll{10};
constexpr std::chrono::milliseconds kTell{100};
// Everyone who may write the folder may lock the file: it holds nothing.
constexpr mode_t kEveryone = 0666;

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

// Which holder a lock file stands for. Every holder makes a file of its own (the one before
// removed its file), or, where the file could not be removed, stamps it when it takes it: a
// file with another identity or time is another delivery's turn.
struct Holder {
    FileIdentity file;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend bool operator==(const Holder&, const Holder&) = default;
};

Holder holderOf(const struct stat& s)
{
    return Holder{FileIdentity{s.st_dev, s.st_ino}, s.st_mtim.tv_sec, s.st_mtim.tv_nsec};
}

// One try at the lock: taken (fd), or held by another delivery, or refused to this user (the
// system's error and the file's owner).
struct Try {
    int fd = -1;
    std::optional<Holder> holder;
    int refusal = 0;
    uid_t owner = 0;
};

// Whose a file is, as a notice names them; empty for this user's own.
QString ownerName(uid_t uid)
{
    if (uid == ::geteuid())
        return {};
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// Only an empty file with a single name, of whoever made it, serves as the lock: a file that
// holds something or has another name elsewhere (another user's file linked here) is no lock
// file of ours, and opening it to everyone, or locking it, would be touching that file.
bool servesAsLock(const struct stat& s)
{
    return S_ISREG(s.st_mode) && s.st_size == 0 && s.st_nlink == 1;
}

[[noreturn]] void unusable(const QByteArray& path, int error)
{
    throw DeliveryLockUnusable(QFile::decodeName(path), std::error_code(error, std::generic_category()),
                               DeliveryLockUnusable::Reason::Unlockable);
}

// Something at the name that is no lock file of ours, and never can be one.
[[noreturn]] void notALockFile(const QByteArray& path, int error = 0)
{
    throw DeliveryLockUnusable(QFile::decodeName(path), std::error_code(error, std::generic_category()),
                               DeliveryLockUnusable::Reason::NotALockFile);
}

// The file at the name could not be opened for writing: another user's lock file whose rights
// leave this user out (its creator may be about to open it to everyone, or a program that does
// not may hold it): the holder it stands for. Nothing when the name holds no file any more.
// Something that can never serve as the lock (a link, a folder, a pipe, a file with content or
// with other names) throws at once.
std::optional<Try> refusedLockFile(const QString& folder, const QByteArray& path, int error)
{
    if (error == ELOOP || error == EISDIR || error == ENXIO || error == ETXTBSY)
        notALockFile(path, error);
    if (error != EACCES && error != EPERM)
        fail(folder, error);
    struct stat s {};
    if (::lstat(path.constData(), &s) != 0) {
        if (errno != ENOENT)
            fail(folder, errno);
        return std::nullopt;
    }
    if (!servesAsLock(s))
        notALockFile(path);
    return Try{-1, holderOf(s), error, s.st_uid};
}

Try tryTake(const QString& folder, const QByteArray& path)
{
    constexpr int kOpen = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (;;) {
        // An existing file is opened without O_CREAT: where the folder is world-writable and
        // sticky the system refuses O_CREAT on a file another user made, rights or not.
        int fd = ::open(path.constData(), kOpen);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.constData(), kOpen | O_CREAT | O_EXCL, kEveryone);
            if (fd < 0 && (errno == EEXIST || errno == EINTR))
                continue;
            if (fd < 0)
                fail(folder, errno);
        } else if (fd < 0) {
            if (errno == EINTR)
                continue;
            if (const std::optional<Try> t = refusedLockFile(folder, path, errno))
                return *t;
            continue;
        }
        struct stat file {};
        if (::fstat(fd, &file) != 0) {
            const int error = errno;
            ::close(fd);
            unusable(path, error);
        }
        // Removed by the holder that let it go since it was opened: the name is tried again.
        if (S_ISREG(file.st_mode) && file.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        if (!servesAsLock(file)) {
            ::close(fd);
            notALockFile(path);
        }
        // Made by this user, whatever its umask, the file is everyone's to lock.
        if (file.st_uid == ::geteuid() && (file.st_mode & kEveryone) != kEveryone)
            ::fchmod(fd, kEveryone);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK || error == EINTR)
                return Try{-1, holderOf(file), 0};
            unusable(path, error);
        }
        // The holder before us removed the file it held before letting go: a file no longer at
        // the name is no lock of the folder's; the name is tried again.
        if (identityAt(path) == FileIdentity{file.st_dev, file.st_ino}) {
            // A file left at the name (its holder died, or could not remove it) is stamped, so
            // that waiting deliveries see that its holder changed.
            ::futimens(fd, nullptr);
            return Try{fd, std::nullopt, 0};
        }
        ::close(fd);
    }
}

} // namespace

FolderBusy::FolderBusy(const QString& folder, Reason reason)
    : std::runtime_error(reason == Reason::Stopped ? "gave up waiting for another delivery"
                                                   : "another delivery held the folder too long"),
      m_folder(folder), m_reason(reason)
{
}

DeliveryLockUnusable::DeliveryLockUnusable(const QString& lockFile, const std::error_code& code, Reason reason,
                                           const QString& owner)
    : std::runtime_error("the folder's lock file cannot be used: "
                         + (reason == Reason::NotALockFile && !code ? std::string("not an empty lock file")
                                                                    : code.message())),
      m_path(lockFile), m_code(code), m_reason(reason), m_owner(owner)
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
    Clock::time_point deadline = Clock::now() + patience;
    std::optional<Holder> seen;
    std::optional<Clock::time_point> told;
    for (;;) {
        const Try attempt = tryTake(folder, m_path);
        if (attempt.fd >= 0) {
            m_fd = attempt.fd;
            break;
        }
        const Clock::time_point now = Clock::now();
        // Another delivery's turn: the patience is for one delivery's hold, not for all of them.
        if (attempt.holder != seen) {
            seen = attempt.holder;
            deadline = now + patience;
        }
        if (keepWaiting && (!told || now - *told >= kTell)) {
            told = now;
            if (!keepWaiting())
                throw FolderBusy(folder, FolderBusy::Reason::Stopped);
        }
        if (now >= deadline) {
            if (attempt.refusal != 0)
                throw DeliveryLockUnusable(QFile::decodeName(m_path),
                                           std::error_code(attempt.refusal, std::generic_category()),
                                           DeliveryLockUnusable::Reason::Refused, ownerName(attempt.owner));
            throw FolderBusy(folder, FolderBusy::Reason::TimedOut);
        }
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
