#pragma once

#include "db/IBCustomDataSet.h"
#include "db/SqlText.h"

namespace db {

// Read-only Firebird query. Changing its SQL closes and unprepares it and rebuilds its
// parameters (values of names that stay are kept). ExecSQL runs a statement that returns no
// rows (update, delete, insert, execute procedure) in the transaction, started when needed.
class IBQuery : public IBCustomDataSet {
public:
    explicit IBQuery(const QString& name = {});
    ~IBQuery() override;

    SqlText& SQL() { return m_sql; }
    const SqlText& SQL() const { return m_sql; }

    void ExecSQL();
    long RowsAffected() const { return m_rowsAffected; }

    bool CanModify() const override { return false; }

protected:
    QString SelectText() const override;

private:
    SqlText m_sql;
    long m_rowsAffected = -1;
};

} // namespace db
