/*
 * Builds the three descriptions the Conta Plus writer uses to fetch a line's party data. Each
 * description is a query text plus the line's columns that are bound as its parameters of the same
 * name. For sales and purchase invoices, the data is the copy held on the invoice row itself. For
 * the cash windows, one query joins three branches, and the line's ORIGENDATOS decides which
 * single branch can return rows.
 */
#include "ContaPlusVariante.h"

namespace {

// The invoice row's own copy of the customer's data is read, not CLIENTES. The aliases give the
// five names every Tercero query must return.
const char* const kClienteFactura =
    "SELECT NIFCLIENTE AS NIF, DOMICILIOCLIENTE AS DOMICILIO, LOCALIDADCLIENTE AS POBLACION,\n"
    "  PROVINCIACLIENTE AS PROVINCIA, CODIGOPOSTALCLIENTE AS CODPOSTAL\n"
    "FROM FACTURASVENTA WHERE IDFACTURASVENTA = :FACTURAVENTA";
const char* const kProveedorFactura =
    "SELECT NIFPROVEEDOR AS NIF, DOMICILIOPROVEEDOR AS DOMICILIO, LOCALIDADPROVEEDOR AS POBLACION,\n"
    "  PROVINCIAPROVEEDOR AS PROVINCIA, CODIGOPOSTALPROVEEDOR AS CODPOSTAL\n"
    "FROM FACTURASCOMPRA WHERE IDFACTURASCOMPRA = :FACTURACOMPRA";
// An advance line ("AN") names either its own movement (an advance of no document) or the
// collection document it came from; its DOCUMENTO, the movement's number, tells which
// movement it is.
const char* const kTerceroDocumento =
    "SELECT C.NIF, C.DIRECCION AS DOMICILIO, C.LOCALIDAD AS POBLACION, C.PROVINCIA,\n"
    "  C.CODIGOPOSTAL AS CODPOSTAL\n"
    "FROM DOCUMENTOSCOBRO D INNER JOIN CLIENTES C ON (C.IDCLIENTES = D.CLIENTEORIGEN)\n"
    "WHERE (:ORIGENDATOS = 'CO') AND (D.IDDOCUMENTOSCOBRO = :IDDOCUMENTO)\n"
    "UNION ALL\n"
    "SELECT C.NIF, C.DIRECCION, C.LOCALIDAD, C.PROVINCIA, C.CODIGOPOSTAL\n"
    "FROM MOVIMIENTOSCOBRO M INNER JOIN CLIENTES C ON (C.IDCLIENTES = M.CLIENTEORIGEN)\n"
    "WHERE (:ORIGENDATOS = 'AN') AND (M.NUMEROMOVIMIENTO = :DOCUMENTO) AND\n"
    "  (((M.IDMOVIMIENTOSCOBRO = :IDDOCUMENTO) AND (COALESCE(M.DOCUMENTOORIGENCOBRO, 0) < 1))\n"
    "   OR (M.DOCUMENTOORIGENCOBRO = :IDDOCUMENTO))\n"
    "UNION ALL\n"
    "SELECT P.NIF, P.DIRECCION, P.LOCALIDAD, P.PROVINCIA, P.CODIGOPOSTAL\n"
    "FROM DOCUMENTOSPAGO D INNER JOIN PROVEEDORES P ON (P.IDPROVEEDORES = D.PROVEEDOR)\n"
    "WHERE (:ORIGENDATOS = 'PA') AND (D.IDDOCUMENTOSPAGO = :IDDOCUMENTO)";

} // namespace

TerceroContaPlus TerceroFacturaVenta(const QStringList& prefijos)
{
    // The one parameter, FACTURAVENTA, takes the line's invoice id. `prefijos` only limits which
    // accounts look their party up.
    return {{QStringLiteral("FACTURAVENTA")}, kClienteFactura, prefijos};
}

TerceroContaPlus TerceroFacturaCompra(const QStringList& prefijos)
{
    return {{QStringLiteral("FACTURACOMPRA")}, kProveedorFactura, prefijos};
}

TerceroContaPlus TerceroDocumento(const QStringList& prefijos)
{
    // DOCUMENTO is used only by the advance branch, where it must match NUMEROMOVIMIENTO. The
    // other branches look only at ORIGENDATOS and IDDOCUMENTO.
    return {{QStringLiteral("ORIGENDATOS"), QStringLiteral("IDDOCUMENTO"), QStringLiteral("DOCUMENTO")},
            kTerceroDocumento, prefijos};
}
