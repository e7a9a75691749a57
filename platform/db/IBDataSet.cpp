/*
 * Writes a Firebird dataset's edits through the InsertSQL, ModifySQL and DeleteSQL texts. Each
 * text is prepared once and reused from m_writeStatements, keyed by its exact text.
 * bindFieldParams fills parameters from old values, new values or the dataset's own parameters.
 * runWrite executes the statement and, for a post, reads the row back through RefreshSQL into the
 * values being posted. GEN_ID selects share that cache, which is emptied whenever the base class
 * frees its statements.
 */
#include "db/IBDataSet.h"

#include "db/Error.h"
#include "db/IBDatabase.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QRegularExpression>

namespace db {

namespace {

// Marks a parameter holding a field's value before the edit; matched without regard to case.
const QString oldPrefix = QStringLiteral("OLD_");

// Generator names are written into the statement text, so only plain identifiers pass.
bool isIdentifier(const QString& name)
{
    // A letter, then letters, digits, underscores or dollars: "GEN_ORDERS" passes, "1GEN" does
    // not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

} // namespace

IBDataSet::IBDataSet(const QString& name) : IBCustomDataSet(name)
{
    m_selectSql.OnChange = [this] { selectTextChanged(); };
    SetBufferChunks(1000);
}

IBDataSet::~IBDataSet()
{
    // Cleared first, so no change notification reaches this object while it is being torn down.
    m_selectSql.OnChange = nullptr;
    try {
        Close();
    } catch (...) {
        // Closing only ends a cursor; nothing to report from a destructor.
    }
    m_writeStatements.clear();
}

QString IBDataSet::SelectText() const
{
    return m_selectSql.Text();
}

void IBDataSet::SetGeneratorField(const db::GeneratorField& generator)
{
    // An empty generator name is accepted (isSet is then false); any other name must be a plain
    // identifier.
    if (!generator.generator.isEmpty() && !isIdentifier(generator.generator))
        throw Error(QStringLiteral("Invalid generator name '%1'").arg(generator.generator));
    m_generator = generator;
}

bool IBDataSet::CanModify() const
{
    // True when at least one write text is set; an operation whose text is missing still throws
    // when used.
    return !ReadOnly()
           && (!m_insertSql.IsEmpty() || !m_modifySql.IsEmpty() || !m_deleteSql.IsEmpty());
}

qint64 IBDataSet::NextGeneratorValue(const QString& generator, int increment)
{
    // Checked here as well, since any caller's name is pasted into the statement text.
    if (!isIdentifier(generator))
        throw Error(QStringLiteral("Invalid generator name '%1'").arg(generator));
    // Each generator and increment pair gets its own cached statement: GEN_ID(G, 1) and GEN_ID(G,
    // 5) are two entries.
    fb::Statement& statement = writeStatement(
        QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(increment));
    statement.execute(Transaction()->handle());
    if (!statement.fetch())
        throw Error(QStringLiteral("Generator '%1' gave no value").arg(generator));
    const qint64 value = statement.value(0).toLongLong();
    // Closing the cursor lets the cached statement run again on the next call.
    statement.closeCursor();
    return value;
}

void IBDataSet::DoOnNewRecord()
{
    // The value is drawn when the record is created, and Firebird does not give generator values
    // back, so a cancelled insert still uses one up.
    if (m_generator.isSet() && m_generator.applyEvent == GeneratorApplyEvent::OnNewRecord)
        FieldByName(m_generator.field)
            .SetAsLargeInt(NextGeneratorValue(m_generator.generator, m_generator.incrementBy));
    IBCustomDataSet::DoOnNewRecord();
}

fb::Statement& IBDataSet::writeStatement(const QString& sql)
{
    // Runs even on a cache hit, so the database is connected and the transaction started before
    // the statement executes.
    activate();
    auto it = m_writeStatements.find(sql);
    if (it == m_writeStatements.end())
        it = m_writeStatements.emplace(sql, makeStatement(sql)).first;
    return *it->second;
}

void IBDataSet::freeStatements()
{
    m_writeStatements.clear();
}

void IBDataSet::bindFieldParams(fb::Statement& statement, const std::vector<QVariant>& oldValues,
                                const std::vector<QVariant>& values) const
{
    // For an OLD_ name the field after the prefix is tried first; failing that, the whole name is
    // tried as a field, then as a dataset parameter. For example, :OLD_ID binds the old value of
    // ID.
    for (const QString& name : statement.parameterNames()) {
        if (name.startsWith(oldPrefix, Qt::CaseInsensitive)) {
            if (const Field* f = FindField(name.mid(oldPrefix.size()))) {
                const auto i = static_cast<std::size_t>(f->Index());
                // On insertion oldValues is empty, so every OLD_ parameter binds NULL.
                statement.setParameter(name, i < oldValues.size() ? oldValues[i] : QVariant());
                continue;
            }
        }
        if (const Field* f = FindField(name)) {
            // `values` must hold an entry for every field; its index is not checked.
            statement.setParameter(name, values[static_cast<std::size_t>(f->Index())]);
            continue;
        }
        if (const Param* p = GetParams().FindParam(name)) {
            statement.setParameter(name, p->Value());
            continue;
        }
        throw FieldNotFound(name, SourceTable());
    }
}

void IBDataSet::runWrite(const QString& sql, const std::vector<QVariant>& oldValues,
                         std::vector<QVariant>& values, bool refresh)
{
    fb::Statement& statement = writeStatement(sql);
    bindFieldParams(statement, oldValues, values);
    statement.execute(Transaction()->handle());
    // A delete passes refresh as false; with no RefreshSQL, the posted values stay as given.
    if (!refresh || m_refreshSql.IsEmpty())
        return;
    // The read-back reuses the same bindings, so a key changed by the edit is looked up under its
    // new value.
    fb::Statement& reread = writeStatement(m_refreshSql.Text());
    bindFieldParams(reread, oldValues, values);
    reread.execute(Transaction()->handle());
    // If no row comes back, `values` is left as posted.
    if (reread.fetch()) {
        const auto& columns = reread.columns();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QString& name = columns[c].alias.isEmpty() ? columns[c].name : columns[c].alias;
            const Field* f = FindField(name);
            // Read-back columns fill only data fields; unknown columns and fields of other kinds
            // are skipped.
            if (!f || f->GetFieldKind() != FieldKind::Data)
                continue;
            const int column = static_cast<int>(c);
            values[static_cast<std::size_t>(f->Index())] =
                f->Coerce(reread.isNull(column) ? QVariant() : reread.value(column));
        }
    }
    reread.closeCursor();
}

void IBDataSet::InternalPost(const std::vector<QVariant>& oldValues,
                             std::vector<QVariant>& values, qint64& /*sourceKey*/)
{
    // An empty oldValues means an insertion; an edit passes the row's prior values.
    const bool inserting = oldValues.empty();
    const SqlText& sql = inserting ? m_insertSql : m_modifySql;
    if (sql.IsEmpty())
        throw Error(inserting ? QStringLiteral("Cannot insert into this dataset")
                              : QStringLiteral("Cannot modify this dataset"));
    // OnPost overwrites whatever the field held before posting.
    if (inserting && m_generator.isSet()
        && m_generator.applyEvent == GeneratorApplyEvent::OnPost) {
        const Field& f = FieldByName(m_generator.field);
        values[static_cast<std::size_t>(f.Index())] =
            f.Coerce(NextGeneratorValue(m_generator.generator, m_generator.incrementBy));
    }
    runWrite(sql.Text(), oldValues, values, true);
}

void IBDataSet::InternalDelete(const std::vector<QVariant>& values, qint64 /*sourceKey*/)
{
    if (m_deleteSql.IsEmpty())
        throw Error(QStringLiteral("Cannot delete from this dataset"));
    // The same row is bound as old and new, so :X and :OLD_X give one value; the copy is needed
    // because runWrite takes the new values by non-const reference.
    std::vector<QVariant> current = values;
    runWrite(m_deleteSql.Text(), values, current, false);
}

} // namespace db
