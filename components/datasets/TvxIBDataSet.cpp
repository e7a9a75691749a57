/*
 * Hooks the editable database dataset's open, edit, insert, post, delete, scroll and close steps
 * so that commit-retaining runs automatically under ControlTransacciones and the last posted
 * change can be undone. m_estadoAnterior records the kind of that change; it is set when an edit
 * or insert starts and again from the state at post time. trasConfirmar clears it, and
 * deshacerTransaccion uses it to delete an inserted row or refresh an edited one. m_modificado
 * follows pending changes. m_estoyEnBorrado keeps a deletion's own scroll from committing.
 * m_cursor holds the wait cursor from DoBeforeOpen until the opening ends or the dataset closes.
 */
#include "TvxIBDataSet.h"

#include "VxServicios.h"

#include "db/Error.h"
#include "db/IBTransaction.h"

TvxIBDataSet::TvxIBDataSet(const QString& name)
    : db::IBDataSet(name),
      TvxTransaccionesDataSet(static_cast<db::DataSet&>(*this)),
      TvxDescriptoresDataSet(*this, vx::PaqueteXml::IBDataSet)
{
    SetBufferChunks(100);
}

TvxIBDataSet::~TvxIBDataSet()
{
    // Closed here so that closing still runs this class's steps (the commit of a controlled
    // dataset); the base destructor would only run its own.
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; the transaction's owner ends the pending work.
    }
}

bool TvxIBDataSet::transaccionActiva() const
{
    const db::IBTransaction* transaccion = Transaction();
    // A dataset with no transaction assigned counts as inactive.
    return transaccion && transaccion->InTransaction();
}

bool TvxIBDataSet::hayTransaccion() const
{
    // With ControlTransacciones off, the inherited commit and rollback see no transaction even
    // while the shared one is active.
    return transaccionActiva() && ControlTransacciones;
}

void TvxIBDataSet::confirmarTransaccion()
{
    // Commit-retaining keeps the transaction open, so the other datasets sharing it stay usable
    // and transaccionActiva stays true.
    Transaction()->CommitRetaining();
}

void TvxIBDataSet::trasConfirmar()
{
    vx::RecortarMemoria();
    cursorPorDefecto();
    m_modificado = false;
    // The last posted change is stored now: a later rollback has no insertion to take back.
    m_estadoAnterior = 0;
}

bool TvxIBDataSet::deshacerTransaccion()
{
    try {
        Transaction()->RollbackRetaining();
        vx::RecortarMemoria();
        cursorPorDefecto();
        m_modificado = false;
        // The inserted row is gone from the database; take it out of the dataset too. A rolled
        // back modification is read again: what the controls show and the runs read is what
        // the database keeps.
        const int deshecho = m_estadoAnterior;
        m_estadoAnterior = 0;
        // IsEmpty guards the delete. Refresh runs only in Browse state; a record in Edit or Insert
        // is left as it is.
        if (deshecho == 1 && !IsEmpty())
            Delete();
        else if (deshecho == 2 && State() == db::DataSetState::Browse)
            Refresh();
    } catch (const std::exception& error) {
        // When RollbackRetaining itself throws, m_estadoAnterior and m_modificado keep their
        // values, so a later rollback still knows the change.
        vx::MostrarError(error);
        return false;
    }
    return true;
}

void TvxIBDataSet::LimpiarFieldsString()
{
    for (db::Field* field : FieldList()) {
        if (field->GetFieldKind() != db::FieldKind::Data
            || field->DataType() != db::FieldType::String)
            continue;
        // Only a non-null empty text of a data field is cleared, so it is stored as NULL; fields
        // of other kinds are skipped.
        if (!field->IsNull() && field->AsString().isEmpty())
            field->Clear();
    }
}

// ---------------------------------------------------------------- steps

void TvxIBDataSet::DoAfterClose()
{
    // TrasCerrar points each descriptor at whatever field of its name the closed dataset still
    // has.
    UnPrepare();
    m_vx.TrasCerrar(*this);
    db::IBDataSet::DoAfterClose();
    // Pending work of the shared transaction is committed after the base close; an error is shown
    // and the close goes on.
    if (transaccionActiva() && ControlTransacciones) {
        try {
            Transaction()->CommitRetaining();
            m_modificado = false;
        } catch (const std::exception& error) {
            vx::MostrarError(error);
        }
    }
    vx::RecortarMemoria();
}

void TvxIBDataSet::DoAfterDelete()
{
    cursorPorDefecto();
    Borrado();
    // Clearing it lets later scrolls commit again.
    m_estoyEnBorrado = false;
    db::IBDataSet::DoAfterDelete();
}

void TvxIBDataSet::DoAfterEdit()
{
    // DoBeforePost sets it again from the state the record has when it is posted.
    m_estadoAnterior = 2;
    db::IBDataSet::DoAfterEdit();
}

void TvxIBDataSet::DoAfterInsert()
{
    m_estadoAnterior = 1;
    db::IBDataSet::DoAfterInsert();
}

void TvxIBDataSet::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    db::IBDataSet::DoAfterOpen();
    // The opening is finished, so the wait cursor emplaced in DoBeforeOpen ends here.
    cursorPorDefecto();
    ComenzarTransaccion();
    m_modificado = false;
    vx::RecortarMemoria();
}

void TvxIBDataSet::DoAfterPost()
{
    cursorPorDefecto();
    // AvisoCommit is passed so that the question is asked only when the settings ask for it.
    if (ControlTransacciones && CommitOnPost)
        Commit(AvisoCommit);
    db::IBDataSet::DoAfterPost();
}

void TvxIBDataSet::DoBeforeCancel()
{
    m_modificado = false;
    db::IBDataSet::DoBeforeCancel();
}

void TvxIBDataSet::DoBeforeDelete()
{
    // A pending edit or insert is cancelled so that the delete acts on the stored record.
    if (State() == db::DataSetState::Edit || State() == db::DataSetState::Insert
        || State() == db::DataSetState::SetKey)
        Cancel();
    m_estoyEnBorrado = true;
    m_modificado = true;
    // Work posted earlier is committed without the question before the row is removed.
    if (ControlTransacciones)
        Commit(false);
    db::IBDataSet::DoBeforeDelete();
}

void TvxIBDataSet::DoBeforeEdit()
{
    m_modificado = true;
    // With CommitOnPost, work posted earlier is committed before the edit starts.
    if (ControlTransacciones && CommitOnPost)
        Commit(false);
    db::IBDataSet::DoBeforeEdit();
}

void TvxIBDataSet::DoBeforeInsert()
{
    if (ControlTransacciones && CommitOnPost)
        m_modificado = true;
    db::IBDataSet::DoBeforeInsert();
}

void TvxIBDataSet::DoBeforeOpen()
{
    // The cursor ends in DoAfterOpen, in InternalClose on a failed opening, or in one of the catch
    // blocks below.
    m_cursor.emplace();
    try {
        m_vx.Construir(*this);
        ComenzarTransaccion();
    } catch (const std::exception& error) {
        // A descriptor or lookup error is shown and the cursor ends, but the opening still goes
        // on.
        vx::MostrarMensaje(vx::TextoError(error));
        cursorPorDefecto();
    }
    try {
        db::IBDataSet::DoBeforeOpen();
    } catch (...) {
        // The opening stops here, before anything would end the wait cursor.
        cursorPorDefecto();
        throw;
    }
}

void TvxIBDataSet::DoBeforePost()
{
    m_modificado = true;
    ComenzarTransaccion();
    LimpiarFieldsString();
    // Example: posting a new record gives 1, an edited one gives 2, and any other state gives 0.
    if (State() == db::DataSetState::Insert)
        m_estadoAnterior = 1;
    else if (State() == db::DataSetState::Edit)
        m_estadoAnterior = 2;
    else
        m_estadoAnterior = 0;
    if (ControlAuditoria)
        PasarAuditoria(IdUsuarioActivo);
    db::IBDataSet::DoBeforePost();
}

void TvxIBDataSet::DoBeforeScroll()
{
    db::IBDataSet::DoBeforeScroll();
    // The base step runs first. While a deletion moves the cursor, no commit is made.
    if (CommitOnScroll && ControlTransacciones && !m_estoyEnBorrado)
        Commit(AvisoCommit);
}

void TvxIBDataSet::DoOnNewRecord()
{
    for (db::Field* field : FieldList()) {
        // Only null floating-point data fields are set, so a value stored by the base step or
        // event that follows still wins.
        if (field->GetFieldKind() == db::FieldKind::Data && field->IsFloat() && field->IsNull())
            field->SetAsFloat(0);
    }
    db::IBDataSet::DoOnNewRecord();
}

void TvxIBDataSet::InternalClose()
{
    cursorPorDefecto();
    db::IBDataSet::InternalClose();
}
