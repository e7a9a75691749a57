#include "FacturaCompraTraspaso.h"

#include "ConsultaTraspaso.h"
#include "ProveedorFacturaCompra.h"

#include "run/FilasConsulta.h"

namespace {

using namespace Campos;
using consulta::Fila;

void LeerCabecera(const Fila& q, FacturaCompraTraspaso& F)
{
    LeerProveedorFacturaCompra(q, F);
    F.IdFacturasCompra = Entero(q, "IDFACTURASCOMPRA");
    F.FechaAltaFactura = MarcaTiempo(q, "FECHAALTAFACTURA");
    F.TotalFactura = Numero(q, "TOTALFACTURA");
    F.TotalBase = Numero(q, "TOTALBASE");
    F.RazonSocialProveedor = Texto(q, "RAZONSOCIALPROVEEDOR");
    F.NifProveedor = Texto(q, "NIFPROVEEDOR");
    F.CodigoPostalProveedor = Texto(q, "CODIGOPOSTALPROVEEDOR");
    F.MonedaEmpresa = Entero(q, "MONEDAEMPRESA");
    F.Divisa = Entero(q, "DIVISA");
    F.CambioDivisa = Numero(q, "CAMBIODIVISA");
    F.ImporteDescuentoProntoPago = Numero(q, "IMPORTEDESCUENTOPRONTOPAG");
    F.DescuentoProntoPago = Numero(q, "DESCUENTOPRONTOPAGO");
    F.RegimenCriterioCaja = Entero(q, "REGIMENCRITERIOCAJA_SN");
    F.TotalPortes = Numero(q, "TOTALPORTES");
    F.TotalGastos = Numero(q, "TOTALGASTOS");
    F.NumeroFacturaProveedor = Texto(q, "NUMEROFACTURAPROVEEDOR");
    F.PorcentajeRetencion = Numero(q, "PORCENTAJERETENCION");
    F.ImporteRetencion = Numero(q, "IMPORTERETENCION");
    F.FacturaRectificativaSN = Entero(q, "FACTURARECTIFICATIVASN");
    F.Nif = Texto(q, "NIF");
    F.NifCodigoPais = Texto(q, "NIF_CODIGOPAIS");
    F.NifNumIdentPaisResi = Texto(q, "NIF_NUM_IDENT_PAIS_RESI");
}

// The rows of the invoices whose ids lie between Desde and Hasta, each select returning the
// invoice's id. An invoice's rows keep the order they were stored in (it decides which VAT
// line is last), sorted on "key + 0": found through the invoice's index and then sorted,
// rather than by walking the key's index through the whole table.
const QString SqlBasesIva = QStringLiteral(
    "SELECT B.FACTURA, B.IMPORTEIVA, B.IMPORTERECARGO, B.BASEIMPONIBLE, B.CLASEIVA, B.IVA\n"
    "FROM BASESFACTURACOMPRA B\n"
    "WHERE B.FACTURA BETWEEN :Desde AND :Hasta\n"
    "ORDER BY B.IDBASESFACTURACOMPRA + 0");

const QString SqlBasesIntracomunitarias = QStringLiteral(
    "SELECT B.FACTURA, B.IMPORTEIVA, B.CLASEIVA, B.IVA\n"
    "FROM BASESFACTURACOMPRAINTRACOM B\n"
    "WHERE B.FACTURA BETWEEN :Desde AND :Hasta AND B.REBU_SN = 0\n"
    "ORDER BY B.IDBASESFACTURACOMPRAINTRA + 0");

// The VAT types are few: read once and joined to each block's bases here, instead of Firebird
// joining one to every base. A base without its VAT type is left out, as an inner join leaves
// it out.
TablaUnida TiposIvaCompra()
{
    return {QStringLiteral(
                "SELECT T.IDTABLAIVA, T.CODIGO AS CODIGOIVA, T.PORCENTAJEIVA AS PORCETAJEIVATABLA,\n"
                "  T.CUENTAIVASOPORTADO, T.CUENTARECARGOSOPORTADO, T.CONTAPLUS_CTAIVARECARGOSOPOR,\n"
                "  T.CUENTAIVA_SOPOR_ISP, T.CUENTAIVA_REPER_ISP, T.CUENTAIVA_SOPOR_INTRA,\n"
                "  T.CUENTAIVA_REPER_INTRA\n"
                "FROM TABLAIVA T"),
            QStringLiteral("IVA"), true};
}

const QString SqlBasesImponibles = QStringLiteral(
    "SELECT FACTURACOMPRA, CUENTACONTABLE, IMPORTENETO, IMPORTEDESCUENTO, IMPORTEFINANCIACION,\n"
    "  NOMBRECUENTACONTABLE, ORIGENCUENTACONTABLE\n"
    "FROM BASESIMPONIBLESTRASPASOCOMPRA\n"
    "WHERE FACTURACOMPRA BETWEEN :Desde AND :Hasta\n"
    "ORDER BY IDBASESIMPONIBLESTRASPASOCOMPRA + 0");

// Families of the merchandise lines of the invoice's delivery notes (text lines left out).
const QString SqlFamilias = QStringLiteral(
    "SELECT AV.FACTURACOMPRA, FA.NOMBRE, MIN(AV.FECHAALBARAN) AS FECHAOPERACION\n"
    "FROM LINEASALBARANCOMPRA L\n"
    "INNER JOIN ALBARANESCOMPRA AV ON L.ALBARANCOMPRA = AV.IDALBARANESCOMPRA\n"
    "LEFT OUTER JOIN ARTICULOS A ON L.ARTICULO = A.IDARTICULOS\n"
    "LEFT OUTER JOIN FAMILIASARTICULOS FA ON A.FAMILIA = FA.IDFAMILIASARTICULOS\n"
    "WHERE AV.FACTURACOMPRA BETWEEN :Desde AND :Hasta\n"
    "  AND (A.TIPOARTICULO IS NULL OR A.TIPOARTICULO = '')\n"
    "GROUP BY AV.FACTURACOMPRA, FA.NOMBRE\n"
    "ORDER BY AV.FACTURACOMPRA, FA.NOMBRE");

// The invoices whose ids lie between the parameters Desde and Hasta, whatever their posting
// state, with their supplier. Their portfolio, series, VAT regime and bank come from
// TablasFacturaCompra.
const QString SqlFacturasCompraProveedor = QStringLiteral(
    "SELECT F.IDFACTURASCOMPRA, F.NUMERO, F.FECHAALTAFACTURA, F.TOTALFACTURA, F.TOTALBASE,\n"
    "  F.CONTABILIZADO, F.NOMBREPROVEEDOR, F.RAZONSOCIALPROVEEDOR, F.NIFPROVEEDOR,\n"
    "  F.CODIGOPOSTALPROVEEDOR, F.MONEDAEMPRESA, F.IMPORTEDESCUENTOPRONTOPAG,\n"
    "  F.DESCUENTOPRONTOPAGO, F.REGIMENCRITERIOCAJA_SN, F.CAMBIODIVISA, F.DIVISA,\n"
    "  F.TOTALPORTES, F.TOTALGASTOS, F.NUMEROFACTURAPROVEEDOR, F.PORCENTAJERETENCION,\n"
    "  F.IMPORTERETENCION, F.APLICARIVASN, F.APLICARRECARGOSN, F.FACTURARECTIFICATIVASN,\n"
    "  F.REGIMENIVA, F.CARTERA, F.SERIEFACTURA, F.BANCOREMESA,\n"
    "  P.CUENTACONTABLE AS CUENTACONTABLEPROVEEDOR, P.NIF, P.CODIGO AS CODIGOPROVEEDOR,\n"
    "  P.NIF_CODIGOPAIS, P.NIF_NUM_IDENT_PAIS_RESI\n"
    "FROM FACTURASCOMPRA F\n"
    "INNER JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES\n"
    "WHERE F.IDFACTURASCOMPRA BETWEEN :Desde AND :Hasta");

// The portfolio, series, VAT regime and bank are small tables: read once and joined to each
// block's invoices here, instead of Firebird joining a row of each to every invoice. An
// invoice lacking its portfolio, series or regime is left out, as the inner joins leave it
// out; one without its bank reads the bank's columns as null, as the outer join does.
std::vector<TablaUnida> TablasFacturaCompra()
{
    return {{QStringLiteral("SELECT IDREGIMENESIVA, TIPOREGIMENIVA, APLICARIVAIMPORTACION\n"
                            "FROM REGIMENESIVA"),
             QStringLiteral("REGIMENIVA"), true},
            {QStringLiteral("SELECT IDCARTERAS, CODIGO AS CODIGOCARTERA FROM CARTERAS"),
             QStringLiteral("CARTERA"), true},
            {QStringLiteral("SELECT IDSERIESFACTURAS, CODIGO AS CODIGOSERIE FROM SERIESFACTURAS"),
             QStringLiteral("SERIEFACTURA"), true},
            {QStringLiteral("SELECT IDBANCOS, CUENTACONTABLE AS CUENTACONTABLEBANCO,\n"
                            "  CODIGO AS CODIGOBANCO\n"
                            "FROM BANCOS"),
             QStringLiteral("BANCOREMESA"), false}};
}

} // namespace

LectorFacturasCompra::LectorFacturasCompra(std::vector<int> Previstas)
    : m_previstas(std::move(Previstas)),
      m_facturas(std::make_unique<ConsultaBloque>(SqlFacturasCompraProveedor,
                                                  QStringLiteral("IDFACTURASCOMPRA"),
                                                  TablasFacturaCompra())),
      m_basesIva(std::make_unique<ConsultaBloque>(SqlBasesIva, QStringLiteral("FACTURA"),
                                                  std::vector<TablaUnida>{TiposIvaCompra()})),
      m_basesIntracomunitarias(
          std::make_unique<ConsultaBloque>(SqlBasesIntracomunitarias, QStringLiteral("FACTURA"),
                                           std::vector<TablaUnida>{TiposIvaCompra()})),
      m_bases(std::make_unique<ConsultaBloque>(SqlBasesImponibles, QStringLiteral("FACTURACOMPRA"))),
      m_familias(std::make_unique<ConsultaBloque>(SqlFamilias, QStringLiteral("FACTURACOMPRA")))
{
}

LectorFacturasCompra::~LectorFacturasCompra() = default;

std::optional<FacturaCompraTraspaso> LectorFacturasCompra::Leer(int IdFacturaCompra)
{
    m_previstas.Leer(IdFacturaCompra, [this](const db::IdBlock& bloque) {
        for (ConsultaBloque* c : {m_facturas.get(), m_basesIva.get(), m_basesIntracomunitarias.get(),
                                  m_bases.get(), m_familias.get()})
            c->Leer(bloque);
    });
    const std::vector<Fila>& Cabecera = m_facturas->Filas(IdFacturaCompra);
    if (Cabecera.empty())
        return std::nullopt;
    FacturaCompraTraspaso F;
    LeerCabecera(Cabecera.front(), F);

    for (const Fila& b : m_basesIva->Filas(IdFacturaCompra)) {
        BaseIvaCompra Base;
        Base.BaseImponible = Numero(b, "BASEIMPONIBLE");
        Base.ImporteIva = Numero(b, "IMPORTEIVA");
        Base.ImporteRecargo = Numero(b, "IMPORTERECARGO");
        Base.PorcentajeIvaTabla = Numero(b, "PORCETAJEIVATABLA");
        Base.ClaseIva = Entero(b, "CLASEIVA");
        Base.CodigoIva = Texto(b, "CODIGOIVA");
        Base.CuentaIvaSoportado = Texto(b, "CUENTAIVASOPORTADO");
        Base.CuentaRecargoSoportado = Texto(b, "CUENTARECARGOSOPORTADO");
        Base.CuentaIvaRecargoContaPlus = Texto(b, "CONTAPLUS_CTAIVARECARGOSOPOR");
        Base.CuentaIvaSoporIsp = Texto(b, "CUENTAIVA_SOPOR_ISP");
        Base.CuentaIvaReperIsp = Texto(b, "CUENTAIVA_REPER_ISP");
        F.BasesIva.push_back(Base);
    }
    for (const Fila& b : m_basesIntracomunitarias->Filas(IdFacturaCompra)) {
        BaseIvaIntracomunitaria Base;
        Base.ImporteIva = Numero(b, "IMPORTEIVA");
        Base.ClaseIva = Entero(b, "CLASEIVA");
        Base.CodigoIva = Texto(b, "CODIGOIVA");
        Base.CuentaIvaSoporIntra = Texto(b, "CUENTAIVA_SOPOR_INTRA");
        Base.CuentaIvaReperIntra = Texto(b, "CUENTAIVA_REPER_INTRA");
        F.BasesIntracomunitarias.push_back(Base);
    }
    for (const Fila& b : m_bases->Filas(IdFacturaCompra)) {
        BaseCompra Base;
        Base.CuentaContable = Texto(b, "CUENTACONTABLE");
        Base.NombreCuentaContable = Texto(b, "NOMBRECUENTACONTABLE");
        Base.OrigenCuentaContable = Texto(b, "ORIGENCUENTACONTABLE");
        Base.ImporteNeto = Numero(b, "IMPORTENETO");
        Base.ImporteFinanciacion = Numero(b, "IMPORTEFINANCIACION");
        F.Bases.push_back(Base);
    }
    for (const Fila& f : m_familias->Filas(IdFacturaCompra)) {
        if (!Nulo(f, "NOMBRE"))
            F.Familias.push_back(Texto(f, "NOMBRE"));
    }
    return F;
}
