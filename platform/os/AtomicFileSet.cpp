#include "os/AtomicFileSet.h"

#include "os/AtomicFile.h"
#include "os/DeferredDeliveryLock.h"
#include "os/DeliveryLock.h"
#include "os/ExclusiveFile.h"
#include "os/SetRecord.h"
#include "os/TaggedSets.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// How long a set waits for the folder when its caller took no lock of its own: a delivery
// holds the folder for seconds at most.
constexpr std::chrono::minutes kPatience{1};

std::function<void()>& renameHook()
{
    static std::function<void()> hook;
    return hook;
}

void beforeRename()
{
    if (renameHook())
        renameHook()();
}

QByteArray bareName(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Whatever lies at a target of the set before the set replaces it, moved aside to a name made
// for it until the whole set is in place, so that it can be put back. The name is taken (an
// empty file of ours, locked) before the record is written, so the record can name it. A link
// lying there is moved as a link, never followed. Renames alone work on every file system a link
// folder may be on (shares and memory sticks without hard links included).
class EarlierFile {
public:
    explicit EarlierFile(const QString& target) : m_target(QFile::encodeName(target))
    {
        struct stat existing {};
        if (::lstat(m_target.constData(), &existing) != 0) {
            if (errno == ENOENT)
                return;
            throw FileError(target, std::error_code(errno, std::generic_category()));
        }
        // A folder in the way refuses the rename: nothing will be replaced.
        if (S_ISDIR(existing.st_mode))
            return;
        m_identity = FileIdentity{existing.st_dev, existing.st_ino};
        m_placeholder = createExclusive(target, m_aside);
    }
    ~EarlierFile()
    {
        if (m_placeholder >= 0)
            ::close(m_placeholder);
        // Never moved there: the empty name taken for it goes.
        if (!m_aside.isEmpty() && !m_moved)
            ::unlink(m_aside.constData());
    }
    EarlierFile(const EarlierFile&) = delete;
    EarlierFile& operator=(const EarlierFile&) = delete;

    const QByteArray& aside() const { return m_aside; }
    const std::optional<FileIdentity>& identity() const { return m_identity; }

    void moveAside()
    {
        if (m_aside.isEmpty())
            return;
        if (::rename(m_target.constData(), m_aside.constData()) != 0)
            throw FileError(QFile::decodeName(m_target), std::error_code(errno, std::generic_category()));
        m_moved = true;
    }

    // The set failed: what was at the target goes back there, over the new file when
    // `replaced`; a new file where there was nothing goes away. False when that failed.
    bool putBack(bool replaced) noexcept
    {
        if (!m_moved)
            return !replaced || ::unlink(m_target.constData()) == 0 || errno == ENOENT;
        if (::rename(m_aside.constData(), m_target.constData()) != 0)
            return false;
        m_moved = false;
        m_aside.clear();
        return true;
    }

    // The set is in place: what was there goes from its name, at once. A file's blocks are
    // freed only when its last descriptor closes: the descriptor returned (-1 when nothing
    // holds blocks), for the caller to close once the folder is let go.
    int forget() noexcept
    {
        int kept = -1;
        if (m_moved) {
            struct stat s {};
            if (::lstat(m_aside.constData(), &s) == 0 && S_ISREG(s.st_mode))
                kept = ::open(m_aside.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            ::unlink(m_aside.constData());
        }
        m_moved = false;
        m_aside.clear();
        return kept;
    }

    // What the target holds now, told by identity.
    TargetState state(const FileIdentity& newFile) const
    {
        TargetState s;
        s.target = QFile::decodeName(m_target);
        const std::optional<FileIdentity> now = identityAt(m_target);
        if (!now)
            s.holds = TargetHolds::Nothing;
        else if (*now == newFile)
            s.holds = TargetHolds::NewFile;
        else if (now == m_identity)
            s.holds = TargetHolds::EarlierFile;
        else
            s.holds = TargetHolds::SomethingElse;
        if (m_moved)
            s.earlierFileAside = QFile::decodeName(m_aside);
        return s;
    }

private:
    QByteArray m_target;
    QByteArray m_aside;   // empty when nothing lay there
    std::optional<FileIdentity> m_identity;
    int m_placeholder = -1;
    bool m_moved = false;
};

// The files a set replaced, gone from their names: their blocks are freed by the last close,
// which takes as long as the files are large (hundreds of milliseconds at a year's size). It runs
// on a thread of its own, so that no folder is held for it: neither the set's own lock (let go
// by now) nor the lock of the delivery this set is part of, which that delivery still holds.
void freeReplaced(std::vector<int> files)
{
    if (files.empty())
        return;
    std::thread([files = std::move(files)] {
        for (const int fd : files)
            ::close(fd);
    }).detach();
}

void refuseSharedNames(const std::vector<AtomicFile*>& files)
{
    for (size_t i = 0; i < files.size(); ++i)
        for (size_t j = i + 1; j < files.size(); ++j)
            if (files[i]->target().compare(files[j]->target(), Qt::CaseInsensitive) == 0)
                throw std::invalid_argument("two files of a set share their final name");
}

} // namespace

SetNotRestored::SetNotRestored(const FileError& failure, std::vector<TargetState> states)
    : FileError(failure), m_states(std::move(states))
{
}

void setRenameHookForTests(std::function<void()> hook)
{
    renameHook() = std::move(hook);
}

void commitAll(const std::vector<AtomicFile*>& files)
{
    if (files.empty())
        return;
    refuseSharedNames(files);
    for (AtomicFile* file : files)
        file->finish();
    const QString folder = QFileInfo(files.front()->target()).absolutePath();
    // The set of a run whose marks are still to come keeps its record until they are in. The
    // record's start (the run's tag, as large as its marks) is written before the folder is
    // taken: the hold does not grow with it.
    TaggedSets* run = taggedSetsFor(folder);
    QList<QByteArray> targets;
    for (AtomicFile* file : files)
        targets << bareName(QFile::encodeName(file->target()));
    const QByteArray tag = run ? run->tag() : QByteArray();
    // The run notes the set's files where its work is kept before any of them takes its name.
    if (run) {
        std::vector<PlacingFile> placing;
        for (AtomicFile* file : files)
            placing.push_back({file->target(), QFile::decodeName(file->temporaryPath())});
        run->placing(placing);
    }
    const QByteArray key = run ? run->key() : QByteArray();
    auto record = std::make_unique<SetRecord>(folder, targets, tag, key);
    // Never two sets of ours in one folder at once: without this one set's setting aside would
    // move another's new files.
    std::unique_ptr<DeliveryLock> lock = holdFolderForPlacing(folder, kPatience);

    std::vector<std::unique_ptr<EarlierFile>> earlier;
    std::vector<SetEntry> entries;
    for (AtomicFile* file : files) {
        earlier.push_back(std::make_unique<EarlierFile>(file->target()));
        entries.push_back({bareName(QFile::encodeName(file->target())), bareName(file->temporaryPath()),
                           bareName(earlier.back()->aside()), file->identity(),
                           earlier.back()->identity()});
    }
    record->complete(entries);

    size_t placed = 0;
    try {
        for (; placed < files.size(); ++placed) {
            beforeRename();
            earlier[placed]->moveAside();
            beforeRename();
            files[placed]->putInPlace();
        }
        beforeRename();
        syncFolder(folder);
    } catch (const FileError& failure) {
        bool restored = true;
        for (size_t i = std::min(placed, files.size() - 1) + 1; i-- > 0;)
            restored = earlier[i]->putBack(i < placed) && restored;
        if (restored) {
            record->remove();
            throw;
        }
        std::vector<TargetState> states;
        for (size_t i = 0; i < files.size(); ++i)
            states.push_back(earlier[i]->state(files[i]->identity()));
        throw SetNotRestored(failure, std::move(states));
    }
    if (run)
        run->keep(std::move(record));
    else
        record->remove();
    std::vector<int> replaced;
    for (const auto& e : earlier)
        if (const int fd = e->forget(); fd >= 0)
            replaced.push_back(fd);
    lock.reset();
    freeReplaced(std::move(replaced));
}

} // namespace os
