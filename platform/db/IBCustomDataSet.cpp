/*
 * Runs the Firebird dataset's select from start to finish. Prepare makes the select once through
 * makeStatement, on the bound database and transaction. InternalOpen binds GetParams and executes
 * the select, and each InternalFetch call copies one row into the caller's vector. Whenever
 * m_select is dropped, freeStatements is called too, so subclasses can drop their own statements
 * with it. An ending transaction only closes the cursor; a lost one also drops the statements and
 * unregisters the dataset.
 */
#include "db/IBCustomDataSet.h"

#include "db/Error.h"
#include "db/IBDatabase.h"
#include "db/SqlText.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace db {

namespace {

// Numeric splits on scale: a scale of 2 gives Float, a scale of 0 gives LargeInt.
FieldType fieldTypeOf(const fb::ColumnInfo& column)
{
    switch (column.type) {
    case fb::ColumnType::SmallInt: return FieldType::SmallInt;
    case fb::ColumnType::Integer: return FieldType::Integer;
    case fb::ColumnType::BigInt: return FieldType::LargeInt;
    case fb::ColumnType::Float:
    case fb::ColumnType::Double: return FieldType::Float;
    case fb::ColumnType::Numeric: return column.scale > 0 ? FieldType::Float : FieldType::LargeInt;
    case fb::ColumnType::Char:
    case fb::ColumnType::VarChar: return FieldType::String;
    case fb::ColumnType::Timestamp: return FieldType::DateTime;
    case fb::ColumnType::Date: return FieldType::Date;
    case fb::ColumnType::Time: return FieldType::Time;
    case fb::ColumnType::TextBlob: return FieldType::Memo;
    case fb::ColumnType::Blob: return FieldType::Blob;
    case fb::ColumnType::Boolean: return FieldType::Boolean;
    }
    // Reached only for a column type the switch does not list; such a column reads as a string.
    return FieldType::String;
}

} // namespace

IBCustomDataSet::IBCustomDataSet(const QString& name) : DataSet(name) {}

IBCustomDataSet::~IBCustomDataSet()
{
    try {
        Close();
    } catch (...) {
        // Closing only ends a cursor; nothing to report from a destructor.
    }
    m_select.reset();
}

void IBCustomDataSet::unbind()
{
    Close();
    UnPrepare();
}

// Unlike UnPrepare, this drops the statements without closing a cursor first; the next Prepare
// makes them again.
void IBCustomDataSet::statementsInvalid()
{
    m_select.reset();
    freeStatements();
}

void IBCustomDataSet::activate()
{
    activeTransaction(DatabaseCheck::SameAsTransaction);
}

std::unique_ptr<fb::Statement> IBCustomDataSet::makeStatement(const QString& sql)
{
    activate();
    // An all-blank text is refused before any statement object is made.
    if (sql.trimmed().isEmpty())
        throw Error(QStringLiteral("SQL text is empty"));
    return std::make_unique<fb::Statement>(Database()->handle(), Transaction()->handle(), sql);
}

void IBCustomDataSet::Prepare()
{
    activate();
    // An existing select is kept, so new select text takes effect only after selectTextChanged
    // drops the old statement.
    if (!m_select)
        m_select = makeStatement(SelectText());
}

void IBCustomDataSet::UnPrepare()
{
    if (Active())
        Close();
    m_select.reset();
    freeStatements();
}

bool IBCustomDataSet::Prepared() const
{
    return m_select && m_select->isPrepared();
}

void IBCustomDataSet::selectTextChanged()
{
    Close();
    UnPrepare();
    GetParams().Rebuild(sqlParameterNames(SelectText()));
}

void IBCustomDataSet::bindParams(fb::Statement& statement) const
{
    bindParameters(GetParams(), statement);
}

void IBCustomDataSet::InternalOpen()
{
    Prepare();
    bindParams(*m_select);
    // The cursor stays open in the dataset's transaction for InternalFetch to read.
    m_select->execute(Transaction()->handle());
}

std::vector<FieldDef> IBCustomDataSet::InternalFieldDefs() const
{
    std::vector<FieldDef> defs;
    // Before Prepare there are no columns to describe, so there are no field definitions.
    if (!m_select)
        return defs;
    for (const fb::ColumnInfo& column : m_select->columns()) {
        FieldDef def;
        def.name = column.alias.isEmpty() ? column.name : column.alias;
        def.type = fieldTypeOf(column);
        // Only strings carry a size; every other type reports 0.
        def.size = def.type == FieldType::String ? column.size : 0;
        def.decimals = column.scale;
        def.required = !column.nullable;
        // Origin is set only for a column that comes from a table, as "TABLE.COLUMN".
        if (!column.relation.isEmpty())
            def.origin = column.relation + QLatin1Char('.') + column.name;
        defs.push_back(def);
    }
    return defs;
}

bool IBCustomDataSet::InternalFetch(std::vector<QVariant>& values, qint64& /*sourceKey*/)
{
    // No statement, or no open cursor, reads as the end of the rows rather than an error.
    if (!m_select || !m_select->hasOpenCursor())
        return false;
    if (!m_select->fetch())
        return false;
    // Only as many columns as the caller sized `values` for are copied; a NULL column becomes an
    // invalid QVariant.
    for (std::size_t c = 0; c < values.size(); ++c) {
        const int column = static_cast<int>(c);
        values[c] = m_select->isNull(column) ? QVariant() : m_select->value(column);
    }
    return true;
}

void IBCustomDataSet::InternalClose()
{
    if (m_select)
        m_select->closeCursor();
}

void IBCustomDataSet::transactionEnding()
{
    // Only the cursor is closed; the prepared statements are kept.
    Close();
}

void IBCustomDataSet::transactionLost()
{
    // Unlike transactionEnding, the statements go too and the dataset unregisters.
    Close();
    m_select.reset();
    freeStatements();
    unregister();
}

} // namespace db
