/*
 * Keeps the query's SQL text for its dataset base, which reads it through SelectText and hears of
 * each change; ExecSQL executes it once to record the affected rows.
 */
#include "db/IBQuery.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace db {

IBQuery::IBQuery(const QString& name) : IBCustomDataSet(name)
{
    m_sql.OnChange = [this] { selectTextChanged(); };
}

IBQuery::~IBQuery()
{
    m_sql.OnChange = nullptr;
}

QString IBQuery::SelectText() const
{
    return m_sql.Text();
}

void IBQuery::ExecSQL()
{
    Close();
    Prepare();
    fb::Statement& statement = *selectStatement();
    bindParams(statement);
    statement.execute(Transaction()->handle());
    m_rowsAffected = statement.affectedRows();
    statement.closeCursor();
}

} // namespace db
