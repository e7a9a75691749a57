#include "Varios.h"

#include "TvxFormContainer.h"

#include "os/WorkingSet.h"

#include <QPointer>

namespace Varios {

namespace {

// The main window's container: part of the main window, which the program has once.
QPointer<TvxFormContainer> g_contenedorPrincipal;

TvxFormContainer* ContenedorDe(QWidget* F)
{
    if (auto* propio = qobject_cast<TvxFormContainer*>(F->parentWidget()))
        return propio;
    return g_contenedorPrincipal;
}

} // namespace

void AsignarContenedorPrincipal(TvxFormContainer* Contenedor) { g_contenedorPrincipal = Contenedor; }

TvxFormContainer* ContenedorPrincipal() { return g_contenedorPrincipal; }

void IrAtras(QWidget* F)
{
    // Leaving a window is never worth a message: whatever fails here is absorbed.
    try {
        if (F) {
            if (TvxFormContainer* contenedor = ContenedorDe(F)) {
                contenedor->DestroyForm(F);
                if (QWidget* anterior = contenedor->LastForm())
                    contenedor->ShowFormEx(anterior, false, TvxFormContainer::FormAlign::Client);
            }
        }
        LiberarMemoria();
    } catch (...) {
    }
}

bool CerrarAplicacion(bool Confirmacion)
{
    if (!Confirmacion)
        return true;
    try {
        if (TvxFormContainer* contenedor = g_contenedorPrincipal)
            contenedor->DestroyAllForms();
        return true;
    } catch (...) {
        return false;
    }
}

void LiberarMemoria() { os::trimWorkingSet(); }

} // namespace Varios
