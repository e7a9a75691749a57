#include "TerceroLibroIva.h"

namespace Asentra {

namespace {

const char* const ColumnasDireccion[] = {"SG",       "VIAPUBLICA", "NUMERO_DOM",   "ESCALERA",  "PISO",
                                         "PUERTA",   "TELEFONO",   "CODIGOPOSTAL", "POBLACION", "PROVINCIA"};

} // namespace

TerceroLibroIva DatosTerceroLibroIva(const Tercero& factura, bool extranjero, const Tercero& cuenta,
                                     bool facturaVentasCompras, int razonSocialComoNombre)
{
    const bool deFactura = facturaVentasCompras
                           && ((!factura.nif.isEmpty() && factura.nif != cuenta.nif)
                               || (!factura.numPais.isEmpty() && factura.numPais != cuenta.numPais));
    const Tercero& t = deFactura ? factura : cuenta;
    // A foreign identity replaces the NIF. Expense invoices carry no party of their own: the
    // account's NIF stands unless it has only a foreign identity.
    const bool foraneo =
        deFactura            ? !factura.numPais.isEmpty() && extranjero
        : facturaVentasCompras ? (!cuenta.numPais.isEmpty() && extranjero) || factura.nif.isEmpty()
                               : cuenta.nif.isEmpty() && !cuenta.numPais.isEmpty();
    TerceroLibroIva r;
    const auto p = [&](const char* n, const QVariant& v) { r.parametros.emplace_back(QString::fromLatin1(n), v); };
    const QString nif = foraneo ? QString() : t.nif;
    const QString numPais = foraneo ? t.numPais : QString();
    p("NIF", textoONulo(nif));
    p("NUMPAIS", textoONulo(numPais));
    p("CLAVEPAIS", foraneo ? textoONulo(t.clavePais) : QVariant());
    p("CODIGOPAIS", foraneo ? textoONulo(t.codigoPais) : QVariant());
    // The registered-name option is read here the other way round than for new accounts: a
    // peer may rely on either, so both stay as they are.
    const QString nombre = razonSocialComoNombre != 0 ? t.nombre : t.razonSocial;
    p("NOMBRE", nombre);
    p("NOMBRECUENTA", deFactura ? t.nombre : nombre);
    for (int i = 0; i < 10; ++i)
        p(ColumnasDireccion[i], textoONulo(t.direccion.value(i)));
    p("EMAIL", textoONulo(t.email));
    r.sinIdentificacion = nif.isEmpty() && numPais.isEmpty();
    return r;
}

} // namespace Asentra
