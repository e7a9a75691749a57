/*
 * Nests deferral scopes through a static pointer: each new scope becomes current and remembers the
 * previous one, which its destructor restores.
 */
#include "AvisosDiferidos.h"

#include "Varios.h"

namespace {

AvisosDiferidos*& AvisosDiferidosActuales()
{
    static AvisosDiferidos* actual = nullptr;
    return actual;
}

} // namespace

AvisosDiferidos::AvisosDiferidos() : m_anterior(AvisosDiferidosActuales())
{
    AvisosDiferidosActuales() = this;
}

AvisosDiferidos::~AvisosDiferidos()
{
    // Restored before showing, so a notice raised while showing goes to the outer scope or
    // straight to the screen.
    AvisosDiferidosActuales() = m_anterior;
    for (const Aviso& a : m_avisos) {
        try {
            Varios::Aviso(a.Titulo, a.Mensaje);
        } catch (...) {
            // A notice that cannot be shown leaves the others to be shown.
        }
    }
}

void AvisoDiferible(const QString& Titulo, const QString& Mensaje)
{
    if (AvisosDiferidos* diferidos = AvisosDiferidosActuales()) {
        diferidos->m_avisos.push_back({Titulo, Mensaje});
        return;
    }
    Varios::Aviso(Titulo, Mensaje);
}
