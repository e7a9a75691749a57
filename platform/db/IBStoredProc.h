#pragma once

#include "db/Param.h"
#include "db/TransactionBinding.h"

#include <memory>

namespace fb {
class Statement;
}

namespace db {

// A stored-procedure call. Its parameters are built from the procedure's metadata
// (RDB$PROCEDURE_PARAMETERS: inputs, then outputs) the first time they are needed (GetParams,
// ParamByName, Prepare), connecting the database and starting the transaction when needed.
// ExecProc prepares when needed and runs "EXECUTE PROCEDURE name(:inputs…)" in the transaction
// (started when needed; committing is the caller's); the outputs then hold the returned values
// and keep them after UnPrepare, until the next call. Unknown parameter: db::Error.
class IBStoredProc : public TransactionBinding {
public:
    IBStoredProc();
    ~IBStoredProc() override;
    IBStoredProc(const IBStoredProc&) = delete;
    IBStoredProc& operator=(const IBStoredProc&) = delete;

    const QString& StoredProcName() const { return m_name; }
    void SetStoredProcName(const QString& name);   // unprepares and forgets the parameters

    Params& GetParams();
    Param& ParamByName(const QString& name) { return GetParams().ParamByName(name); }
    int BufferChunks() const { return m_bufferChunks; }
    void SetBufferChunks(int rows) { m_bufferChunks = rows; }

    void Prepare();
    void UnPrepare();
    bool Prepared() const;
    void ExecProc();

protected:
    void transactionEnding() override {}
    void transactionLost() override;
    void unbind() override { UnPrepare(); }
    void statementsInvalid() override;

private:
    void buildParams();
    QString m_name;
    Params m_params;
    bool m_paramsBuilt = false;
    int m_bufferChunks = 1000;
    std::unique_ptr<fb::Statement> m_statement;
};

} // namespace db
