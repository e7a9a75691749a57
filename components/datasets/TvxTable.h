#pragma once

#include "VxDescriptoresDataSet.h"
#include "VxTransaccionesDataSet.h"

#include "db/DbfTable.h"

// The engine database whose transaction a dBase table's commits and rollbacks act on. dBase
// files have no transactions of their own: the session that holds the tables supplies one when
// it has any. Nothing in this system does (every table runs with ControlTransacciones off).
class TvxBaseDatosTabla {
public:
    virtual ~TvxBaseDatosTabla() = default;
    virtual bool InTransaction() const = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;      // ends the transaction
    virtual void Rollback() = 0;    // ends the transaction
};

// The dBase table of the Conta Plus delivery, with the transaction settings of TvxIBDataSet but
// its own steps: a transaction is started only under ControlTransacciones, commits are full
// commits that end it (the next one is started at once), a failed commit shows its message and
// returns false, a failed rollback reaches the caller, and errors of the audit step are
// swallowed so that the post goes on. Carries field display descriptors.
class TvxTable : public db::DbfTable,
                 public TvxTransaccionesDataSet,
                 public TvxDescriptoresDataSet {
public:
    explicit TvxTable(const QString& name = {});
    ~TvxTable() override;

    // Not owned; none by default.
    TvxBaseDatosTabla* Database() const { return m_database; }
    void SetDatabase(TvxBaseDatosTabla* database) { m_database = database; }

    void ComenzarTransaccion();

protected:
    void DoAfterClose() override;
    void DoAfterDelete() override;
    void DoAfterOpen() override;
    void DoAfterPost() override;
    void DoBeforeCancel() override;
    void DoBeforeDelete() override;
    void DoBeforeOpen() override;
    void DoBeforePost() override;
    void DoBeforeScroll() override;

    bool hayTransaccion() const override;
    void confirmarTransaccion() override;
    bool deshacerTransaccion() override;

private:
    TvxBaseDatosTabla* m_database = nullptr;
    bool m_estoyEnBorrado = false;
    bool m_primeraEntradaBeforePost = true;
};
