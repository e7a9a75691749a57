#pragma once

#include "db/DataSet.h"
#include "db/TransactionBinding.h"

#include <memory>

namespace fb {
class Statement;
}

namespace db {

// Common part of the Firebird datasets: a select statement on a Database and Transaction, its
// parameters (GetParams, rebuilt when the select text changes, keeping the values of the names
// that stay), Prepare/UnPrepare. Opening connects the database and starts the transaction when
// needed, prepares, binds the parameters and runs the select; rows are then read on demand as
// DataSet says. Transaction and database are not owned (the transaction defaults to the
// database's DefaultTransaction). Errors of Firebird reach the caller as fb::Error.
class IBCustomDataSet : public DataSet, public TransactionBinding {
public:
    explicit IBCustomDataSet(const QString& name = {});
    ~IBCustomDataSet() override;

    // Growth of the row cache, in rows (a setting; reading is on demand either way).
    int BufferChunks() const { return m_bufferChunks; }
    void SetBufferChunks(int rows) { m_bufferChunks = rows > 0 ? rows : 1; }
    // Kept as a setting: IBDataSet reads a posted row again whenever it has a RefreshSQL.
    bool ForcedRefresh() const { return m_forcedRefresh; }
    void SetForcedRefresh(bool forced) { m_forcedRefresh = forced; }

    void Prepare();
    void UnPrepare();
    bool Prepared() const;

protected:
    // The select text the dataset reads with.
    virtual QString SelectText() const = 0;
    // The select text changed: closes, unprepares, rebuilds the parameters.
    void selectTextChanged();

    void InternalOpen() override;
    std::vector<FieldDef> InternalFieldDefs() const override;
    bool InternalFetch(std::vector<QVariant>& values, qint64& sourceKey) override;
    void InternalClose() override;

    void transactionEnding() override;
    void transactionLost() override;
    void unbind() override;
    void statementsInvalid() override;

    // Checks database and transaction, connects and starts them.
    void activate();
    // Sets each parameter of `statement` from GetParams().
    void bindParams(fb::Statement& statement) const;
    // Makes and prepares a statement on this dataset's database and transaction.
    std::unique_ptr<fb::Statement> makeStatement(const QString& sql);
    // The prepared select (nullptr when not prepared).
    fb::Statement* selectStatement() const { return m_select.get(); }
    // Called by UnPrepare and when the transaction is lost: free other statements.
    virtual void freeStatements() {}

private:
    int m_bufferChunks = 1000;
    bool m_forcedRefresh = false;
    std::unique_ptr<fb::Statement> m_select;
};

} // namespace db
