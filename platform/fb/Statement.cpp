/*
 * Wraps one prepared Firebird statement. The constructor turns `:Name` parameters into markers,
 * prepares the text and reads the layouts of its input and output messages. setParameter() stores
 * values per name, and execute() encodes them into the input buffer. It then either opens a cursor
 * for a SELECT or runs the statement once. fetch(), value() and isNull() read the current row from
 * the output buffer, and blobs are read in the transaction of the last execute().
 */
#include <firebird/Interface.h>

#include "fb/Statement.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/ParameterParser.h"
#include "fb/ValueCodec.h"

namespace fb {

using namespace Firebird;
using detail::FieldLayout;
using detail::Ref;

struct Statement::Impl {
    Database::Impl* db = nullptr;
    detail::StatusHolder status;
    Ref<IStatement> statement;
    Ref<IMessageMetadata> inMeta;
    Ref<IMessageMetadata> outMeta;
    std::vector<FieldLayout> inFields;
    std::vector<FieldLayout> outFields;
    std::vector<unsigned char> inBuffer;
    std::vector<unsigned char> outBuffer;
    std::vector<ColumnInfo> columns;
    StatementKind kind = StatementKind::Other;

    // For "... :A ... :b ... :a" names is A, B, markerName is 0, 1, 0 and values has two slots, so
    // one value fills both markers of A.
    QStringList names;              // distinct, upper case
    std::vector<int> markerName;    // index into names of each '?' marker
    std::vector<QVariant> values;   // per name

    Ref<IResultSet> cursor;
    Ref<ITransaction> transaction;  // of the last execute: blobs are read in it
    bool hasRow = false;            // the output buffer holds a row
    bool pendingRow = false;        // an EXECUTE PROCEDURE row not yet handed out by fetch()

    void closeCursorQuietly() noexcept
    {
        // Fails when the transaction already ended and took the cursor with it.
        CheckStatusWrapper st(status.get());
        detail::endQuietly(cursor, st, [](IResultSet* r, CheckStatusWrapper* s) { r->close(s); });
    }

    detail::BlobContext blobContext(CheckStatusWrapper& st) const
    {
        return {db->attachment.get(), transaction.get(), &st};
    }
};

namespace {

StatementKind kindOf(unsigned type)
{
    switch (type) {
    case isc_info_sql_stmt_select: return StatementKind::Select;
    case isc_info_sql_stmt_select_for_upd: return StatementKind::SelectForUpdate;
    case isc_info_sql_stmt_insert: return StatementKind::Insert;
    case isc_info_sql_stmt_update: return StatementKind::Update;
    case isc_info_sql_stmt_delete: return StatementKind::Delete;
    case isc_info_sql_stmt_exec_procedure: return StatementKind::ExecProcedure;
    case isc_info_sql_stmt_ddl: return StatementKind::Ddl;
    default: return StatementKind::Other;
    }
}

std::vector<FieldLayout> layoutOf(IMessageMetadata* meta, CheckStatusWrapper& st)
{
    std::vector<FieldLayout> fields;
    const unsigned count = meta->getCount(&st);
    detail::check(st);
    fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        FieldLayout f;
        // The low bit of a Firebird SQL type marks a nullable field; clearing it leaves the base
        // type code, while nullability is read separately in columnsOf().
        f.type = meta->getType(&st, i) & ~1u;
        f.subType = meta->getSubType(&st, i);
        f.length = meta->getLength(&st, i);
        f.scale = meta->getScale(&st, i);
        // Offsets place the value and its null indicator inside the message buffers, which are
        // sized below by getMessageLength().
        f.offset = meta->getOffset(&st, i);
        f.nullOffset = meta->getNullOffset(&st, i);
        detail::check(st);
        fields.push_back(f);
    }
    return fields;
}

std::vector<ColumnInfo> columnsOf(IMessageMetadata* meta, const std::vector<FieldLayout>& fields,
                                  CheckStatusWrapper& st)
{
    std::vector<ColumnInfo> columns;
    columns.reserve(fields.size());
    for (unsigned i = 0; i < fields.size(); ++i) {
        ColumnInfo c;
        c.name = QString::fromLatin1(meta->getField(&st, i));
        c.alias = QString::fromLatin1(meta->getAlias(&st, i));
        c.relation = QString::fromLatin1(meta->getRelation(&st, i));
        c.nullable = meta->isNullable(&st, i);
        detail::check(st);
        c.type = detail::columnType(fields[i]);
        c.size = static_cast<int>(fields[i].length);
        // Firebird gives scale as a negative power of ten: NUMERIC(10,2) has -2, reported here as
        // 2.
        c.scale = -fields[i].scale;
        columns.push_back(std::move(c));
    }
    return columns;
}

} // namespace

Statement::Statement() = default;

Statement::Statement(Database& db, Transaction& tr, const QString& sql)
    : m_impl(std::make_unique<Impl>()), m_sql(sql)
{
    if (!db.isAttached())
        throw UsageError(QStringLiteral("Statement: database not attached"));
    Impl& d = *m_impl;
    d.db = db.impl();
    const detail::ParsedSql parsed = detail::parseParameters(sql);
    for (const QString& name : parsed.positions) {
        qsizetype index = d.names.indexOf(name);
        if (index < 0) {
            d.names.append(name);
            index = d.names.size() - 1;
        }
        d.markerName.push_back(static_cast<int>(index));
    }
    d.values.resize(static_cast<size_t>(d.names.size()));

    CheckStatusWrapper st(d.status.get());
    const QByteArray text = detail::toDb(parsed.sql);
    // Firebird prepares only inside a transaction; a statement made before its transaction
    // starts is prepared in a short one of its own (the prepared statement outlives it).
    Transaction own;
    Transaction* prepareIn = &tr;
    if (!tr.isActive()) {
        own = Transaction(db);
        own.start();
        prepareIn = &own;
    }
    // Prepared in SQL dialect 1, asking for its metadata together with the prepare.
    d.statement = Ref<IStatement>(d.db->attachment->prepare(
        &st, prepareIn->impl()->transaction.get(), 0, text.constData(), 1,
        IStatement::PREPARE_PREFETCH_METADATA));
    detail::check(st);
    // Only the short transaction of our own is committed; a transaction the caller passed is left
    // as it is.
    if (own.isActive())
        own.commit();
    d.kind = kindOf(d.statement->getType(&st));
    detail::check(st);

    d.inMeta = Ref<IMessageMetadata>(d.statement->getInputMetadata(&st));
    detail::check(st);
    d.inFields = layoutOf(d.inMeta.get(), st);
    d.inBuffer.assign(d.inMeta->getMessageLength(&st), 0);
    detail::check(st);
    // A '?' written directly in the SQL becomes an input field with no name, making the counts
    // differ.
    if (d.inFields.size() != d.markerName.size())
        throw UsageError(QStringLiteral("Statement: parameters must be written as :Name"));

    d.outMeta = Ref<IMessageMetadata>(d.statement->getOutputMetadata(&st));
    detail::check(st);
    d.outFields = layoutOf(d.outMeta.get(), st);
    d.outBuffer.assign(d.outMeta->getMessageLength(&st), 0);
    detail::check(st);
    d.columns = columnsOf(d.outMeta.get(), d.outFields, st);
}

Statement::~Statement() noexcept
{
    if (!m_impl || !m_impl->statement)
        return;
    m_impl->closeCursorQuietly();
    CheckStatusWrapper st(m_impl->status.get());
    detail::endQuietly(m_impl->statement, st, [](IStatement* p, CheckStatusWrapper* s) {
        p->free(s);
    });
}

Statement::Statement(Statement&&) noexcept = default;

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The old state moves into a local, and its destructor closes that cursor and frees that
        // statement when this function returns.
        Statement old(std::move(*this));
        m_impl = std::move(other.m_impl);
        m_sql = std::move(other.m_sql);
    }
    return *this;
}

bool Statement::isPrepared() const
{
    return m_impl && m_impl->statement;
}

namespace {

Statement::Impl& require(const std::unique_ptr<Statement::Impl>& impl)
{
    // A default-constructed or moved-from Statement has no Impl; accessors that need a prepared
    // statement go through here and throw UsageError.
    if (!impl || !impl->statement)
        throw UsageError(QStringLiteral("Statement not prepared"));
    return *impl;
}

} // namespace

StatementKind Statement::kind() const
{
    return require(m_impl).kind;
}

QStringList Statement::parameterNames() const
{
    return m_impl ? m_impl->names : QStringList();
}

bool Statement::hasParameter(const QString& name) const
{
    return m_impl && m_impl->names.contains(name.toUpper());
}

void Statement::setParameter(const QString& name, const QVariant& value)
{
    Impl& d = require(m_impl);
    // Called for every parameter of every row posted: compare without building an upper-case copy.
    for (qsizetype i = 0; i < d.names.size(); ++i) {
        // Names are stored upper case, so "id", "Id" and "ID" all set ID; an unknown name throws
        // rather than being ignored.
        if (d.names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            d.values[static_cast<size_t>(i)] = value;
            return;
        }
    }
    throw UsageError(QStringLiteral("Statement: no parameter named %1").arg(name));
}

void Statement::setParameter(int index, const QVariant& value)
{
    Impl& d = require(m_impl);
    // The index counts distinct names in order of first appearance, not markers: with names A, B,
    // index 1 is B.
    if (index < 0 || static_cast<std::size_t>(index) >= d.values.size())
        throw UsageError(QStringLiteral("Statement: no parameter %1").arg(index));
    d.values[static_cast<std::size_t>(index)] = value;
}

void Statement::clearParameters()
{
    Impl& d = require(m_impl);
    // Values otherwise persist across executions, so a statement run once per row needs only its
    // changed parameters set.
    for (QVariant& v : d.values)
        v = QVariant();
}

void Statement::execute(Transaction& tr)
{
    Impl& d = require(m_impl);
    if (!tr.isActive())
        throw UsageError(QStringLiteral("Statement::execute: transaction not active"));
    // A cursor left from an earlier execution is closed and the row flags reset, so value() cannot
    // read a row of that execution.
    d.closeCursorQuietly();
    d.hasRow = false;
    d.pendingRow = false;
    d.transaction = tr.impl()->transaction;

    CheckStatusWrapper st(d.status.get());
    const detail::BlobContext blob = d.blobContext(st);
    for (size_t i = 0; i < d.inFields.size(); ++i)
        detail::encode(d.inBuffer.data(), d.inFields[i],
                       d.values[static_cast<size_t>(d.markerName[i])], blob);

    ITransaction* tra = d.transaction.get();
    if (d.kind == StatementKind::Select || d.kind == StatementKind::SelectForUpdate) {
        d.cursor = Ref<IResultSet>(d.statement->openCursor(&st, tra, d.inMeta.get(),
                                                           d.inBuffer.data(), d.outMeta.get(), 0));
        detail::check(st);
        return;
    }
    // A statement with output, such as EXECUTE PROCEDURE, returns its single row into the output
    // buffer here, and fetch() hands it out once.
    const bool hasOutput = !d.outFields.empty();
    d.statement->execute(&st, tra, d.inMeta.get(), d.inBuffer.data(),
                         hasOutput ? d.outMeta.get() : nullptr,
                         hasOutput ? d.outBuffer.data() : nullptr);
    detail::check(st);
    // Every kind except Other is counted as a write, DDL included.
    if (d.kind != StatementKind::Other)
        detail::countWrite();
    d.hasRow = hasOutput;
    d.pendingRow = hasOutput;
}

bool Statement::fetch()
{
    Impl& d = require(m_impl);
    // A row execute() already placed is handed out before any cursor is looked at; with no cursor
    // the next call returns false.
    if (d.pendingRow) {
        d.pendingRow = false;
        return true;
    }
    if (!d.cursor)
        return false;
    CheckStatusWrapper st(d.status.get());
    const int rc = d.cursor->fetchNext(&st, d.outBuffer.data());
    detail::check(st);
    if (rc == IStatus::RESULT_OK) {
        d.hasRow = true;
        return true;
    }
    // Past the last row the cursor is closed at once, so hasOpenCursor() turns false without
    // waiting for the next execute().
    d.hasRow = false;
    closeCursor();
    return false;
}

void Statement::closeCursor()
{
    Impl& d = require(m_impl);
    d.hasRow = false;
    d.closeCursorQuietly();
}

bool Statement::hasOpenCursor() const
{
    return m_impl && m_impl->cursor;
}

long Statement::affectedRows() const
{
    const Impl& d = require(m_impl);
    // Only these kinds ask the engine for affected records; every other kind returns 0.
    switch (d.kind) {
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete:
    case StatementKind::ExecProcedure:
        break;
    default:
        return 0;
    }
    CheckStatusWrapper st(d.status.get());
    const ISC_UINT64 count = d.statement->getAffectedRecords(&st);
    detail::check(st);
    return static_cast<long>(count);
}

const std::vector<ColumnInfo>& Statement::columns() const
{
    return require(m_impl).columns;
}

int Statement::columnIndex(const QString& aliasOrName) const
{
    const Impl& d = require(m_impl);
    // Aliases are searched before field names, both case-insensitively: for "SELECT a AS b, b AS
    // c", columnIndex("b") is 0, although column 1 is field B.
    for (size_t i = 0; i < d.columns.size(); ++i) {
        if (d.columns[i].alias.compare(aliasOrName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    for (size_t i = 0; i < d.columns.size(); ++i) {
        if (d.columns[i].name.compare(aliasOrName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

const FieldLayout& rowField(const Statement::Impl& d, int column)
{
    // The column is checked before the row, so a bad index is reported even when there is no
    // current row.
    if (column < 0 || static_cast<size_t>(column) >= d.outFields.size())
        throw UsageError(QStringLiteral("Statement: no column %1").arg(column));
    if (!d.hasRow)
        throw UsageError(QStringLiteral("Statement: no current row"));
    return d.outFields[static_cast<size_t>(column)];
}

} // namespace

QVariant Statement::value(int column) const
{
    const Impl& d = require(m_impl);
    const FieldLayout& f = rowField(d, column);
    CheckStatusWrapper st(d.status.get());
    // Blob columns are read through the attachment and the transaction of the last execute().
    return detail::decode(d.outBuffer.data(), f, d.blobContext(st));
}

bool Statement::isNull(int column) const
{
    const Impl& d = require(m_impl);
    // Only the null indicator is read, so no blob context is needed.
    return detail::isNull(d.outBuffer.data(), rowField(d, column));
}

} // namespace fb
