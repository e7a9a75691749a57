#include "TransaccionUnica.h"

#include "ModuloDatos.h"

namespace Asentra {

TransaccionUnica::TransaccionUnica(TDatos& datos) : m_datos(datos)
{
    m_datos.IBTContabilidad.ensureStarted();
    m_datos.IBTContabilidad.CommitRetaining();
    if (m_datos.IBTContabilidadN1.Active())
        m_datos.IBTContabilidadN1.CommitRetaining();
    ++m_datos.RetenerConfirmaciones;
}

TransaccionUnica::~TransaccionUnica()
{
    if (!m_abierta)
        return;
    --m_datos.RetenerConfirmaciones;
    try {
        if (m_datos.IBTContabilidad.Active())
            m_datos.IBTContabilidad.RollbackRetaining();
        if (m_datos.IBTContabilidadN1.Active())
            m_datos.IBTContabilidadN1.RollbackRetaining();
    } catch (...) {
        // A rollback that fails leaves nothing committed either; the error that brought us
        // here is the one reported.
    }
}

void TransaccionUnica::Confirmar(Cierre cierre)
{
    if (cierre == Cierre::Terminar)
        m_datos.IBTContabilidad.Commit();
    else
        m_datos.IBTContabilidad.CommitRetaining();
    m_abierta = false;
    --m_datos.RetenerConfirmaciones;
    // Two databases cannot commit as one here: the fiscal year goes first, so that a failure
    // in between leaves a previous-year base short of this collection rather than counting it
    // twice on the next run.
    if (m_datos.IBTContabilidadN1.Active())
        m_datos.IBTContabilidadN1.CommitRetaining();
}

} // namespace Asentra
