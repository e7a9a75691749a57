#pragma once

#include "ModuloDatos.h"

namespace Asentra {

// Runs one write of the accounting database and commits it (retaining); a failure is rolled
// back and the write attempted again, up to `intentos` times, after which its error passes on.
template <typename Escritura>
void Reintentar(TDatos& datos, int intentos, Escritura escritura)
{
    for (int intento = 1;; ++intento) {
        try {
            datos.IBTContabilidad.ensureStarted();
            escritura();
            datos.IBTContabilidad.CommitRetaining();
            return;
        } catch (...) {
            if (datos.IBTContabilidad.Active())
                datos.IBTContabilidad.RollbackRetaining();
            if (intento >= intentos)
                throw;
        }
    }
}

} // namespace Asentra
