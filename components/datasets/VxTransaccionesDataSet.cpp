/*
 * Implements the shared commit, rollback, deletion and audit steps on top of the virtual steps
 * each dataset class provides. Commit and Rollback both act only when hayTransaccion is true and
 * m_modificado is set. Borrado sets that flag and may commit at once. PasarAuditoria writes the
 * dataset's audit columns according to its state.
 */
#include "VxTransaccionesDataSet.h"

#include "VxServicios.h"

#include "db/DataSet.h"
#include "fb/Error.h"

#include <QDateTime>

bool TvxTransaccionesDataSet::Commit(bool Aviso)
{
    if (!hayTransaccion() || !m_modificado)
        return true;
    // Declining the question rolls back through Rollback(false), so no second question is asked.
    if (Aviso && !TextoAvisoCommit.isEmpty() && !vx::Confirmar(TextoAvisoCommit)) {
        Rollback(false);
        return false;
    }
    try {
        confirmarTransaccion();
    } catch (const fb::Error& error) {
        // With the attachment gone no later commit can succeed: the operation that needed this
        // one fails with it, and whoever handles that failure tells it, once.
        if (error.attachmentGone())
            throw;
        vx::MostrarError(error);
        return false;
    } catch (const std::exception& error) {
        // The changes stay pending (Modificado stays set) so that a later commit tries again.
        vx::MostrarError(error);
        return false;
    }
    // trasConfirmar runs only when confirmarTransaccion returned without throwing.
    trasConfirmar();
    return true;
}

bool TvxTransaccionesDataSet::Rollback(bool Aviso)
{
    if (!hayTransaccion() || !m_modificado)
        return false;
    if (Aviso && !TextoAvisoRollback.isEmpty() && !vx::Confirmar(TextoAvisoRollback))
        return false;
    return deshacerTransaccion();
}

void TvxTransaccionesDataSet::Borrado()
{
    m_modificado = true;
    // Commit's result is ignored here, since its failure was already shown. An attachment-gone
    // error still propagates out of Borrado.
    if (CommitOnDelete && ControlTransacciones)
        Commit(false);
}

void TvxTransaccionesDataSet::PasarAuditoria(int Usuario)
{
    if (!ExistenCamposAuditoria())
        return;
    // Any other state changes nothing.
    if (m_dataSet.State() == db::DataSetState::Insert) {
        m_dataSet.FieldByName(QStringLiteral("UsuarioAlta")).SetAsInteger(Usuario);
        m_dataSet.FieldByName(QStringLiteral("FechaAlta"))
            .SetAsDateTime(QDateTime::currentDateTime());
    } else if (m_dataSet.State() == db::DataSetState::Edit) {
        m_dataSet.FieldByName(QStringLiteral("UsuarioModificacion")).SetAsInteger(Usuario);
        m_dataSet.FieldByName(QStringLiteral("FechaModificacion"))
            .SetAsDateTime(QDateTime::currentDateTime());
    }
}

bool TvxTransaccionesDataSet::ExistenCamposAuditoria() const
{
    // Uses an exact, case-sensitive comparison with the upper-case names. Either column alone
    // makes this true, so PasarAuditoria may then look up a column the table lacks.
    for (const db::Field* field : m_dataSet.FieldList()) {
        if (field->FieldName() == QLatin1String("USUARIOALTA")
            || field->FieldName() == QLatin1String("USUARIOMODIFICACION"))
            return true;
    }
    return false;
}
