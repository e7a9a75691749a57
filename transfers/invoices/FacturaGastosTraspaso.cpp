/*
 * Reads one expense invoice for its journal lines through the run's prepared queries, each opened
 * by name with the invoice id as ParFacturasGastos. A first query reads the invoice row joined to
 * its shipment, supplier, company, series, regime, portfolio and bank; when it yields no row there
 * is no invoice. Each of the six categories then gets its own query, built from the category's
 * column suffix. Those queries return their columns under shared aliases, so one loop fills every
 * category.
 */
#include "FacturaGastosTraspaso.h"

#include "ConsultaTraspaso.h"
#include "ProveedorFacturaCompra.h"

#include "db/IBQuery.h"

namespace {

// The column group of each category (suffix of its FACTURASGASTOS columns).
struct ColumnasCategoria {
    const char* sufijo;
    const char* nombre;
};
// Indexed both by CategoriaGastos and by position in FacturaGastosTraspaso::Categorias, so its
// order must stay that of the enum and its six entries must match the array's size.
constexpr ColumnasCategoria Columnas[] = {
    {"FLETESIVA", "Fletes con IVA"}, {"FLETESSINIVA", "Fletes sin IVA"},
    {"ARANCEL", "Arancel"},          {"IVAIMP", "IVA de importación"},
    {"VARIO1", "Varios 1"},          {"VARIO2", "Varios 2"},
};

// Puts the suffix into each column name: "ARANCEL" reads G.IMPIVAARANCEL, G.BASEARANCEL and
// G.IMPORTEARANCEL and joins on G.TIPOIVAARANCEL. The aliases are the same for every category.
QString SqlCategoria(const char* Sufijo)
{
    // The fixed column names of one category, never a value: values go as parameters.
    return QStringLiteral(
               "SELECT G.IMPIVA%1 AS IMPORTEIVA, G.BASE%1 AS IMPORTENETO, G.IMPORTE%1 AS IMPORTE,\n"
               "  G.CUENTAGASTOS%1 AS CUENTACONTABLE, G.CUENTAIVA%1 AS CUENTAIVASOPORTADO,\n"
               "  T.IDTABLAIVA, T.CODIGO AS CODIGOIVA, T.CUENTAIVAREPERCUTIDO\n"
               "FROM FACTURASGASTOS G\n"
               "LEFT OUTER JOIN TABLAIVA T ON G.TIPOIVA%1 = T.IDTABLAIVA\n"
               "WHERE G.IDFACTURASGASTOS = :ParFacturasGastos")
        .arg(QLatin1String(Sufijo));
}

// Every query here filters on the single parameter ParFacturasGastos; Nombre is the key under
// which Consultas keeps the query.
db::IBQuery& Abrir(ConsultasPreparadas& Consultas, const QString& Nombre, const QString& Sql,
                   int Id)
{
    return Consultas.Abrir(Nombre, Sql, QStringLiteral("ParFacturasGastos"), Id);
}

} // namespace

// Casts the enum to an index into Columnas, so both must keep the same order.
QString NombreCategoriaGastos(CategoriaGastos C)
{
    return QString::fromUtf8(Columnas[static_cast<std::size_t>(C)].nombre);
}

// The inner joins drop the row when the shipment, supplier, company, series, regime or portfolio
// is missing; only the bank may be absent, and its columns are then null.
QString SqlFacturaGastosProveedor()
{
    return QStringLiteral(
        "SELECT G.IDFACTURASGASTOS, G.NUMERO, G.FECHA, G.TOTALIMPORTEFACTURA,\n"
        "  G.TOTALIMPORTEBASE, G.CONTABILIZADO, G.IVASNFLETES, G.IVASNARANCELIVAIMP,\n"
        "  G.IVASNVARIO, G.CLASEIVA, P.NOMBRE AS NOMBREPROVEEDOR, P.NIF AS NIFPROVEEDOR,\n"
        "  P.DIRECCION AS DOMICILIOPROVEEDOR, P.PROVINCIA AS PROVINCIAPROVEEDOR,\n"
        "  P.LOCALIDAD AS LOCALIDADPROVEEDOR, P.CODIGOPOSTAL AS CODIGOPOSTALPROVEEDOR,\n"
        "  G.MONEDA, G.FACTURAPROVEEDOR, G.REGIMENIVA, G.APLICARIVASN, G.APLICARRECARGOSN,\n"
        "  R.TIPOREGIMENIVA, R.APLICARIVAIMPORTACION, C.CODIGO AS CODIGOCARTERA,\n"
        "  S.CODIGO AS CODIGOSERIE, P.TELEFONO1, P.CUENTACONTABLE AS CUENTACONTABLEPROVEEDOR,\n"
        "  P.CODIGO AS CODIGOPROVEEDOR, B.CUENTACONTABLE AS CUENTACONTABLEBANCO,\n"
        "  B.CODIGO AS CODIGOBANCO, G.REFERENCIA, E.REFERENCIA AS REFERENCIAEXPEDICION\n"
        "FROM FACTURASGASTOS G\n"
        "INNER JOIN EXPEDICIONES E ON G.EXPEDICIONES = E.IDEXPEDICIONES\n"
        "INNER JOIN PROVEEDORES P ON E.PROVEEDOR = P.IDPROVEEDORES\n"
        "INNER JOIN EMPRESAS EM ON E.EMPRESA = EM.IDEMPRESAS\n"
        "INNER JOIN SERIESFACTURAS S ON G.SERIE = S.IDSERIESFACTURAS\n"
        "INNER JOIN REGIMENESIVA R ON G.REGIMENIVA = R.IDREGIMENESIVA\n"
        "INNER JOIN CARTERAS C ON G.CARTERA = C.IDCARTERAS\n"
        "LEFT OUTER JOIN BANCOS B ON G.BANCOREMESA = B.IDBANCOS\n"
        "WHERE G.IDFACTURASGASTOS = :ParFacturasGastos");
}

std::optional<FacturaGastosTraspaso> LeerFacturaGastos(ConsultasPreparadas& Consultas,
                                                       int IdFacturasGastos)
{
    const db::IBQuery& q = Abrir(Consultas, QStringLiteral("qFacturasGastosProveedor"),
                                 SqlFacturaGastosProveedor(), IdFacturasGastos);
    // No row: either the id is unknown or one of the inner joins found nothing.
    if (q.Eof())
        return std::nullopt;
    const auto T = [&q](const char* c) { return Campos::Texto(q, c); };
    const auto I = [&q](const char* c) { return Campos::Entero(q, c); };
    FacturaGastosTraspaso F;
    // Reads its own fields of F from this same row; the remaining invoice fields are set below.
    LeerProveedorFacturaCompra(q, F);
    F.IdFacturasGastos = I("IDFACTURASGASTOS");
    F.Fecha = Campos::MarcaTiempo(q, "FECHA");
    F.TotalImporteFactura = Campos::Numero(q, "TOTALIMPORTEFACTURA");
    F.IvaSNFletes = I("IVASNFLETES");
    F.IvaSNArancelIvaImp = I("IVASNARANCELIVAIMP");
    F.IvaSNVario = I("IVASNVARIO");
    F.ClaseIva = I("CLASEIVA");
    F.Moneda = I("MONEDA");
    F.FacturaProveedor = T("FACTURAPROVEEDOR");
    F.Referencia = T("REFERENCIA");
    F.ReferenciaExpedicion = T("REFERENCIAEXPEDICION");
    // Category i's query name and SQL both come from Columnas[i], so F.Categorias[i] and
    // Columnas[i] stay paired, and each suffix has its own prepared query.
    for (std::size_t i = 0; i < F.Categorias.size(); ++i) {
        const db::IBQuery& c =
            Abrir(Consultas, QStringLiteral("qFacturaGastos") + QLatin1String(Columnas[i].sufijo),
                  SqlCategoria(Columnas[i].sufijo), IdFacturasGastos);
        CategoriaFacturaGastos& C = F.Categorias[i];
        // The left join leaves IDTABLAIVA null when the category's VAT type column is empty or
        // names no TABLAIVA row; the amounts are read either way.
        C.TieneTipoIva = !c.FieldByName(QStringLiteral("IDTABLAIVA")).IsNull();
        C.ImporteIva = Campos::Numero(c, "IMPORTEIVA");
        C.ImporteNeto = Campos::Numero(c, "IMPORTENETO");
        C.Importe = Campos::Numero(c, "IMPORTE");
        C.CuentaContable = Campos::Texto(c, "CUENTACONTABLE");
        C.CuentaIvaSoportado = Campos::Texto(c, "CUENTAIVASOPORTADO");
        C.CuentaIvaRepercutido = Campos::Texto(c, "CUENTAIVAREPERCUTIDO");
        C.CodigoIva = Campos::Texto(c, "CODIGOIVA");
    }
    return F;
}
