#include "db/DbfTable.h"

#include "db/Error.h"
#include "fmt/Cp1252.h"
#include "os/FileOperations.h"
#include "os/Reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>

namespace db {

namespace {

// dBase language driver byte for Windows ANSI (cp1252).
const char* const ansiCodePage = "LDID/87";

// The first bytes of a dBase header: version, date of last update (year since 1900, month,
// day), record count (4 bytes), header length and record length (2 bytes each), little-endian.
constexpr int dbaseHeaderPrefix = 12;

struct Column {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

QByteArray encode(const QString& text)
{
    return fmt::toCp1252(text);
}

QString decode(const char* bytes)
{
    return fmt::fromCp1252(QByteArray(bytes));
}

FieldType typeOf(const Column& column)
{
    switch (column.type) {
    case 'N':
    case 'F':
        if (column.decimals > 0)
            return FieldType::Float;
        return column.width <= 9 ? FieldType::Integer : FieldType::LargeInt;
    case 'D':
        return FieldType::Date;
    case 'L':
        return FieldType::Boolean;
    case 'M':
        return FieldType::Memo;
    default:
        return FieldType::String;
    }
}

// The header's date of last update, which dBase readers show as the table's date: today's for
// whatever this handle writes (shapelib would otherwise keep the date it was created or opened
// with, a fixed 1995 date for a new file). Written with the header, that is only when the
// table changes.
void stampToday(DBFHandle dbf)
{
    const QDate today = os::hoy();
    DBFSetLastModifiedDate(dbf, today.year() - 1900, today.month(), today.day());
}

// The file shapelib reads and writes, through stdio as its own default hooks do, keeping the
// first error the system gave on a write, seek or flush: shapelib ignores those results, so a
// full disk would otherwise leave a cut table behind without a word.
struct TrackedFile {
    std::FILE* fp = nullptr;
    int error = 0;

    void keep(int code)
    {
        if (error == 0)
            error = code != 0 ? code : EIO;
    }
};

TrackedFile* tracked(SAFile file)
{
    return reinterpret_cast<TrackedFile*>(file);
}

SAFile trackedOpen(const char* name, const char* access)
{
    std::FILE* fp = std::fopen(name, access);
    // shapelib holds the file until it calls trackedClose.
    return fp ? reinterpret_cast<SAFile>(std::make_unique<TrackedFile>(TrackedFile{fp, 0}).release())
              : nullptr;
}

SAOffset trackedRead(void* data, SAOffset size, SAOffset count, SAFile file)
{
    return std::fread(data, size, count, tracked(file)->fp);
}

SAOffset trackedWrite(void* data, SAOffset size, SAOffset count, SAFile file)
{
    TrackedFile* f = tracked(file);
    const SAOffset written = std::fwrite(data, size, count, f->fp);
    if (written < count)
        f->keep(errno);
    return written;
}

SAOffset trackedSeek(SAFile file, SAOffset offset, int whence)
{
    TrackedFile* f = tracked(file);
    // Seeking writes out what stdio holds: that is where a full disk shows.
    const int result = std::fseek(f->fp, static_cast<long>(offset), whence);
    if (result != 0)
        f->keep(errno);
    return static_cast<SAOffset>(result);
}

SAOffset trackedTell(SAFile file)
{
    return static_cast<SAOffset>(std::ftell(tracked(file)->fp));
}

int trackedFlush(SAFile file)
{
    TrackedFile* f = tracked(file);
    const int result = std::fflush(f->fp);
    if (result != 0)
        f->keep(errno);
    return result;
}

int trackedClose(SAFile file)
{
    const std::unique_ptr<TrackedFile> f(tracked(file));
    return std::fclose(f->fp);
}

SAHooks* trackedHooks()
{
    static SAHooks hooks = [] {
        SAHooks h;
        SASetupDefaultHooks(&h);
        h.FOpen = trackedOpen;
        h.FRead = trackedRead;
        h.FWrite = trackedWrite;
        h.FSeek = trackedSeek;
        h.FTell = trackedTell;
        h.FFlush = trackedFlush;
        h.FClose = trackedClose;
        return h;
    }();
    return &hooks;
}

// Writes out what shapelib still holds of `dbf` (the current record, the header) and throws
// os::FileError with the system's reason when any write to it was refused.
void checkWritten(DBFHandle dbf, const QString& path)
{
    DBFUpdateHeader(dbf);
    if (dbf->sHooks.FWrite != trackedWrite)
        return;
    if (const int error = tracked(dbf->fp)->error)
        throw os::FileError(path, std::error_code(error, std::generic_category()));
}

} // namespace

struct DbfTable::Handle {
    DBFHandle dbf = nullptr;
    std::vector<Column> columns;
    int next = 0;   // next record number to read

    ~Handle()
    {
        if (dbf)
            DBFClose(dbf);
    }
};

DbfTable::DbfTable(const QString& name) : DataSet(name) {}

DbfTable::~DbfTable()
{
    try {
        Close();
    } catch (...) {
        // Closing releases the file; nothing to report from a destructor.
    }
}

void DbfTable::SetDatabaseName(const QString& folder)
{
    CheckInactive();
    m_databaseName = folder;
}

void DbfTable::SetTableName(const QString& table)
{
    CheckInactive();
    m_tableName = table;
}

QString DbfTable::FilePath() const
{
    QString file = m_tableName;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".dbf");
    if (m_databaseName.isEmpty() || QFileInfo(file).isAbsolute())
        return file;
    return QDir(m_databaseName).filePath(file);
}

bool DbfTable::Exists() const
{
    return QFileInfo::exists(FilePath());
}

void DbfTable::InternalOpen()
{
    const QString path = FilePath();
    auto handle = std::make_unique<Handle>();
    handle->dbf = DBFOpenLL(QFile::encodeName(path).constData(), "rb+", trackedHooks());
    if (!handle->dbf)
        throw Error(QStringLiteral("Cannot open table '%1'").arg(path));
    stampToday(handle->dbf);
    const int count = DBFGetFieldCount(handle->dbf);
    for (int i = 0; i < count; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle->dbf, i, name, &width, &decimals);
        handle->columns.push_back(
            Column{QString::fromLatin1(name).trimmed().toUpper(),
                   DBFGetNativeFieldType(handle->dbf, i), width, decimals});
    }
    m_handle = std::move(handle);
}

std::vector<FieldDef> DbfTable::InternalFieldDefs() const
{
    std::vector<FieldDef> defs;
    if (!m_handle)
        return defs;
    for (const Column& column : m_handle->columns) {
        FieldDef def;
        def.name = column.name;
        def.type = typeOf(column);
        def.size = column.width;
        def.decimals = column.decimals;
        defs.push_back(def);
    }
    return defs;
}

bool DbfTable::InternalFetch(std::vector<QVariant>& values, qint64& sourceKey)
{
    if (!m_handle)
        return false;
    DBFHandle dbf = m_handle->dbf;
    const int records = DBFGetRecordCount(dbf);
    while (m_handle->next < records && DBFIsRecordDeleted(dbf, m_handle->next))
        ++m_handle->next;
    if (m_handle->next >= records)
        return false;
    const int record = m_handle->next++;
    for (std::size_t c = 0; c < m_handle->columns.size() && c < values.size(); ++c) {
        const Column& column = m_handle->columns[c];
        const int field = static_cast<int>(c);
        // shapelib returns the text trimmed of blanks, in a buffer reused by the next call.
        const QString raw = decode(DBFReadStringAttribute(dbf, record, field));
        QVariant value;
        switch (column.type) {
        case 'N':
        case 'F': {
            bool ok = false;
            const double number = raw.trimmed().toDouble(&ok);
            if (ok)
                value = column.decimals > 0 ? QVariant(number)
                                            : QVariant::fromValue(std::llround(number));
            break;
        }
        case 'D': {
            const QDate date = QDate::fromString(raw.trimmed(), QStringLiteral("yyyyMMdd"));
            if (date.isValid())
                value = date;
            break;
        }
        case 'L': {
            const QString flag = raw.trimmed().toUpper();
            if (flag == QLatin1String("T") || flag == QLatin1String("Y"))
                value = true;
            else if (flag == QLatin1String("F") || flag == QLatin1String("N"))
                value = false;
            break;
        }
        default:
            value = raw;
            break;
        }
        values[c] = value;
    }
    sourceKey = record;
    return true;
}

void DbfTable::InternalClose()
{
    m_handle.reset();
}

namespace {

// The bytes dBase stores for a value: text cut to the width, numbers right-aligned with "."
// (never the process decimal separator), dates as YYYYMMDD, blanks for null.
QByteArray storedBytes(const Column& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.type) {
    case 'N':
    case 'F': {
        const double number = value.toDouble();
        QByteArray text = QByteArray::number(number, 'f', column.decimals);
        if (text.size() > column.width)
            throw Error(QStringLiteral("Value too wide for column '%1'").arg(column.name));
        return text.rightJustified(column.width, ' ');
    }
    case 'D':
        return value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    case 'L':
        return value.toBool() ? QByteArray("T") : QByteArray("F");
    default:
        return encode(value.toString()).left(column.width);
    }
}

} // namespace

void DbfTable::InternalPost(const std::vector<QVariant>& /*oldValues*/,
                            std::vector<QVariant>& values, qint64& sourceKey)
{
    if (!m_handle)
        throw Error(QStringLiteral("Table '%1' is not open").arg(FilePath()));
    DBFHandle dbf = m_handle->dbf;
    const int record = sourceKey >= 0 ? static_cast<int>(sourceKey) : DBFGetRecordCount(dbf);
    for (std::size_t c = 0; c < m_handle->columns.size(); ++c) {
        const Column& column = m_handle->columns[c];
        const Field* field = FindField(column.name);
        const QVariant value = field ? values[static_cast<std::size_t>(field->Index())]
                                     : QVariant();
        QByteArray bytes = storedBytes(column, value);
        if (!DBFWriteAttributeDirectly(dbf, record, static_cast<int>(c), bytes.data()))
            throw Error(QStringLiteral("Cannot write table '%1'").arg(FilePath()));
    }
    checkWritten(dbf, FilePath());
    if (sourceKey < 0 && record >= m_handle->next)
        m_handle->next = record + 1;
    sourceKey = record;
}

void DbfTable::InternalDelete(const std::vector<QVariant>& /*values*/, qint64 sourceKey)
{
    if (!m_handle || sourceKey < 0)
        throw Error(QStringLiteral("Cannot delete from table '%1'").arg(FilePath()));
    if (!DBFMarkRecordDeleted(m_handle->dbf, static_cast<int>(sourceKey), 1))
        throw Error(QStringLiteral("Cannot write table '%1'").arg(FilePath()));
}

void DbfTable::CreateTable()
{
    CheckInactive();
    const QString path = FilePath();
    QFile::remove(path);
    DBFHandle dbf = DBFCreateLL(QFile::encodeName(path).constData(), ansiCodePage, trackedHooks());
    if (!dbf)
        throw Error(QStringLiteral("Cannot create table '%1'").arg(path));
    stampToday(dbf);
    for (const Field* f : FieldList()) {
        if (f->GetFieldKind() != FieldKind::Data)
            continue;
        const QByteArray name = f->FieldName().toUpper().left(XBASE_FLDNAME_LEN_WRITE).toLatin1();
        char type = 'C';
        int width = f->Size();
        int decimals = 0;
        switch (f->DataType()) {
        case FieldType::String:
            width = width > 0 ? width : 10;
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::LargeInt:
            type = 'N';
            width = width > 0 ? width : 10;
            break;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::Bcd:
            type = 'N';
            width = width > 0 ? width : 15;
            decimals = f->Decimals();
            break;
        case FieldType::Date:
            type = 'D';
            width = 8;
            break;
        case FieldType::Boolean:
            type = 'L';
            width = 1;
            break;
        default:
            DBFClose(dbf);
            throw Error(QStringLiteral("Field '%1' has no dBase column type").arg(f->FieldName()));
        }
        if (DBFAddNativeFieldType(dbf, name.constData(), type, width, decimals) < 0) {
            DBFClose(dbf);
            throw Error(QStringLiteral("Cannot add column '%1' to table '%2'")
                            .arg(f->FieldName(), path));
        }
    }
    try {
        checkWritten(dbf, path);
    } catch (...) {
        DBFClose(dbf);
        throw;
    }
    DBFClose(dbf);
}

void DbfTable::EmptyTable()
{
    const bool wasActive = Active();
    Close();
    const QString path = FilePath();
    // In place, through the dBase header itself: the header stays byte for byte what it was
    // (a template of another program may carry more than shapelib writes), emptying needs no
    // room on the disk, and shapelib's clone would crash when a full disk cuts the copy.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw Error(QStringLiteral("Cannot open table '%1'").arg(path));
    QByteArray header = file.read(dbaseHeaderPrefix);
    if (header.size() != dbaseHeaderPrefix)
        throw Error(QStringLiteral("Cannot open table '%1'").arg(path));
    const qint64 headerLength = static_cast<unsigned char>(header[8])
                                | static_cast<unsigned char>(header[9]) << 8;
    const QDate today = os::hoy();
    header[1] = static_cast<char>(today.year() - 1900);
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
    header.replace(4, 4, QByteArray(4, '\0'));   // record count
    const bool written = file.seek(0) && file.write(header) == header.size()
                         && file.resize(headerLength) && file.seek(headerLength)
                         && file.write("\x1a", 1) == 1 && file.flush();
    if (!written)
        throw os::FileError(path, file.errorString());
    file.close();
    if (wasActive)
        Open();
}

} // namespace db
