#include "TransaccionUnica.h"

#include "DosEjercicios.h"
#include "ModuloDatos.h"

#include "fb/Error.h"
#include "fb/Transaction.h"

#include <utility>

namespace Asentra {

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
        // A prepared transaction can only be ended.
        if (m_preparada)
            m_datos.IBTContabilidadN1.Rollback();
        else if (m_datos.IBTContabilidadN1.Active())
            m_datos.IBTContabilidadN1.RollbackRetaining();
    } catch (...) {
        // A rollback that fails leaves nothing committed either (a prepared previous year's
        // half whose rollback failed is rolled back at the next run's start, the journal row it
        // waits for being absent); the error that brought us here is the one reported.
    }
}

void TransaccionUnica::Confirmar(Cierre cierre)
{
    // The previous year's writes wait, prepared, for the current year's commit: a process that
    // ends before the last commit leaves them for the next run to finish as that commit went.
    const int idDiario = std::exchange(m_datos.DiarioConEjercicioAnterior, 0);
    if (idDiario > 0 && m_datos.IBTContabilidadN1.Active()) {
        m_datos.IBTContabilidadN1.handle().prepare(DescripcionEjercicioAnterior(idDiario));
        m_preparada = true;
    }
    if (cierre == Cierre::Terminar)
        m_datos.IBTContabilidad.Commit();
    else
        m_datos.IBTContabilidad.CommitRetaining();
    m_abierta = false;
    --m_datos.RetenerConfirmaciones;
    m_datos.ConfirmarMemoria();
    if (m_preparada)
        ConfirmarEjercicioAnterior();
    else if (m_datos.IBTContabilidadN1.Active())
        m_datos.IBTContabilidadN1.CommitRetaining();
}

void TransaccionUnica::ConfirmarEjercicioAnterior()
{
    try {
        m_datos.IBTContabilidadN1.Commit();
    } catch (const fb::Error&) {
        // The entry is committed: its previous year's half must not be rolled back with the
        // connection. It stays prepared, and the next run's start commits it.
        fb::Transaction& mitad = m_datos.IBTContabilidadN1.handle();
        if (mitad.isActive())
            mitad.leaveInLimbo();
    }
}

} // namespace Asentra
