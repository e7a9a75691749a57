#include "os/InterruptedDeliveries.h"

#include "os/DeliveryLock.h"
#include "os/ExclusiveFile.h"
#include "os/FileOperations.h"
#include "os/SetRecord.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// A record lists at most a handful of names, each at most a few hundred bytes, and the tag of
// its run (the run's marks: runs of consecutive ids, a few hundred kilobytes for a run of a
// hundred thousand scattered documents): anything larger is no record of ours, and is not read.
constexpr off_t kLargestRecord = 16 * 1024 * 1024;

// A hidden file of the folder opened without following a link, when it is a regular file of
// the user's; its lock taken when free. Closed (and unlocked) with the object.
class OwnFile {
public:
    explicit OwnFile(const QByteArray& path)
        : m_fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        struct stat s {};
        if (m_fd < 0 || ::fstat(m_fd, &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::geteuid())
            return;
        m_own = true;
        m_size = s.st_size;
        m_free = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OwnFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;

    bool own() const { return m_own; }
    // No running program holds it.
    bool free() const { return m_own && m_free; }

    // The contents, when no larger than `limit` (nothing otherwise).
    std::optional<QByteArray> readUpTo(off_t limit) const
    {
        if (m_size > limit)
            return std::nullopt;
        QByteArray contents;
        char block[4096];
        ssize_t n;
        while ((n = ::pread(m_fd, block, sizeof block, static_cast<off_t>(contents.size()))) > 0) {
            contents.append(block, n);
            // Grown since it was measured: not a finished record either.
            if (contents.size() > limit)
                return std::nullopt;
        }
        return contents;
    }

private:
    int m_fd;
    off_t m_size = 0;
    bool m_own = false;
    bool m_free = false;
};

std::vector<QByteArray> hiddenNames(const QString& folder)
{
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') && name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

class SetRecovery {
public:
    explicit SetRecovery(const QString& folder) : m_folder(QFile::encodeName(folder) + '/') {}

    InterruptedSet finish(const SetRecordContents& record) const
    {
        const std::vector<SetEntry>& entries = record.entries;
        InterruptedSet set;
        set.completed = true;
        for (const SetEntry& e : entries) {
            set.targets << QFile::decodeName(e.target);
            if (!record.placed && identityAt(path(e.target)) != e.newFile)
                set.completed = false;
        }
        for (const SetEntry& e : entries) {
            if (set.completed)
                removeIfEarlier(e);
            else
                putBack(e);
        }
        return set;
    }

private:
    QByteArray path(const QByteArray& name) const { return m_folder + name; }

    [[noreturn]] void fail(const QByteArray& name) const
    {
        throw FileError(QFile::decodeName(path(name)), std::error_code(errno, std::generic_category()));
    }

    // The set stands: what was set aside (or the name taken for it) goes.
    void removeIfEarlier(const SetEntry& e) const
    {
        if (!e.aside.isEmpty() && identityAt(path(e.aside)) && ::unlink(path(e.aside).constData()) != 0)
            fail(e.aside);
    }

    // The earlier file goes back to its name (over the new one); a new file where there was
    // nothing goes; the new file not yet renamed and the empty name taken for the earlier one go.
    void putBack(const SetEntry& e) const
    {
        const std::optional<FileIdentity> atTarget = identityAt(path(e.target));
        const bool newAtTarget = atTarget == e.newFile;
        if (e.earlierFile && identityAt(path(e.aside)) == e.earlierFile) {
            // Something else put at the name since is not ours to replace.
            if (!atTarget || newAtTarget) {
                if (::rename(path(e.aside).constData(), path(e.target).constData()) != 0)
                    fail(e.target);
            }
        } else {
            if (!e.earlierFile && newAtTarget && ::unlink(path(e.target).constData()) != 0)
                fail(e.target);
            if (!e.aside.isEmpty() && identityAt(path(e.aside)))
                removeEmpty(e.aside);
        }
        if (identityAt(path(e.temporary)) == e.newFile && ::unlink(path(e.temporary).constData()) != 0)
            fail(e.temporary);
    }

    void removeEmpty(const QByteArray& name) const
    {
        struct stat s {};
        if (::lstat(path(name).constData(), &s) == 0 && S_ISREG(s.st_mode) && s.st_size == 0
            && ::unlink(path(name).constData()) != 0)
            fail(name);
    }

    QByteArray m_folder;
};

} // namespace

std::vector<InterruptedSet> recoverInterruptedDeliveries(const DeliveryLock& lock)
{
    const QString& folder = lock.folder();
    std::vector<InterruptedSet> finished;
    const std::vector<QByteArray> names = hiddenNames(folder);
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    // The files a running delivery lists in its record are its own, locked or not.
    QSet<QByteArray> held;
    const SetRecovery recovery(folder);
    bool changed = false;
    for (const QByteArray& name : names) {
        if (!isSetRecordName(name))
            continue;
        const OwnFile record(prefix + name);
        if (!record.own())
            continue;
        const std::optional<QByteArray> contents = record.readUpTo(kLargestRecord);
        if (!contents)
            continue;
        const std::optional<SetRecordContents> parsed = parseSetRecord(*contents);
        if (!record.free()) {
            if (parsed)
                for (const SetEntry& e : parsed->entries)
                    held << e.temporary << e.aside;
            continue;
        }
        // A record cut short by a crash was written before any rename: nothing to put back.
        if (parsed) {
            InterruptedSet set = recovery.finish(*parsed);
            // The set stands and its run's work is still to do: the record stays for the caller.
            if (set.completed && !parsed->runTag.isEmpty()) {
                set.runTag = parsed->runTag;
                set.record = QFile::decodeName(prefix + name);
                finished.push_back(std::move(set));
                changed = true;
                continue;
            }
            finished.push_back(std::move(set));
        }
        ::unlink((prefix + name).constData());
        changed = true;
    }
    for (const QByteArray& name : names) {
        if (!isUnpredictableName(name) || held.contains(name))
            continue;
        const OwnFile file(prefix + name);
        if (file.free() && ::unlink((prefix + name).constData()) == 0)
            changed = true;
    }
    if (changed)
        syncFolder(folder);
    return finished;
}

void removeSetRecord(const DeliveryLock& lock, const QString& record)
{
    const QByteArray path = QFile::encodeName(record);
    if (!isSetRecordName(path.mid(path.lastIndexOf('/') + 1)))
        return;
    ::unlink(path.constData());
    syncFolder(lock.folder());
}

} // namespace os
