#include "Pendientes.h"

#include <iterator>

namespace recorrido {

namespace {

const char* const kCuadreAsientos =
    "found by this walk: with a fixed counterpart, the cash windows' Golden entries (and the payments' Conta Plus "
    "entries) are numbered by document, so the one bank line leaves every entry unbalanced";

const Pendiente kPendientes[] = {
    {"Pagos/contrapartida fija", "Golden", "cuadre", kCuadreAsientos},
    {"Pagos/contrapartida fija", "Conta Plus", "cuadre", kCuadreAsientos},
    {"CobrosDirectos/contrapartida fija", "Golden", "cuadre", kCuadreAsientos},
};

// "*" is any; a window's name covers its grouping options ("CobrosDirectos/desglose").
bool coincide(const char* patron, const QString& valor)
{
    const QLatin1String p(patron);
    return p == QLatin1String("*") || valor == p || (!p.contains(QLatin1Char('/')) && valor.startsWith(p + QLatin1Char('/')));
}

} // namespace

const Pendiente* pendiente(const QString& ventana, const QString& programa, const QString& comprobacion)
{
    for (const Pendiente& p : kPendientes)
        if (coincide(p.ventana, ventana) && coincide(p.programa, programa)
            && QString::fromLatin1(p.comprobacion).split(QLatin1Char(',')).contains(comprobacion))
            return &p;
    return nullptr;
}

QList<const Pendiente*> pendientesDelCaso(const QString& ventana, const QString& programa)
{
    QList<const Pendiente*> filas;
    for (const Pendiente& p : kPendientes)
        if (coincide(p.ventana, ventana) && coincide(p.programa, programa))
            filas << &p;
    return filas;
}

} // namespace recorrido
