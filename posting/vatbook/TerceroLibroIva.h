#pragma once

#include "ModuloDatos.h"

#include <QString>
#include <QStringList>

namespace Asentra {

// The party of a VAT-book record as one source gives it: the management invoice, or the
// accounting auxiliary account with its party data.
struct Tercero {
    QString nif;
    QString clavePais;          // foreign identity: key, country, number
    QString codigoPais;
    QString numPais;
    QString nombre;             // invoice NOMBRE / account NOMBRE_CTA
    QString razonSocial;        // invoice RAZONSOCIAL / party NOMBRE_DAT
    // SG, street, number, stair, floor, door, telephone, postcode, town, province (the invoice
    // gives street, postcode, town and province only).
    QStringList direccion;
    QString email;
};

struct TerceroLibroIva {
    Parametros parametros;      // NIF, CLAVEPAIS, CODIGOPAIS, NUMPAIS, NOMBRE, NOMBRECUENTA, SG…EMAIL
    bool sinIdentificacion = false;
};

// The invoice's own party when its tax identity differs from the account's (sales and purchase
// invoices only), else the account's. `extranjero` is the invoice's NIF_EXTRANJERO.
TerceroLibroIva DatosTerceroLibroIva(const Tercero& factura, bool extranjero, const Tercero& cuenta,
                                     bool facturaVentasCompras, int razonSocialComoNombre);

} // namespace Asentra
