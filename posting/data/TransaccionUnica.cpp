#include "TransaccionUnica.h"

#include "DosEjercicios.h"
#include "ModuloDatos.h"

#include "db/IBDatabase.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <optional>
#include <utility>

namespace Asentra {

namespace {

// A new attachment to the database of `base`: the run's own may be the one whose commit failed.
fb::Database Nueva(const db::IBDatabase& base)
{
    return fb::Database::attach(base.DatabaseName(), base.Params());
}

} // namespace

TransaccionUnica::TransaccionUnica(TDatos& datos) : m_datos(datos)
{
    m_datos.IBTContabilidad.ensureStarted();
    m_datos.IBTContabilidad.CommitRetaining();
    if (m_datos.IBTContabilidadN1.Active())
        m_datos.IBTContabilidadN1.CommitRetaining();
    m_datos.DiarioConEjercicioAnterior = 0;
    ++m_datos.RetenerConfirmaciones;
}

TransaccionUnica::~TransaccionUnica()
{
    if (!m_abierta)
        return;
    --m_datos.RetenerConfirmaciones;
    m_datos.DiarioConEjercicioAnterior = 0;
    m_datos.DeshacerMemoria();
    try {
        if (m_datos.IBTContabilidad.Active())
            m_datos.IBTContabilidad.RollbackRetaining();
        if (m_datos.IBTContabilidadN1.Active())
            m_datos.IBTContabilidadN1.RollbackRetaining();
    } catch (...) {
        // A rollback that fails leaves nothing committed either; the error that brought us here
        // is the one reported.
    }
}

void TransaccionUnica::Confirmar(Cierre cierre)
{
    // The previous year's writes wait, prepared, for the current year's commit: a process that
    // ends before the last commit leaves them for the next run to finish as that commit went.
    const int idDiario = std::exchange(m_datos.DiarioConEjercicioAnterior, 0);
    std::optional<MitadPendiente> mitad;
    if (idDiario > 0 && m_datos.IBTContabilidadN1.Active()) {
        fb::Transaction& anterior = m_datos.IBTContabilidadN1.handle();
        mitad = MitadPendiente{anterior.id(), idDiario};
        anterior.prepare(DescripcionEjercicioAnterior(idDiario));
    }
    bool mitadTerminada = false;
    try {
        if (cierre == Cierre::Terminar)
            m_datos.IBTContabilidad.Commit();
        else
            m_datos.IBTContabilidad.CommitRetaining();
    } catch (const fb::Error&) {
        // Without a prepared half the rollback of the destructor answers the failure.
        if (!mitad || !ConfirmadaTrasFallo(*mitad))
            throw;
        mitadTerminada = true;
    }
    m_abierta = false;
    --m_datos.RetenerConfirmaciones;
    m_datos.ConfirmarMemoria();
    if (!mitad) {
        if (m_datos.IBTContabilidadN1.Active())
            m_datos.IBTContabilidadN1.CommitRetaining();
    } else if (!mitadTerminada) {
        ConfirmarEjercicioAnterior(*mitad);
    }
}

bool TransaccionUnica::ConfirmadaTrasFallo(const MitadPendiente& mitad)
{
    // The commit's reply did not come: the entry may stand or not (a server can commit and lose
    // its answer). Whatever of it is still open is undone first, so that nothing of ours holds
    // the journal row; then the half goes the way the entry went, as the next call's start would
    // finish it, read on new attachments.
    try {
        if (m_datos.IBTContabilidad.Active())
            m_datos.IBTContabilidad.Rollback();
    } catch (const fb::Error&) {
        // Ended already, or its connection is gone: the engine rolls back what it did not commit.
    }
    if (m_datos.IBTContabilidadN1.Active())
        m_datos.IBTContabilidadN1.LeaveInLimbo();
    try {
        fb::Database actual = Nueva(m_datos.IBDContabilidad);
        fb::Database anterior = Nueva(m_datos.IBDContabilidadN1);
        return TerminarMitad(actual, anterior, mitad).value_or(false);
    } catch (const fb::Error&) {
        // A year cannot be reached now: the half waits in limbo for the next call's start.
        return false;
    }
}

void TransaccionUnica::ConfirmarEjercicioAnterior(const MitadPendiente& mitad)
{
    try {
        m_datos.IBTContabilidadN1.Commit();
        return;
    } catch (const fb::Error&) {
        // The entry is committed: its half must follow, never be rolled back with the run.
    }
    if (m_datos.IBTContabilidadN1.Active())
        m_datos.IBTContabilidadN1.LeaveInLimbo();
    try {
        fb::Database anterior = Nueva(m_datos.IBDContabilidadN1);
        fb::Transaction::reconnect(anterior, mitad.transaccion).commit();
    } catch (const fb::NotInLimbo&) {
        // The failed commit had reached the engine after all.
    } catch (const fb::Error&) {
        // Last year cannot be reached now: the half waits in limbo, and the next call's start
        // commits it for the journal row it names.
    }
}

} // namespace Asentra
