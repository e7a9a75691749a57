#include "ContaPlusVariante.h"

#include "TFormTraspasoContable.h"

#include <stdexcept>

namespace {

const char* const kClienteFactura =
    "SELECT NIFCLIENTE AS NIF, DOMICILIOCLIENTE AS DOMICILIO, LOCALIDADCLIENTE AS POBLACION,\n"
    "  PROVINCIACLIENTE AS PROVINCIA, CODIGOPOSTALCLIENTE AS CODPOSTAL\n"
    "FROM FACTURASVENTA WHERE IDFACTURASVENTA = :Id";
const char* const kProveedorFactura =
    "SELECT NIFPROVEEDOR AS NIF, DOMICILIOPROVEEDOR AS DOMICILIO, LOCALIDADPROVEEDOR AS POBLACION,\n"
    "  PROVINCIAPROVEEDOR AS PROVINCIA, CODIGOPOSTALPROVEEDOR AS CODPOSTAL\n"
    "FROM FACTURASCOMPRA WHERE IDFACTURASCOMPRA = :Id";
const char* const kClienteDocumento =
    "SELECT C.NIF, C.DIRECCION AS DOMICILIO, C.LOCALIDAD AS POBLACION, C.PROVINCIA,\n"
    "  C.CODIGOPOSTAL AS CODPOSTAL\n"
    "FROM DOCUMENTOSCOBRO D INNER JOIN CLIENTES C ON (C.IDCLIENTES = D.CLIENTEORIGEN)\n"
    "WHERE D.IDDOCUMENTOSCOBRO = :Id";
const char* const kProveedorDocumento =
    "SELECT P.NIF, P.DIRECCION AS DOMICILIO, P.LOCALIDAD AS POBLACION, P.PROVINCIA,\n"
    "  P.CODIGOPOSTAL AS CODPOSTAL\n"
    "FROM DOCUMENTOSPAGO D INNER JOIN PROVEEDORES P ON (P.IDPROVEEDORES = D.PROVEEDOR)\n"
    "WHERE D.IDDOCUMENTOSPAGO = :Id";

using V = VersionContaPlus;
using R = VarianteContaPlus::Referencia;

VarianteContaPlus ventas()
{
    VarianteContaPlus v;
    v.Asiento = AsientoContaPlus::ContadorPorFactura;
    v.Iva = IvaContaPlus::Ventas;
    v.Serie = true;
    v.Proye = true;
    v.Tercero = {"FACTURAVENTA", kClienteFactura, {QStringLiteral("43"), QStringLiteral("44")}};
    v.Sii = SiiContaPlus::Ventas;
    v.MarcarEnRepeticion = false;
    v.Ref = R::FacturaVenta;
    return v;
}

VarianteContaPlus compras()
{
    VarianteContaPlus v;
    v.Asiento = AsientoContaPlus::NumeroFacturaModulo;
    v.Iva = IvaContaPlus::Compras;
    v.Serie = true;
    v.TipoIva = QStringLiteral("O");
    v.Tercero = {"FACTURACOMPRA", kProveedorFactura, {QStringLiteral("400")}};
    v.Sii = SiiContaPlus::Compras;
    v.Ref = R::FacturaCompra;
    return v;
}

// What the five cash windows share: the invoice's currency, a blank between concept and
// extension, no VAT data, no series.
VarianteContaPlus caja(AsientoContaPlus asiento, TerceroContaPlus tercero)
{
    VarianteContaPlus v;
    v.Asiento = asiento;
    v.MonedaEmpresa = false;
    v.Divisas = false;
    v.SeparadorConcepto = QStringLiteral(" ");
    v.Tercero = std::move(tercero);
    v.Ref = R::BarraDocumento;
    return v;
}

VarianteContaPlus pagos()
{
    VarianteContaPlus v = caja(AsientoContaPlus::DocumentoModulo,
                               {"IDDOCUMENTO", kProveedorDocumento, {QStringLiteral("400")}});
    v.Divisas = true;
    v.DocumentoEsNumeroFactura = true;
    // No 2017 layout of its own: the choice "V_2017 (SII)" writes the layout before 2007.
    v.Versiones[3] = V::Anterior2007;
    v.Ref = R::Documento;
    return v;
}

const VarianteContaPlus kVariantes[] = {
    compras(),
    pagos(),
    ventas(),
    caja(AsientoContaPlus::ContadorOPrimeraFactura,
         {"FACTURAVENTA", kClienteDocumento, {QStringLiteral("43")}}),
    caja(AsientoContaPlus::NumeroRemesa,
         {"FACTURAVENTA", kClienteDocumento, {QStringLiteral("430")}}),
    caja(AsientoContaPlus::NumeroFactura,
         {"FACTURAVENTA", kClienteDocumento, {QStringLiteral("430")}}),
    caja(AsientoContaPlus::NumeroRemesa,
         {"FACTURACOMPRA", kProveedorDocumento, {QStringLiteral("400")}}),
};

} // namespace

const VarianteContaPlus& VarianteContaPlusDe(TipoVentanaTraspaso ventana)
{
    const int i = static_cast<int>(ventana) - 1;
    if (i < 0 || i >= static_cast<int>(std::size(kVariantes)))
        throw std::out_of_range("TipoVentanaTraspaso");
    return kVariantes[i];
}
