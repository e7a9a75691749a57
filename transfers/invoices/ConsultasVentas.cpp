#include "ConsultasVentas.h"

namespace {

const QString ColumnasFactura = QStringLiteral(
    "select FV.IDFACTURASVENTA, FV.NUMERO, FV.FECHAALTAFACTURA, FV.TOTALFACTURA,\n"
    "  FV.CONTABILIZADO, FV.NOMBRECLIENTE, FV.NIFCLIENTE, FV.DOMICILIOCLIENTE,\n"
    "  FV.PROVINCIACLIENTE, FV.LOCALIDADCLIENTE, FV.CODIGOPOSTALCLIENTE, FV.MONEDAEMPRESA,\n"
    "  FV.PORCENTAJERETENCION, FV.IMPORTERETENCION, FV.TIPORETENCIONIRPF,\n"
    "  FV.IMPORTEDESCUENTOPRONTOPAG, FV.DESCUENTOPRONTOPAGO, FV.IMPORTEINCREMENTOFINANCIA,\n"
    "  FV.CAMBIODIVISA, FV.DIVISA, FV.IMPORTEDTOCOMERCIALPIE, FV.TOTALPORTES, FV.TOTALGASTOS,\n"
    "  FV.APLICARIVASN, FV.APLICARRECARGOSN, FV.FACTURARECTIFICATIVASN,\n"
    "  FV.REGIMENCRITERIOCAJA_SN, FV.NIF_CLAVE_IDENT_PAIS_RESI, FV.NIF_CODIGOPAIS,\n"
    "  FV.NIF_EXTRANJERO, FV.NIF_NUM_IDENT_PAIS_RESI, FV.RAZONSOCIALCLIENTE,\n"
    "  FV.REGIMENIVA, FV.CARTERA, FV.SERIEFACTURA, C.CUENTACONTABLE as CUENTACONTABLECLIENTES,\n"
    "  C.CODIGO as CODIGOCLIENTE, C.TELEFONO1,\n"
    "  C.NIF_CLAVE_IDENT_PAIS_RESI as NIF_CLAVE_IDENT_PAIS_CLIENTE,\n"
    "  C.NIF_EXTRANJERO as NIF_EXTRANJERO_CLIENTE, C.NIF,\n"
    "  C.NIF_CODIGOPAIS as NIF_CODIGOPAIS_CLIENTE,\n"
    "  C.NIF_NUM_IDENT_PAIS_RESI as NIF_NUM_IDENT_CLIENTE, C.RAZONSOCIAL, C.NOMBRE");

const QString TablasFactura = QStringLiteral(
    "from FACTURASVENTA FV\n"
    "join CLIENTES C on FV.CLIENTE = C.IDCLIENTES\n");

QString SqlFacturasVenta(bool ConCobro)
{
    if (!ConCobro)
        return ColumnasFactura + QStringLiteral("\n") + TablasFactura
               + QStringLiteral("where FV.IDFACTURASVENTA between :Desde and :Hasta");
    return ColumnasFactura
           + QStringLiteral(",\n  C.EMAIL1, C.EMAIL2, C.FAX, C.TELEFONO2, C.REGIMEN_INV_SUJETO_PASIVO_SN,\n"
                            "  C.REGIMENCRITERIOCAJA_SN as REGIMENCRITERIOCAJA_CLIENTE,\n"
                            "  DC.CODIGOBANCO, DC.NOMBRE as NOMBREBANCO\n")
           + TablasFactura
           + QStringLiteral("left join DOMICILIOSCOBRO DC on DC.CLIENTE = C.IDCLIENTES\n"
                            "where FV.IDFACTURASVENTA between :Desde and :Hasta order by DC.IDDOMICILIOSCOBRO");
}

// The portfolio, series and VAT regime are small tables: read once and joined to each block's
// invoices here, instead of Firebird joining a row of each to every invoice. An invoice lacking
// one of them is left out, as the inner join leaves it out.
std::vector<TablaUnida> TablasFacturaVenta()
{
    return {{QStringLiteral("select IDCARTERAS, CODIGO as CODIGOCARTERA from CARTERAS"),
             QStringLiteral("CARTERA"), true},
            {QStringLiteral("select IDSERIESFACTURAS, CODIGO as CODIGOSERIE, TPV_FACTURATICKETS_SN\n"
                            "from SERIESFACTURAS"),
             QStringLiteral("SERIEFACTURA"), true},
            {QStringLiteral("select IDREGIMENESIVA, TIPOREGIMENIVA from REGIMENESIVA"),
             QStringLiteral("REGIMENIVA"), true}};
}

} // namespace

std::unique_ptr<ConsultaBloque> ConsultaFacturasVenta(bool ConCobro)
{
    return std::make_unique<ConsultaBloque>(SqlFacturasVenta(ConCobro),
                                            QStringLiteral("IDFACTURASVENTA"), TablasFacturaVenta());
}

// Sorted on "key + 0": an invoice's bases are found through its index and then sorted, rather
// than by walking the key's index through the whole table. Their VAT type comes from
// TiposIvaVenta.
QString SqlBasesIvaVenta()
{
    return QStringLiteral(
        "select B.FACTURA, B.IDBASESFACTURAVENTA, B.IMPORTEIVA, B.IMPORTERECARGO, B.BASEIMPONIBLE,\n"
        "  B.CLASEIVA, B.PORCENTAJEIVA, B.PORCENTAJERECARGO, B.IVA\n"
        "from BASESFACTURAVENTA B\n"
        "where B.FACTURA between :Desde and :Hasta order by B.IDBASESFACTURAVENTA + 0");
}

TablaUnida TiposIvaVenta()
{
    return {QStringLiteral(
                "select T.IDTABLAIVA, T.CODIGO as CODIGOIVA,\n"
                "  T.CUENTAIVAREPERCUTIDO, T.CUENTARECARGOREPERCUTIDO, T.CONTAPLUS_CTAIVARECARGOREPER,\n"
                "  T.CUENTAIVA_REPER_ISP, T.CUENTAIVA_REPER_INTRA, T.CODIGO_IVA_CONTA_VENTA,\n"
                "  T.CODIGO_IVA_CONTA_ISP, T.CODIGO_IVA_CONTA_INTRA, T.A3_CUENTA_INGRESOS,\n"
                "  T.A3_CUENTA_GASTOS\n"
                "from TABLAIVA T"),
            QStringLiteral("IVA")};
}
