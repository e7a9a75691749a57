#include "os/SetRecord.h"

#include "os/FileOperations.h"
#include "os/FolderRights.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace os {

namespace {

// The first version kept the tag after the entries and no checksum; the second did not open with
// the names and the run's key. Their records are still read.
const QByteArray kFirstLineV1 = "travesan conjunto 1";
const QByteArray kFirstLineV2 = "travesan conjunto 2";
const QByteArray kFirstLine = "travesan conjunto 3";
const QByteArray kTargets = "ficheros";
const QByteArray kRunKey = "clave";
const QByteArray kLastLine = "fin";
const QByteArray kRunTag = "traspaso";
const QByteArray kPlacedLine = "colocado";
const QByteArray kPrefix = ".travesan.";
const QByteArray kSuffix = ".conjunto";
const QByteArray kUnfinished = ".nuevo";
const QByteArray kNone = "-";
constexpr qsizetype kRecordRandomLength = 16;

// The name a record starts under; it drops `kUnfinished` once complete.
QByteArray unfinishedRecordName(const QString& folder)
{
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz234567";
    QByteArray random(kRecordRandomLength, '\0');
    for (char& c : random)
        c = kDigits[QRandomGenerator::system()->bounded(32)];
    return QFile::encodeName(folder) + '/' + kPrefix + random + kSuffix + kUnfinished;
}

constexpr QCryptographicHash::Algorithm kChecksum = QCryptographicHash::Sha256;

QByteArray checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, kChecksum).toHex();
}

// An opening line ends with a checksum of its own: read from a record damaged elsewhere, it is
// trusted only when whole.
constexpr qsizetype kSealLength = 16;

QByteArray sealed(const QByteArray& line)
{
    return line + ' ' + checksum(line).left(kSealLength) + '\n';
}

std::optional<QByteArray> unsealed(const QByteArray& line)
{
    const qsizetype space = line.lastIndexOf(' ');
    if (space < 0 || line.mid(space + 1) != checksum(line.left(space)).left(kSealLength))
        return std::nullopt;
    return line.left(space);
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

void syncFile(int fd, const QString& folder)
{
    if (::fsync(fd) != 0 && errno != EINVAL)
        throw FileError(folder, std::error_code(errno, std::generic_category()));
}

// The record takes its final name; never over another file.
void renameNoReplace(const QByteArray& from, const QByteArray& to, const QString& folder)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    // A file system that cannot refuse to replace: the name is unpredictable, and was free when
    // the record started under its longer form.
    if ((errno == EINVAL || errno == ENOSYS) && ::rename(from.constData(), to.constData()) == 0)
        return;
    throw FileError(folder, std::error_code(errno, std::generic_category()));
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

QByteArray entryLine(const SetEntry& e)
{
    return e.target.toHex() + ' ' + e.temporary.toHex() + ' ' + (e.aside.isEmpty() ? kNone : e.aside.toHex()) + ' '
           + identityText(e.newFile) + ' ' + identityText(e.earlierFile) + '\n';
}

} // namespace

SetRecord::SetRecord(const QString& folder, const QList<QByteArray>& targets, const QByteArray& runTag,
                     const QByteArray& runKey)
    : m_folder(folder), m_checksum(std::make_unique<QCryptographicHash>(kChecksum))
{
    QByteArray names = kTargets;
    for (const QByteArray& t : targets)
        names += ' ' + t.toHex();
    QByteArray start = kFirstLine + '\n' + sealed(names);
    if (!runKey.isEmpty())
        start += sealed(kRunKey + ' ' + runKey.toHex());
    if (!runTag.isEmpty())
        start += kRunTag + ' ' + runTag.toHex() + '\n';
    // The sum goes on as the record does: nothing of the tag is read again under the lock.
    m_checksum->addData(start);
    m_fd = createExclusiveNamed(folder, &unfinishedRecordName, m_path);
    try {
        shareFileLikeFolder(m_fd, folder);
        writeAll(m_fd, start, folder);
        syncFile(m_fd, folder);
    } catch (...) {
        remove();
        ::close(m_fd);
        throw;
    }
}

SetRecord::~SetRecord()
{
    // Never complete: no set was put in place with it.
    if (!m_complete)
        remove();
    ::close(m_fd);
}

void SetRecord::complete(const std::vector<SetEntry>& entries)
{
    QByteArray end;
    for (const SetEntry& e : entries)
        end += entryLine(e);
    m_checksum->addData(end);
    end += kLastLine + ' ' + m_checksum->result().toHex() + '\n';
    writeAll(m_fd, end, m_folder);
    syncFile(m_fd, m_folder);
    m_entries = entries;
    const QByteArray final = m_path.chopped(kUnfinished.size());
    renameNoReplace(m_path, final, m_folder);
    m_path = final;
    m_complete = true;
    syncFolder(m_folder);
}

void SetRecord::markPlaced() noexcept
{
    try {
        writeAll(m_fd, kPlacedLine + '\n', m_folder);
        syncFile(m_fd, m_folder);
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
           && name.size() == kPrefix.size() + kRecordRandomLength + kSuffix.size();
}

bool isUnfinishedSetRecordName(const QByteArray& name)
{
    return name.endsWith(kUnfinished) && isSetRecordName(name.chopped(kUnfinished.size()));
}

namespace {

// One line of the set's files.
std::optional<SetEntry> parseEntry(const QByteArray& line)
{
    const QList<QByteArray> fields = line.split(' ');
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
        || (!e.aside.isEmpty() && !isTemporaryNameOf(e.aside, e.target)) || e.aside.isEmpty() != !e.earlierFile)
        return std::nullopt;
    e.newFile = *newFile;
    return e;
}

// A line "<word> <hex>": the bytes, when the line is one.
std::optional<QByteArray> parseHexLine(const QByteArray& line, const QByteArray& word)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 2 || fields[0] != word)
        return std::nullopt;
    return QByteArray::fromHex(fields[1]);
}

std::optional<QByteArray> parseTag(const QByteArray& line)
{
    return parseHexLine(line, kRunTag);
}

std::optional<QByteArray> parseRunKey(const QByteArray& sealedLine)
{
    const std::optional<QByteArray> line = unsealed(sealedLine);
    return line ? parseHexLine(*line, kRunKey) : std::nullopt;
}

// The line of the set's final names.
std::optional<QStringList> parseTargets(const QByteArray& sealedLine)
{
    const std::optional<QByteArray> line = unsealed(sealedLine);
    if (!line)
        return std::nullopt;
    QList<QByteArray> fields = line->split(' ');
    if (fields.takeFirst() != kTargets)
        return std::nullopt;
    QStringList targets;
    for (const QByteArray& f : fields) {
        const QByteArray target = QByteArray::fromHex(f);
        if (!isBareName(target))
            return std::nullopt;
        targets << QFile::decodeName(target);
    }
    return targets;
}

bool parseEntries(const QList<QByteArray>& lines, qsizetype from, SetRecordContents& record)
{
    for (qsizetype i = from; i < lines.size(); ++i) {
        std::optional<SetEntry> e = parseEntry(lines[i]);
        if (!e)
            return false;
        record.entries.push_back(std::move(*e));
    }
    return !record.entries.empty();
}

std::optional<SetRecordContents> parseFirstVersion(const QByteArray& contents)
{
    QList<QByteArray> lines = contents.split('\n');
    // Every line ends with a line feed: a whole record splits into an empty last piece.
    if (lines.size() < 3 || lines.takeLast() != QByteArray() || lines.front() != kFirstLineV1)
        return std::nullopt;
    SetRecordContents record;
    if (lines.back() == kPlacedLine) {
        record.placed = true;
        lines.removeLast();
    }
    if (lines.size() < 2 || lines.back() != kLastLine)
        return std::nullopt;
    lines.removeLast();
    if (const std::optional<QByteArray> tag = parseTag(lines.back())) {
        if (tag->isEmpty())
            return std::nullopt;
        record.runTag = *tag;
        lines.removeLast();
    }
    if (!parseEntries(lines, 1, record))
        return std::nullopt;
    return record;
}

} // namespace

std::optional<SetRecordContents> parseSetRecord(const QByteArray& contents)
{
    if (contents.startsWith(kFirstLineV1 + '\n'))
        return parseFirstVersion(contents);
    const bool opensWithNames = contents.startsWith(kFirstLine + '\n');
    if (!opensWithNames && !contents.startsWith(kFirstLineV2 + '\n'))
        return std::nullopt;
    const QByteArray lastLine = '\n' + kLastLine + ' ';
    const qsizetype last = contents.indexOf(lastLine);
    if (last < 0)
        return std::nullopt;
    const QByteArray body = contents.left(last + 1);
    const qsizetype sumStart = last + lastLine.size();
    const qsizetype sumEnd = contents.indexOf('\n', sumStart);
    if (sumEnd < 0 || contents.mid(sumStart, sumEnd - sumStart) != checksum(body))
        return std::nullopt;
    SetRecordContents record;
    // After the record, the line that says the set stood, whole or cut short by a crash while
    // it was written: either way the set stood.
    const QByteArray after = contents.mid(sumEnd + 1);
    if (!after.isEmpty()) {
        if (!(kPlacedLine + '\n').startsWith(after))
            return std::nullopt;
        record.placed = true;
    }
    QList<QByteArray> lines = body.split('\n');
    lines.removeLast();
    qsizetype from = 1;
    if (opensWithNames) {
        if (lines.size() < 2 || !parseTargets(lines[1]))
            return std::nullopt;
        from = 2;
        if (lines.size() > from) {
            if (const std::optional<QByteArray> key = parseRunKey(lines[from])) {
                if (key->isEmpty())
                    return std::nullopt;
                record.runKey = *key;
                ++from;
            }
        }
    }
    if (lines.size() > from) {
        if (const std::optional<QByteArray> tag = parseTag(lines[from])) {
            if (tag->isEmpty())
                return std::nullopt;
            record.runTag = *tag;
            ++from;
        }
    }
    if (!parseEntries(lines, from, record))
        return std::nullopt;
    return record;
}

DamagedSetRecord readDamagedSetRecord(const QByteArray& contents)
{
    DamagedSetRecord damaged;
    // Only whole lines: a line cut short names less than it seems to.
    QList<QByteArray> lines = contents.split('\n');
    lines.removeLast();
    if (contents.startsWith(kFirstLine + '\n')) {
        if (lines.size() > 1)
            damaged.targets = parseTargets(lines[1]).value_or(QStringList());
        if (lines.size() > 2)
            damaged.runKey = parseRunKey(lines[2]).value_or(QByteArray());
        return damaged;
    }
    QStringList& targets = damaged.targets;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 7)
            continue;
        const QByteArray target = QByteArray::fromHex(fields[0]);
        if (isBareName(target) && !targets.contains(QFile::decodeName(target)))
            targets << QFile::decodeName(target);
    }
    return damaged;
}

} // namespace os
