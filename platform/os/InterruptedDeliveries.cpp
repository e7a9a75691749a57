#include "os/InterruptedDeliveries.h"

#include "os/DeliveryLock.h"
#include "os/ExclusiveFile.h"
#include "os/FileOperations.h"
#include "os/SetRecord.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <map>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// A record lists at most a handful of names, each at most a few hundred bytes, and the tag of
// its run (the run's marks: runs of consecutive ids, a few hundred kilobytes for a run of a
// hundred thousand scattered documents): anything larger is no record of ours, and is not read.
constexpr off_t kLargestRecord = 16 * 1024 * 1024;

// A file of the folder opened without following a link, when it is a regular file this user may
// read; its lock taken when free. Closed (and unlocked) with the object.
class FolderFile {
public:
    explicit FolderFile(const QByteArray& path)
        : m_fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))
    {
        struct stat s {};
        if (m_fd < 0) {
            const int error = errno;
            const bool there = ::lstat(path.constData(), &s) == 0;
            // Another user's file this user may not read: known by its owner alone.
            m_refused = error == EACCES && there && S_ISREG(s.st_mode);
            m_notAFile = there && !S_ISREG(s.st_mode);
            m_owner = s.st_uid;
            return;
        }
        if (::fstat(m_fd, &s) != 0)
            return;
        if (!S_ISREG(s.st_mode)) {
            m_notAFile = true;
            return;
        }
        m_regular = true;
        m_owner = s.st_uid;
        m_size = s.st_size;
        m_free = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~FolderFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    bool readable() const { return m_regular; }
    bool refused() const { return m_refused; }
    // A link, a pipe, a folder...
    bool notAFile() const { return m_notAFile; }
    bool own() const { return m_regular && m_owner == ::geteuid(); }
    uid_t owner() const { return m_owner; }
    off_t size() const { return m_size; }
    // No running program holds it.
    bool free() const { return m_regular && m_free; }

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
    uid_t m_owner = 0;
    bool m_regular = false;
    bool m_refused = false;
    bool m_notAFile = false;
    bool m_free = false;
};

QString userName(uid_t uid)
{
    if (const passwd* p = ::getpwuid(uid))
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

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

    // The set of `record`, written by user `owner`.
    InterruptedSet finish(const SetRecordContents& record, uid_t owner)
    {
        m_owner = owner;
        const std::vector<SetEntry>& entries = record.entries;
        InterruptedSet set;
        set.completed = true;
        for (const SetEntry& e : entries) {
            set.targets << QFile::decodeName(e.target);
            // Every new file left its temporary name, and no earlier file went back to its name:
            // the set stood whole, whatever took its files since.
            if (!record.placed
                && (newFileAt(e.temporary, e) || (e.earlierFile && identityAt(path(e.target)) == e.earlierFile)))
                set.completed = false;
        }
        for (const SetEntry& e : entries) {
            if (set.completed) {
                removeIfEarlier(e);
            } else {
                putBack(e);
                set.restoredEarlier = set.restoredEarlier || e.earlierFile.has_value();
            }
        }
        return set;
    }

private:
    QByteArray path(const QByteArray& name) const { return m_folder + name; }

    // The set's new file lies at `name`: its identity, and the record's writer's (a record never
    // makes this user replace or remove a file of a third user's).
    bool newFileAt(const QByteArray& name, const SetEntry& e) const
    {
        struct stat s {};
        return ::lstat(path(name).constData(), &s) == 0 && FileIdentity{s.st_dev, s.st_ino} == e.newFile
               && s.st_uid == m_owner;
    }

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
        const bool newAtTarget = newFileAt(e.target, e);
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
        if (newFileAt(e.temporary, e) && ::unlink(path(e.temporary).constData()) != 0)
            fail(e.temporary);
    }

    void removeEmpty(const QByteArray& name) const
    {
        struct stat s {};
        if (::lstat(path(name).constData(), &s) == 0 && S_ISREG(s.st_mode) && s.st_size == 0 && s.st_uid == m_owner
            && ::unlink(path(name).constData()) != 0)
            fail(name);
    }

    QByteArray m_folder;
    uid_t m_owner = 0;
};

// A record too large to be ours is not read; its opening lines still tell what they can.
constexpr off_t kOpeningOfRecord = 64 * 1024;

// A record that cannot be followed, as found, with what it still tells.
InterruptedSet faulty(InterruptedSet::Fault fault, const QString& record, const DamagedSetRecord& told = {})
{
    InterruptedSet set;
    set.fault = fault;
    set.record = record;
    set.targets = told.targets;
    set.runKey = told.runKey;
    return set;
}

// The opening of a file too large to read whole.
QByteArray openingOf(const QByteArray& path)
{
    QFile f(QFile::decodeName(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kOpeningOfRecord);
}

} // namespace

std::vector<InterruptedSet> recoverInterruptedDeliveries(const DeliveryLock& lock)
{
    const QString& folder = lock.folder();
    std::vector<InterruptedSet> finished;
    const std::vector<QByteArray> names = hiddenNames(folder);
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    // The files a running delivery lists in its record are its own, locked or not.
    QSet<QByteArray> held;
    SetRecovery recovery(folder);
    bool changed = false;
    bool faults = false;
    for (const QByteArray& name : names) {
        if (!isSetRecordName(name))
            continue;
        const QString recordPath = QFile::decodeName(prefix + name);
        const FolderFile record(prefix + name);
        if (record.refused()) {
            finished.push_back(faulty(InterruptedSet::Fault::Unreadable, recordPath));
            finished.back().owner = userName(record.owner());
            faults = true;
            continue;
        }
        if (record.notAFile()) {
            finished.push_back(faulty(InterruptedSet::Fault::NotAFile, recordPath));
            faults = true;
            continue;
        }
        if (!record.readable())
            continue;
        const std::optional<QByteArray> contents = record.readUpTo(kLargestRecord);
        const std::optional<SetRecordContents> parsed =
            contents ? parseSetRecord(*contents) : std::optional<SetRecordContents>();
        if (!record.free()) {
            if (parsed)
                for (const SetEntry& e : parsed->entries)
                    held << e.temporary << e.aside;
            continue;
        }
        if (!parsed) {
            finished.push_back(contents ? faulty(InterruptedSet::Fault::Damaged, recordPath,
                                                 readDamagedSetRecord(*contents))
                                        : faulty(InterruptedSet::Fault::TooLarge, recordPath,
                                                 readDamagedSetRecord(openingOf(prefix + name))));
            faults = true;
            continue;
        }
        InterruptedSet set = recovery.finish(*parsed, record.owner());
        set.runKey = parsed->runKey;
        changed = true;
        // The set stands and its run's work is still to do: the record stays for the caller.
        if (set.completed && !parsed->runTag.isEmpty()) {
            set.runTag = parsed->runTag;
            set.record = recordPath;
            finished.push_back(std::move(set));
            continue;
        }
        finished.push_back(std::move(set));
        ::unlink((prefix + name).constData());
    }
    for (const QByteArray& name : names) {
        const bool unfinishedRecord = isUnfinishedSetRecordName(name);
        // Beside a record that could not be followed, nothing it may list is touched (the earlier
        // file it set aside among them).
        if (!unfinishedRecord && (faults || !isUnpredictableName(name) || held.contains(name)))
            continue;
        const FolderFile file(prefix + name);
        if (file.free() && (unfinishedRecord || file.own()) && ::unlink((prefix + name).constData()) == 0)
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
    if (::unlink(path.constData()) != 0 && (errno == EISDIR || errno == EPERM))
        ::rmdir(path.constData());
    syncFolder(lock.folder());
}

} // namespace os
