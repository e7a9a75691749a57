#include "os/SetRecord.h"

#include "os/FileOperations.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace os {

namespace {

const QByteArray kFirstLine = "travesan conjunto 1";
const QByteArray kLastLine = "fin";
const QByteArray kRunTag = "traspaso";
const QByteArray kPlacedLine = "colocado";
const QByteArray kPrefix = ".travesan.";
const QByteArray kSuffix = ".conjunto";
const QByteArray kNone = "-";

QByteArray recordName(const QString& folder)
{
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz234567";
    QByteArray random(16, '\0');
    for (char& c : random)
        c = kDigits[QRandomGenerator::system()->bounded(32)];
    return QFile::encodeName(folder) + '/' + kPrefix + random + kSuffix;
}

QByteArray identityText(const std::optional<FileIdentity>& identity)
{
    if (!identity)
        return kNone + ' ' + kNone;
    return QByteArray::number(static_cast<qulonglong>(identity->device)) + ' '
           + QByteArray::number(static_cast<qulonglong>(identity->inode));
}

std::optional<FileIdentity> identityFrom(const QByteArray& device, const QByteArray& inode, bool& ok)
{
    if (device == kNone && inode == kNone)
        return std::nullopt;
    bool deviceOk = false;
    bool inodeOk = false;
    const FileIdentity identity{static_cast<dev_t>(device.toULongLong(&deviceOk)),
                                static_cast<ino_t>(inode.toULongLong(&inodeOk))};
    ok = ok && deviceOk && inodeOk;
    return identity;
}

// A temporary name a record may list for `target`: ours, or one an earlier version of the
// program gave it (its records are honoured still).
bool isTemporaryNameOf(const QByteArray& name, const QByteArray& target)
{
    return isUnpredictableName(name, target) || isUnmarkedTemporaryName(name, target);
}

// A name the record may hold: a bare name in the set's folder.
bool isBareName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

void writeAll(int fd, const QByteArray& bytes, const QString& folder)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw FileError(folder, std::error_code(errno, std::generic_category()));
        data += written;
        left -= written;
    }
}

} // namespace

SetRecord::SetRecord(const QString& folder, const std::vector<SetEntry>& entries, const QByteArray& runTag)
    : m_folder(folder)
{
    QByteArray contents = kFirstLine + '\n';
    for (const SetEntry& e : entries)
        contents += e.target.toHex() + ' ' + e.temporary.toHex() + ' '
                    + (e.aside.isEmpty() ? kNone : e.aside.toHex()) + ' '
                    + identityText(e.newFile) + ' ' + identityText(e.earlierFile) + '\n';
    if (!runTag.isEmpty())
        contents += kRunTag + ' ' + runTag.toHex() + '\n';
    contents += kLastLine + '\n';
    m_fd = createExclusiveNamed(folder, &recordName, m_path);
    try {
        writeAll(m_fd, contents, folder);
        if (::fsync(m_fd) != 0 && errno != EINVAL)
            throw FileError(folder, std::error_code(errno, std::generic_category()));
        syncFolder(folder);
    } catch (...) {
        remove();
        ::close(m_fd);
        throw;
    }
}

SetRecord::~SetRecord()
{
    ::close(m_fd);
}

void SetRecord::markPlaced() noexcept
{
    try {
        writeAll(m_fd, kPlacedLine + '\n', m_folder);
        if (::fsync(m_fd) != 0 && errno != EINVAL)
            return;
    } catch (const FileError&) {
    }
}

void SetRecord::remove() noexcept
{
    if (!m_path.isEmpty())
        ::unlink(m_path.constData());
    m_path.clear();
}

bool isSetRecordName(const QByteArray& name)
{
    return name.startsWith(kPrefix) && name.endsWith(kSuffix)
           && name.size() == kPrefix.size() + 16 + kSuffix.size();
}

std::optional<SetRecordContents> parseSetRecord(const QByteArray& contents)
{
    QList<QByteArray> lines = contents.split('\n');
    // Every line ends with a line feed: a whole record splits into an empty last piece.
    if (lines.size() < 3 || lines.takeLast() != QByteArray() || lines.front() != kFirstLine)
        return std::nullopt;
    SetRecordContents record;
    if (lines.back() == kPlacedLine) {
        record.placed = true;
        lines.removeLast();
    }
    if (lines.size() < 2 || lines.back() != kLastLine)
        return std::nullopt;
    lines.removeLast();
    if (const QList<QByteArray> tag = lines.back().split(' '); tag.size() == 2 && tag[0] == kRunTag) {
        record.runTag = QByteArray::fromHex(tag[1]);
        if (record.runTag.isEmpty())
            return std::nullopt;
        lines.removeLast();
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 7)
            return std::nullopt;
        SetEntry e;
        e.target = QByteArray::fromHex(fields[0]);
        e.temporary = QByteArray::fromHex(fields[1]);
        e.aside = fields[2] == kNone ? QByteArray() : QByteArray::fromHex(fields[2]);
        bool ok = true;
        const auto newFile = identityFrom(fields[3], fields[4], ok);
        e.earlierFile = identityFrom(fields[5], fields[6], ok);
        // Only our own kind of names: a record never sends a rename outside its folder or onto
        // a file that is not one of the set's.
        if (!ok || !newFile || !isBareName(e.target) || !isTemporaryNameOf(e.temporary, e.target)
            || (!e.aside.isEmpty() && !isTemporaryNameOf(e.aside, e.target))
            || e.aside.isEmpty() != !e.earlierFile)
            return std::nullopt;
        e.newFile = *newFile;
        record.entries.push_back(std::move(e));
    }
    return record;
}

} // namespace os
