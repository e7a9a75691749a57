#pragma once

#include "VxDescriptoresDataSet.h"
#include "VxTransaccionesDataSet.h"

#include "db/IBDataSet.h"
#include "seam/WaitCursor.h"

#include <optional>

// The editable dataset over the management database. On top of db::IBDataSet: automatic
// commits on post, delete, edit and scroll under ControlTransacciones (with an optional Yes/No
// question), audit columns, empty texts stored as NULL, floating-point fields that start at 0,
// the wait cursor around opening, field display descriptors and the XML data packet.
//
// Commit and Rollback act on the dataset's transaction, which the data module shares among its
// datasets: a commit-retaining commits the pending work of all of them. A failed commit or
// rollback shows the Firebird message (ui::mensaje) and returns false; the changes stay
// pending. A rollback (No to the question included) takes a posted insertion out of the dataset
// and reads a posted modification again, so the record shows what the database keeps. Errors of
// the platform steps (prepare, post, delete) reach the caller.
class TvxIBDataSet : public db::IBDataSet,
                     public TvxTransaccionesDataSet,
                     public TvxDescriptoresDataSet {
public:
    explicit TvxIBDataSet(const QString& name = {});
    ~TvxIBDataSet() override;

    void ComenzarTransaccion() {}
    void LimpiarFieldsString();
    using TvxDescriptoresDataSet::EsCampoValido;
    using TvxDescriptoresDataSet::GuardarXML;

    // Kind of the last posted change: 0 none, 1 insertion, 2 modification.
    int EstadoAnterior() const { return m_estadoAnterior; }

protected:
    void DoAfterClose() override;
    void DoAfterDelete() override;
    void DoAfterEdit() override;
    void DoAfterInsert() override;
    void DoAfterOpen() override;
    void DoAfterPost() override;
    void DoBeforeCancel() override;
    void DoBeforeDelete() override;
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoBeforeOpen() override;
    void DoBeforePost() override;
    void DoBeforeScroll() override;
    void DoOnNewRecord() override;
    // Also reached when an opening fails: the wait cursor of the opening ends there.
    void InternalClose() override;

    bool hayTransaccion() const override;
    void confirmarTransaccion() override;
    void trasConfirmar() override;
    bool deshacerTransaccion() override;

private:
    bool transaccionActiva() const;
    void cursorPorDefecto() { m_cursor.reset(); }

    bool m_estoyEnBorrado = false;
    int m_estadoAnterior = 0;
    std::optional<ui::WaitCursor> m_cursor;
};
