#pragma once

#include "VxControlTransacciones.h"

namespace db {
class DataSet;
}

// The transaction control the database dataset and the dBase table share: the changed-state
// flag, the commit and rollback with their optional Yes/No question, deletion and the audit
// columns. What each class does with its own transaction is given by the steps below.
//
// Holds a reference to the dataset the class derives from: the dataset base must be listed
// (and so built) before this one.
class TvxTransaccionesDataSet : public TvxControlTransacciones {
public:
    // No transaction or nothing changed: true, nothing done. On No to TextoAvisoCommit: rolls
    // back and returns false. A failed commit shows its message and returns false, except when
    // the attachment is gone: then the engine's error is thrown (nothing can be kept pending).
    bool Commit(bool Aviso);
    // No transaction or nothing changed, or No to TextoAvisoRollback: false, nothing done.
    bool Rollback(bool Aviso);
    void EstadoModificado() { m_modificado = true; }
    bool GetEstadoModificado() const { return m_modificado; }
    void SetEstadoModificado(bool Estado) { m_modificado = Estado; }
    // A record was deleted: changed, and committed at once under CommitOnDelete.
    void Borrado();
    // Fills the audit columns of an inserted or edited record with the user and the time.
    // Throws db::FieldNotFound when a column the state needs is missing.
    void PasarAuditoria(int Usuario);
    bool ExistenCamposAuditoria() const;

protected:
    explicit TvxTransaccionesDataSet(db::DataSet& dataSet) : m_dataSet(dataSet) {}
    ~TvxTransaccionesDataSet() = default;
    TvxTransaccionesDataSet(const TvxTransaccionesDataSet&) = delete;
    TvxTransaccionesDataSet& operator=(const TvxTransaccionesDataSet&) = delete;

    // There is a transaction the commits and rollbacks act on.
    virtual bool hayTransaccion() const = 0;
    // The commit itself; what it throws is shown and Commit returns false.
    virtual void confirmarTransaccion() = 0;
    // After a commit that succeeded.
    virtual void trasConfirmar() {}
    // The rollback itself, past the question; its result is Rollback's.
    virtual bool deshacerTransaccion() = 0;

    bool m_modificado = false;

private:
    db::DataSet& m_dataSet;
};
