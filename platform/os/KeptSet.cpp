#include "os/KeptSet.h"

#include "os/ExclusiveFile.h"
#include "os/FileOperations.h"
#include "os/FolderRights.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace os {

namespace {

constexpr char kRunAttribute[] = "user.travesan.traspaso";
// A record is a run's key and its label, a line each; anything longer is no record of ours.
constexpr size_t kLargestRunRecord = 4096;

QByteArray pathIn(const QString& folder, const QString& name)
{
    return QFile::encodeName(QDir(folder).filePath(name));
}

[[noreturn]] void keepFailed(const QString& path, int error)
{
    throw FileError(path, std::error_code(error, std::generic_category()));
}

struct RunRecord {
    QString run;
    QString label;
};

std::optional<RunRecord> recordOf(const QByteArray& path)
{
    char buffer[kLargestRunRecord];
    const ssize_t size = ::lgetxattr(path.constData(), kRunAttribute, buffer, sizeof buffer);
    if (size <= 0)
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(buffer, static_cast<qsizetype>(size)).split(QLatin1Char('\n'));
    if (lines.size() != 2 || lines[0].isEmpty() || lines[1].isEmpty() || lines[1].contains(QLatin1Char('/')))
        return std::nullopt;
    return RunRecord{lines[0], lines[1]};
}

// The hidden folder a set is gathered in before it shows under its subfolder's name, whole: a
// crash while its files are moved leaves it for the next delivery to finish (finishInterruptedKeeping).
const QByteArray kGathering = ".travesan.guardado.";
constexpr qsizetype kGatheringSuffix = 6;   // mkdtemp's XXXXXX

bool isGatheringName(const QByteArray& name)
{
    return name.startsWith(kGathering) && name.size() == kGathering.size() + kGatheringSuffix;
}

// A rename that never replaces what lies at `to`; on a file system that cannot tell (no
// RENAME_NOREPLACE), checked just before, which the folder's lock makes enough among deliveries.
bool renameFree(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (identityAt(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A name no entry of the folder has yet: `label`, else `label (2)`, `label (3)`...
QString freeSubfolder(const QString& folder, const QString& label)
{
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? label : QStringLiteral("%1 (%2)").arg(label).arg(n);
        if (!identityAt(pathIn(folder, name)))
            return QDir(folder).filePath(name);
    }
}

} // namespace

KeptSet::KeptSet(const QString& folder, const QStringList& names, const QString& run, const QString& unknownRun)
    : m_folder(folder), m_names(names), m_run(run)
{
    std::vector<Kept> standing;
    std::optional<RunRecord> earlier;
    bool ownSet = true;
    for (const QString& name : names) {
        const QByteArray path = pathIn(folder, name);
        struct stat s {};
        if (::lstat(path.constData(), &s) != 0 || S_ISDIR(s.st_mode))
            continue;
        standing.push_back({name, FileIdentity{s.st_dev, s.st_ino}});
        const std::optional<RunRecord> r = recordOf(path);
        ownSet = ownSet && r && r->run == run;
        if (r && !earlier)
            earlier = r;
    }
    if (standing.empty() || ownSet)
        return;
    QByteArray gathering = pathIn(folder, QString::fromLatin1(kGathering + QByteArray(kGatheringSuffix, 'X')));
    if (!::mkdtemp(gathering.data()))
        keepFailed(folder, errno);
    m_gathering = QFile::decodeName(gathering);
    if (const int fd = ::open(gathering.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        shareFolderLikeFolder(fd, folder);
        ::close(fd);
    }
    m_label = earlier ? earlier->label : unknownRun;
    m_where = freeSubfolder(folder, m_label);
    for (Kept& k : standing) {
        const QByteArray from = pathIn(folder, k.name);
        const QByteArray to = pathIn(m_gathering, k.name);
        k.linked = ::link(from.constData(), to.constData()) == 0;
        if (!k.linked && ::rename(from.constData(), to.constData()) != 0) {
            const int error = errno;
            putBack();
            keepFailed(QDir(folder).filePath(k.name), error);
        }
        m_files.push_back(k);
        m_kept << k.name;
    }
    syncFolder(m_gathering);
    syncFolder(folder);
}

void KeptSet::putBack() noexcept
{
    if (m_gathering.isEmpty())
        return;
    for (const Kept& k : m_files) {
        if (k.linked)
            ::unlink(pathIn(m_gathering, k.name).constData());
        else
            ::rename(pathIn(m_gathering, k.name).constData(), pathIn(m_folder, k.name).constData());
    }
    ::rmdir(QFile::encodeName(m_gathering).constData());
    m_gathering.clear();
    m_files.clear();
    m_kept.clear();
    m_where.clear();
}

void KeptSet::finish(const QString& label) noexcept
{
    for (const Kept& k : m_files)
        if (k.linked && identityAt(pathIn(m_folder, k.name)) == k.identity)
            ::unlink(pathIn(m_folder, k.name).constData());
    // The earlier set shows under its subfolder's name, whole, in one rename; a name taken since
    // it was chosen makes it the next free one.
    if (!m_gathering.isEmpty()) {
        const QByteArray gathering = QFile::encodeName(m_gathering);
        bool shown = false;
        while (!(shown = renameFree(gathering, QFile::encodeName(m_where))) && errno == EEXIST)
            m_where = freeSubfolder(m_folder, m_label);
        // Left where it was gathered (the next delivery shows it): named as it is.
        if (!shown)
            m_where = m_gathering;
        m_gathering.clear();
    }
    const QByteArray record = (m_run + QLatin1Char('\n') + label).toUtf8();
    for (const QString& name : m_names)
        ::lsetxattr(pathIn(m_folder, name).constData(), kRunAttribute, record.constData(),
                    static_cast<size_t>(record.size()), 0);
    try {
        syncFolder(m_folder);
    } catch (const FileError&) {
        // The set itself was synced when it was put in place; this only tidies.
    }
}

std::vector<InterruptedKeeping> finishInterruptedKeeping(const QString& folder, const QString& unknownRun)
{
    std::vector<InterruptedKeeping> shown;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return shown;
    QStringList abandoned;
    while (const dirent* entry = ::readdir(dir))
        if (isGatheringName(QByteArray(entry->d_name)))
            abandoned << QFile::decodeName(entry->d_name);
    ::closedir(dir);
    for (const QString& name : abandoned) {
        const QString gathering = QDir(folder).filePath(name);
        const QStringList files = entriesOf(gathering);
        std::optional<RunRecord> record;
        // The delivery that gathered them got no further than its own set: every earlier file
        // goes back to its name (a second link simply goes), as if nothing had been kept.
        bool namesFree = true;
        for (const QString& f : files) {
            const std::optional<FileIdentity> atName = identityAt(pathIn(folder, f));
            namesFree = namesFree && (!atName || atName == identityAt(pathIn(gathering, f)));
            if (!record)
                record = recordOf(pathIn(gathering, f));
        }
        QStringList left;
        for (const QString& f : files) {
            const QByteArray kept = pathIn(gathering, f);
            const QByteArray atName = pathIn(folder, f);
            const bool sameFile = identityAt(kept) == identityAt(atName);
            if (namesFree && (sameFile ? ::unlink(kept.constData()) == 0 : renameFree(kept, atName)))
                continue;
            // Its new set stands: the earlier one is kept beside it, and leaves the names.
            if (!namesFree && sameFile)
                ::unlink(atName.constData());
            left << f;
        }
        if (left.isEmpty()) {
            ::rmdir(QFile::encodeName(gathering).constData());
            continue;
        }
        const QString where = freeSubfolder(folder, record ? record->label : unknownRun);
        if (renameFree(QFile::encodeName(gathering), QFile::encodeName(where)))
            shown.push_back({where, left});
    }
    if (!abandoned.isEmpty()) {
        try {
            syncFolder(folder);
        } catch (const FileError&) {
            // Written to disk with the folder's next sync.
        }
    }
    return shown;
}

} // namespace os
