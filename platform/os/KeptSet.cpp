#include "os/KeptSet.h"

#include "os/ExclusiveFile.h"
#include "os/FileOperations.h"

#include <QDir>
#include <QFile>

#include <cerrno>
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
    const QString where = freeSubfolder(folder, earlier ? earlier->label : unknownRun);
    if (::mkdir(QFile::encodeName(where).constData(), 0777) != 0)
        keepFailed(where, errno);
    m_where = where;
    for (Kept& k : standing) {
        const QByteArray from = pathIn(folder, k.name);
        const QByteArray to = pathIn(where, k.name);
        k.linked = ::link(from.constData(), to.constData()) == 0;
        if (!k.linked && ::rename(from.constData(), to.constData()) != 0) {
            const int error = errno;
            putBack();
            keepFailed(QDir(folder).filePath(k.name), error);
        }
        m_files.push_back(k);
        m_kept << k.name;
    }
    syncFolder(where);
    syncFolder(folder);
}

void KeptSet::putBack() noexcept
{
    if (m_where.isEmpty())
        return;
    for (const Kept& k : m_files) {
        if (k.linked)
            ::unlink(pathIn(m_where, k.name).constData());
        else
            ::rename(pathIn(m_where, k.name).constData(), pathIn(m_folder, k.name).constData());
    }
    ::rmdir(QFile::encodeName(m_where).constData());
    m_files.clear();
    m_kept.clear();
    m_where.clear();
}

void KeptSet::finish(const QString& label) noexcept
{
    for (const Kept& k : m_files)
        if (k.linked && identityAt(pathIn(m_folder, k.name)) == k.identity)
            ::unlink(pathIn(m_folder, k.name).constData());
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

} // namespace os
