/*
 * Runs one SQL text as a bare statement in a transaction. Changing the text unprepares the
 * statement and rebuilds the parameters, and Prepare creates the statement only when there is
 * none. ExecQuery binds, executes, and then either fetches the first row of a select or marks the
 * row count as pending. That count is asked of the engine only when RowsAffected is called, or
 * just before the statement is freed. The transaction hooks close the cursor, and losing the
 * transaction or its statements drops the statement and forgets the count.
 */
#include "db/IBSQL.h"

#include "db/Error.h"
#include "db/HeldRowProbe.h"
#include "db/IBDatabase.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace db {

IBSQL::IBSQL()
{
    m_sql.OnChange = [this] {
        UnPrepare();
        m_params.Rebuild(sqlParameterNames(m_sql.Text()));
    };
}

IBSQL::~IBSQL()
{
    m_sql.OnChange = nullptr;
    m_statement.reset();
}

void IBSQL::Prepare()
{
    // Taken before the early return, so every Prepare goes through activeTransaction, even when
    // the statement already exists.
    IBTransaction* transaction = activeTransaction();
    if (m_statement)
        return;
    if (m_sql.IsEmpty())
        throw Error(QStringLiteral("SQL text is empty"));
    m_statement = std::make_unique<fb::Statement>(Database()->handle(), transaction->handle(),
                                                  m_sql.Text());
}

void IBSQL::UnPrepare()
{
    Close();
    // Saves a pending count while the statement can still be asked; after the reset it could not
    // be.
    keepRowsAffected();
    m_statement.reset();
}

long IBSQL::RowsAffected() const
{
    // The first call after a non-select execution asks the engine; later calls return the cached
    // value. -1 means unknown, and a select also leaves -1.
    if (m_rowsAffectedPending) {
        m_rowsAffected = m_statement->affectedRows();
        m_rowsAffectedPending = false;
    }
    return m_rowsAffected;
}

void IBSQL::keepRowsAffected() noexcept
{
    if (!m_rowsAffectedPending)
        return;
    try {
        RowsAffected();
    } catch (...) {
        // The statement can no longer tell (its attachment is gone): the count is unknown.
        m_rowsAffected = -1;
        m_rowsAffectedPending = false;
    }
}

bool IBSQL::Prepared() const
{
    return m_statement && m_statement->isPrepared();
}

void IBSQL::ExecQuery()
{
    Close();
    m_read.restart();
    Prepare();
    IBTransaction* transaction = activeTransaction();
    bindParameters(m_params, *m_statement);
    // Reset before executing, so a failed execution leaves the count unknown rather than stale.
    m_rowsAffectedPending = false;
    m_rowsAffected = -1;
    try {
        m_statement->execute(transaction->handle());
    } catch (const fb::Error& e) {
        // A lock conflict goes to the transaction's probe, if it has one, before the same error is
        // rethrown.
        probeHeldRow(e, *transaction);
        throw;
    }
    m_fields.clear();
    // The output fields are built anew on each execution. Each is named by the column's alias when
    // there is one, else by its name, and FieldByName matches that name case-insensitively.
    for (const fb::ColumnInfo& column : m_statement->columns())
        m_fields.push_back(
            std::make_unique<Param>(column.alias.isEmpty() ? column.name : column.alias,
                                    ParamDirection::Output));
    const fb::StatementKind kind = m_statement->kind();
    if (kind == fb::StatementKind::Select || kind == fb::StatementKind::SelectForUpdate) {
        // Cleared first, because Next returns false at once while m_eof is set.
        m_eof = false;
        try {
            // A locking select meets a held row at its fetch.
            Next();
        } catch (const fb::Error& e) {
            probeHeldRow(e, *transaction);
            throw;
        }
    } else {
        m_rowsAffectedPending = true;
        // An executed procedure hands back its single row without a fetch, so it is read straight
        // into the fields; other kinds leave the new fields as created.
        if (kind == fb::StatementKind::ExecProcedure)
            readRow();
        m_eof = true;
    }
}

void IBSQL::probeHeldRow(const fb::Error& error, IBTransaction& transaction)
{
    if (error.lockConflict() && transaction.heldRowProbe())
        transaction.heldRowProbe()->probe(*this);
}

void IBSQL::readRow()
{
    for (std::size_t c = 0; c < m_fields.size(); ++c) {
        const int column = static_cast<int>(c);
        m_fields[c]->SetValue(m_statement->isNull(column) ? QVariant()
                                                          : m_statement->value(column));
    }
}

QString IBSQL::selectName() const
{
    return m_sql.Text().section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool IBSQL::Eof() const
{
    // Throws when a hard end of the transaction cut this read off; the lambda supplies the
    // select's name for that error.
    m_read.check([this] { return selectName(); });
    return m_eof;
}

bool IBSQL::Next()
{
    m_read.check([this] { return selectName(); });
    // No statement or no open cursor counts as the end, not as an error.
    if (m_eof || !m_statement || !m_statement->hasOpenCursor()) {
        m_eof = true;
        return false;
    }
    if (!m_statement->fetch()) {
        m_eof = true;
        // Past the last row the fields are cleared, so they no longer show the last row's values.
        for (auto& f : m_fields)
            f->Clear();
        return false;
    }
    readRow();
    return true;
}

bool IBSQL::Open() const
{
    return m_statement && m_statement->hasOpenCursor();
}

void IBSQL::Close()
{
    if (m_statement)
        m_statement->closeCursor();
    m_eof = true;
}

const Param& IBSQL::FieldByName(const QString& name) const
{
    for (const auto& f : m_fields) {
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *f;
    }
    throw FieldNotFound(name);
}

void IBSQL::transactionEnding()
{
    // Must come before Close, which sets m_eof: it tells the read whether rows were still to come,
    // so that a later Eof or Next can throw ReadCutOff.
    m_read.transactionEnded(!m_eof && Open());
    Close();
}

void IBSQL::transactionLost()
{
    m_read.transactionEnded(!m_eof && Open());
    Close();
    // The statement can no longer be asked: the count of its last execution is unknown.
    m_rowsAffectedPending = false;
    m_rowsAffected = -1;
    m_statement.reset();
    unregister();
}

void IBSQL::statementsInvalid()
{
    // Only the statement goes; the cursor flag and the parameters stay, and the next Prepare
    // builds a new statement.
    m_rowsAffectedPending = false;
    m_rowsAffected = -1;
    m_statement.reset();
}

} // namespace db
