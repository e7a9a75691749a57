/*
 * A dBase table that manages transactions over m_database. Opening starts a transaction when
 * ControlTransacciones is on, and post, delete and scroll commit according to CommitOnPost,
 * CommitOnDelete and CommitOnScroll. A commit or rollback refreshes the rows and starts the next
 * transaction. m_modificado marks pending changes: posting and deleting set it, and cancel, a
 * successful commit, a rollback and opening clear it. m_estoyEnBorrado stops the scroll commit
 * while a delete runs.
 */
#include "TvxTable.h"

#include "VxServicios.h"

#include "db/Error.h"

TvxTable::TvxTable(const QString& name) : db::DbfTable(name) {}

TvxTable::~TvxTable()
{
    try {
        Close();
    } catch (...) {
        // Closing a dBase file has nothing left to report from a destructor.
    }
}

void TvxTable::ComenzarTransaccion()
{
    // Nothing starts without a database, with a transaction already running, or with control off,
    // so calling this again is harmless.
    if (m_database && !m_database->InTransaction() && ControlTransacciones)
        m_database->StartTransaction();
}

bool TvxTable::Commit(bool Aviso)
{
    // With nothing pending, Commit counts as successful.
    if (!m_database || !m_database->InTransaction() || !m_modificado)
        return true;
    // When the user declines, the changes are rolled back without a question and false is
    // returned.
    if (Aviso && !TextoAvisoCommit.isEmpty() && !vx::Confirmar(TextoAvisoCommit)) {
        Rollback(false);
        return false;
    }
    try {
        m_database->Commit();
        m_modificado = false;
        // The rows are reread after the commit, and a new transaction covers further edits.
        Refresh();
        ComenzarTransaccion();
    } catch (const std::exception& error) {
        // On failure m_modificado stays true, so the changes remain pending for a later commit.
        vx::MostrarError(error);
        return false;
    }
    return true;
}

bool TvxTable::Rollback(bool Aviso)
{
    // Unlike Commit, having nothing to undo returns false.
    if (!m_database || !m_database->InTransaction() || !m_modificado)
        return false;
    if (Aviso && !TextoAvisoRollback.isEmpty() && !vx::Confirmar(TextoAvisoRollback))
        return false;
    // Errors of the rollback itself are not caught and reach the caller.
    m_database->Rollback();
    m_modificado = false;
    Refresh();
    ComenzarTransaccion();
    return true;
}

void TvxTable::Borrado()
{
    // A delete always marks a pending change, and it commits without a question only when both
    // flags are on.
    m_modificado = true;
    if (CommitOnDelete && ControlTransacciones)
        Commit(false);
}

void TvxTable::PasarAuditoria(int Usuario)
{
    if (!ExistenCamposAuditoria())
        return;
    // An insert fills the creation columns and an edit fills the modification columns; any other
    // state writes nothing.
    if (State() == db::DataSetState::Insert) {
        FieldByName(QStringLiteral("UsuarioAlta")).SetAsInteger(Usuario);
        FieldByName(QStringLiteral("FechaAlta")).SetAsDateTime(QDateTime::currentDateTime());
    } else if (State() == db::DataSetState::Edit) {
        FieldByName(QStringLiteral("UsuarioModificacion")).SetAsInteger(Usuario);
        FieldByName(QStringLiteral("FechaModificacion"))
            .SetAsDateTime(QDateTime::currentDateTime());
    }
}

bool TvxTable::ExistenCamposAuditoria() const
{
    for (const db::Field* field : FieldList()) {
        // Either column name is enough for the table to count as audited.
        if (field->FieldName() == QLatin1String("USUARIOALTA")
            || field->FieldName() == QLatin1String("USUARIOMODIFICACION"))
            return true;
    }
    return false;
}

void TvxTable::SetvxCampo(const db::Field* Campo, int Tipo, int AccesoVisualizacion,
                          const QString& TextoNoAccesoVisualizacion, double CambioMoneda,
                          int Decimales, bool SeparadorMiles, const QString& TextoFijoAnterior,
                          const QString& TextoFijoPosterior, bool GetText)
{
    m_vx.SetvxCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion, CambioMoneda,
                    Decimales, SeparadorMiles, TextoFijoAnterior, TextoFijoPosterior, GetText);
}

// ---------------------------------------------------------------- steps

void TvxTable::DoAfterClose()
{
    m_vx.TrasCerrar(*this);
    db::DbfTable::DoAfterClose();
}

void TvxTable::DoAfterDelete()
{
    db::DbfTable::DoAfterDelete();
    Borrado();
    // The flag is cleared only after the delete's commit, so a scroll caused by the delete does
    // not commit again.
    m_estoyEnBorrado = false;
}

void TvxTable::DoAfterOpen()
{
    m_vx.TrasAbrir(*this);
    db::DbfTable::DoAfterOpen();
    ComenzarTransaccion();
    // Cleared after the transaction starts, so opening itself leaves nothing pending.
    m_modificado = false;
}

void TvxTable::DoAfterPost()
{
    db::DbfTable::DoAfterPost();
    // With AvisoCommit on, Commit may ask the user first.
    if (ControlTransacciones && CommitOnPost)
        Commit(AvisoCommit);
}

void TvxTable::DoBeforeCancel()
{
    // Cancelling discards the pending flag before the base step.
    m_modificado = false;
    db::DbfTable::DoBeforeCancel();
}

void TvxTable::DoBeforeDelete()
{
    // Set before the base step, so scrolls during the delete skip their commit.
    m_estoyEnBorrado = true;
    ComenzarTransaccion();
    db::DbfTable::DoBeforeDelete();
}

void TvxTable::DoBeforeOpen()
{
    // A lookup dataset's error is shown together with the lookup's name instead of being raised.
    m_vx.Construir(*this, [](db::DataSet& lookup, const std::exception& error) {
        vx::MostrarMensaje(vx::TextoError(error) + QStringLiteral(" ") + QStringLiteral("Table: ")
                           + lookup.Name());
    });
    db::DbfTable::DoBeforeOpen();
}

void TvxTable::DoBeforePost()
{
    m_modificado = true;
    try {
        // The flag is cleared on entry, so a nested BeforePost reached while the audit fields are
        // written skips this block.
        if (m_primeraEntradaBeforePost) {
            m_primeraEntradaBeforePost = false;
            ComenzarTransaccion();
            if (ControlAuditoria)
                PasarAuditoria(IdUsuarioActivo);
        }
    } catch (...) {
        // A missing audit column must not stop writing the record.
    }
    // Restored whether or not the audit threw, so the next post runs the block again.
    m_primeraEntradaBeforePost = true;
    db::DbfTable::DoBeforePost();
}

void TvxTable::DoBeforeScroll()
{
    db::DbfTable::DoBeforeScroll();
    // The base scroll step runs first; a commit on scroll is skipped while a delete is under way.
    if (CommitOnScroll && ControlTransacciones && !m_estoyEnBorrado)
        Commit(AvisoCommit);
}
