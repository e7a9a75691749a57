#include "ContaPlusVariante.h"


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

} // namespace

TerceroContaPlus TerceroFacturaVenta(const QStringList& prefijos)
{
    return {"FACTURAVENTA", kClienteFactura, prefijos};
}

TerceroContaPlus TerceroFacturaCompra(const QStringList& prefijos)
{
    return {"FACTURACOMPRA", kProveedorFactura, prefijos};
}

TerceroContaPlus TerceroDocumentoCobro(const char* columna, const QStringList& prefijos)
{
    return {columna, kClienteDocumento, prefijos};
}

TerceroContaPlus TerceroDocumentoPago(const char* columna, const QStringList& prefijos)
{
    return {columna, kProveedorDocumento, prefijos};
}
