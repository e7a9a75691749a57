#include "Pendientes.h"

#include <iterator>

namespace recorrido {

namespace {

const Pendiente kPendientes[] = {
    {"Compras", "Conta Plus", "iva",
     "found by this walk: the self-assessed VAT lines of intra-community and reverse-charge purchases carry "
     "VAT rate 0 (and the charged twin base 0)"},
    {"Compras", "Golden", "facturas",
     "found by this walk: the .FAC record of an intra-community purchase has no VAT slot (Golden reads the "
     "national bases only)"},
    {"Compras", "Gextor", "iva",
     "found by this walk: the VAT group of an intra-community purchase is empty (Gextor reads the national "
     "bases only)"},
    {"Compras", "Tevla5 SQL", "libroiva",
     "to be examined: the reverse-charge invoice's base is at 0 % in management and at the VAT type's 21 % in "
     "the VAT book; the walk does not yet read the rate of the VAT type"},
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
