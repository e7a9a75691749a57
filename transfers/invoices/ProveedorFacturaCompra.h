#pragma once

#include "ConsultaTraspaso.h"

// What the purchase and the expense invoice readers take alike from their invoice's row (a
// query's current row or a row read by blocks): number, posted state, supplier, VAT regime,
// series, portfolio and bank.
template <class Fila, class Factura>
void LeerProveedorFacturaCompra(const Fila& Q, Factura& F)
{
    using namespace Campos;
    F.Numero = Entero(Q, "NUMERO");
    F.Contabilizado = Entero(Q, "CONTABILIZADO");
    F.NombreProveedor = Texto(Q, "NOMBREPROVEEDOR");
    F.AplicarIvaSN = Entero(Q, "APLICARIVASN");
    F.AplicarRecargoSN = Entero(Q, "APLICARRECARGOSN");
    F.TipoRegimenIva = Entero(Q, "TIPOREGIMENIVA");
    F.AplicarIvaImportacion = Entero(Q, "APLICARIVAIMPORTACION");
    F.CodigoCartera = Texto(Q, "CODIGOCARTERA");
    F.CodigoSerie = Texto(Q, "CODIGOSERIE");
    F.CuentaContableProveedor = Texto(Q, "CUENTACONTABLEPROVEEDOR");
    F.CodigoProveedor = Texto(Q, "CODIGOPROVEEDOR");
    F.CuentaContableBanco = Texto(Q, "CUENTACONTABLEBANCO");
    F.CodigoBanco = Texto(Q, "CODIGOBANCO");
}
