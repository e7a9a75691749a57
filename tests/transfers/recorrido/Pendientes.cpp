#include "Pendientes.h"

#include <initializer_list>

namespace recorrido {

namespace {

// None at present: a fault the walk finds and that is being mended apart gets a row here.
const std::initializer_list<Pendiente> kPendientes = {};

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
