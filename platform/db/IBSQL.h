#pragma once

#include "db/ForwardRead.h"
#include "db/Param.h"
#include "db/SqlText.h"
#include "db/TransactionBinding.h"

#include <memory>

namespace fb {
class Error;
class Statement;
}

namespace db {

// A statement without a dataset. ExecQuery runs it in the transaction (started when needed);
// for a select the first row is current at once (Eof when there is none) and Next moves on;
// FieldByName reads the current row (unknown name: FieldNotFound). Close ends the cursor.
// A select read forward is a ForwardRead: once a hard end of the transaction has closed it
// with rows still to come, Eof and Next throw ReadCutOff until it is executed again.
class IBSQL : public TransactionBinding {
public:
    IBSQL();
    ~IBSQL() override;
    IBSQL(const IBSQL&) = delete;
    IBSQL& operator=(const IBSQL&) = delete;

    SqlText& SQL() { return m_sql; }
    Params& GetParams() { return m_params; }
    Param& ParamByName(const QString& name) { return m_params.ParamByName(name); }

    void Prepare();
    void UnPrepare();
    bool Prepared() const;
    void ExecQuery();
    bool Next();                 // false (and Eof) when there is no further row
    bool Eof() const;
    bool Open() const;           // a cursor is open
    void Close();
    // Rows the last ExecQuery of an insert, update, delete or procedure changed; asked of the
    // engine only when wanted (an insert of a run's many thousand is never asked).
    long RowsAffected() const;

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    const Param& Fields(int index) const { return *m_fields.at(static_cast<std::size_t>(index)); }
    const Param& FieldByName(const QString& name) const;

protected:
    void transactionEnding() override;
    void transactionLost() override;
    void unbind() override { UnPrepare(); }
    void statementsInvalid() override;

private:
    // A held row met under a transaction that carries a HeldRowProbe is handed to it.
    void probeHeldRow(const fb::Error& error, IBTransaction& transaction);
    void readRow();
    // How the cut-off error names the select: the first line of its text.
    QString selectName() const;
    // Takes the count of the last execution from its statement before the statement goes.
    void keepRowsAffected() noexcept;

    SqlText m_sql;
    Params m_params;
    std::unique_ptr<fb::Statement> m_statement;
    std::vector<std::unique_ptr<Param>> m_fields;
    bool m_eof = true;
    ForwardRead m_read;
    mutable long m_rowsAffected = -1;
    mutable bool m_rowsAffectedPending = false;   // m_statement holds the count
};

} // namespace db
