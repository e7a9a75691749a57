#pragma once

#include "ModuloDatos.h"

namespace Asentra {

// Runs one write of the accounting database and commits it (retaining); a failure is rolled
// back and the write attempted again, up to `intentos` times, after which its error passes on.
// Inside a repair's own transaction the write is not committed here and a failure passes on
// at once: rolling back there would throw away the repair's earlier writes.
template <typename Escritura>
void Reintentar(TDatos& datos, int intentos, Escritura escritura)
{
    for (int intento = 1;; ++intento) {
        try {
            datos.IBTContabilidad.ensureStarted();
            escritura();
            datos.ConfirmarContabilidad();
            return;
        } catch (...) {
            if (datos.RetenerConfirmaciones > 0)
                throw;
            if (datos.IBTContabilidad.Active())
                datos.IBTContabilidad.RollbackRetaining();
            if (intento >= intentos)
                throw;
        }
    }
}

} // namespace Asentra
