#include "TDatosCompras.h"

#include "ConsultaTraspaso.h"
#include "ModuloDatos.h"

#include "db/IBQuery.h"

TDatosCompras* DatosCompras = nullptr;

const TablaLateral TDatosCompras::LineasIva{QStringLiteral("LINEASIVA_TRASPASOCONTABLE"),
                                            QStringLiteral("IDLINEASIVA_TRASPASOCONTABLE"),
                                            QStringLiteral("GENIDLINEASIVA_TRAPASOCONTABLE")};
const TablaLateral TDatosCompras::Vencimientos{QStringLiteral("VTOS_TRASPASOCONTABLE"),
                                               QStringLiteral("IDVTOS_TRASPASOCONTABLE"),
                                               QStringLiteral("GENIDVTOS_TRAPASOCONTABLE")};
const TablaLateral TDatosCompras::DatosAuxiliares{
    QStringLiteral("DATOSAUXILIARES_TRASPASOCONTA"), QStringLiteral("IDDATOSAUXILIARES_TRAPASO"),
    QStringLiteral("GENIDDATOSAUXILIARES_TRAPASO")};

namespace {

// What the side rows copy of the supplier line.
struct LineaTercero {
    QString SerieNumero;
    QString Cuenta;
};

LineaTercero LeerLinea(const DocumentoTraspaso& Documento, int Linea)
{
    const LineaApunte& L = Documento.Lineas.at(static_cast<std::size_t>(Linea));
    LineaTercero T{{}, L.CuentaContable};
    for (const auto& [Columna, Valor] : L.Campos)
        if (Columna.compare(QLatin1String("FACTURA_SERIENUMERO"), Qt::CaseInsensitive) == 0)
            T.SerieNumero = Valor.toString();
    return T;
}

std::unique_ptr<db::IBQuery> Abrir(const QString& Nombre, const QString& Sql, int IdFactura)
{
    auto q = ConsultaGestion(Nombre, Sql);
    q->ParamByName(QStringLiteral("ParFacturaCompra")).SetAsInteger(IdFactura);
    q->Open();
    return q;
}

// Adds a side row owned by the line Linea with the columns the step fills from the current
// row of its query (the run adds its key, the line and the header).
template <class Rellenar>
void Alta(DocumentoTraspaso& Documento, const TablaLateral& Tabla, int Linea, Rellenar&& rellenar)
{
    FilaLateral Fila;
    Fila.Tabla = &Tabla;
    Fila.Linea = Linea;
    rellenar([&Fila](const char* Columna, const QVariant& Valor) {
        Fila.Campos.emplace_back(QLatin1String(Columna), Valor);
    });
    Documento.Laterales.push_back(std::move(Fila));
}

QVariant V(const db::DataSet& q, const char* Campo)
{
    return q.FieldByName(QLatin1String(Campo)).Value();
}

} // namespace

TDatosCompras::TDatosCompras(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DatosCompras"));
    DatosCompras = this;
}

TDatosCompras::~TDatosCompras()
{
    if (DatosCompras == this)
        DatosCompras = nullptr;
}

void TDatosCompras::ProcesoGenerarTablasAdicionesCompras(DocumentoTraspaso& Documento, int Linea,
                                                         int IdFacturaCompra) const
{
    ProcesoGenerarTablaLineasIva(Documento, Linea, IdFacturaCompra);
    ProcesoGenerarTablaVTOS(Documento, Linea, IdFacturaCompra);
    ProcesoGenerarTablaDatosAuxiliares(Documento, Linea, IdFacturaCompra);
}

void TDatosCompras::ProcesoGenerarTablaLineasIva(DocumentoTraspaso& Documento, int Linea,
                                  int IdFacturaCompra) const
{
    const LineaTercero Tercero = LeerLinea(Documento, Linea);
    auto q = Abrir(
        QStringLiteral("qBuscarDatosRegistroIva"),
        QStringLiteral(
            "SELECT B.IDBASESFACTURACOMPRA, B.IMPORTEIVA, B.IMPORTERECARGO, B.BASEIMPONIBLE,\n"
            "  B.CLASEIVA, T.CODIGO AS CODIGOIVA, T.NOMBRE AS NOMBREIVA, T.PORCENTAJEIVA,\n"
            "  T.PORCENTAJERECARGO, T.CUENTAIVASOPORTADO, T.CUENTARECARGOSOPORTADO,\n"
            "  T.CODIGO_IVA_CONTA_VENTA, T.CODIGO_RECIVA_CONTA_VENTA, T.CODIGO_IVA_CONTA_COMPRA,\n"
            "  T.CODIGO_RECIVA_CONTA_COMPRA, T.CODIGO_IVA_CONTA_ISP, T.CODIGO_IVA_CONTA_INTRA,\n"
            "  T.CODIGO_IVA_CONTABILIDAD, T.CONTAPLUS_CTAIVARECARGOREPER,\n"
            "  T.CONTAPLUS_CTAIVARECARGOSOPOR, T.CUENTAIVA_REPER_ISP, T.CUENTAIVA_REPER_INTRA,\n"
            "  T.A3_CUENTA_INGRESOS, T.A3_CUENTA_GASTOS\n"
            "FROM BASESFACTURACOMPRA B\n"
            "INNER JOIN TABLAIVA T ON B.IVA = T.IDTABLAIVA\n"
            "WHERE B.FACTURA = :ParFacturaCompra\n"
            "ORDER BY B.IDBASESFACTURACOMPRA"),
        IdFacturaCompra);
    for (; !q->Eof(); q->Next()) {
        Alta(Documento, LineasIva, Linea, [&](auto Poner) {
            Poner("CLASEIVA", V(*q, "CLASEIVA"));
            Poner("CODIGO_CUENTA_COMUNITARIO", V(*q, "CODIGO_IVA_CONTA_INTRA"));
            Poner("CODIGO_CUENTA_ISP", V(*q, "CODIGO_IVA_CONTA_ISP"));
            Poner("CODIGO_IVA", V(*q, "CODIGOIVA"));
            Poner("TEVLA5_CODIGOIVA_REP", V(*q, "CODIGO_IVA_CONTA_VENTA"));
            Poner("CONTAPLUS_CUENTA_IVARECARGOSOP", V(*q, "CONTAPLUS_CTAIVARECARGOSOPOR"));
            Poner("CUENTA_IVACONTRAPUNTECOMUNITA", V(*q, "CUENTAIVA_REPER_INTRA"));
            Poner("CUENTA_IVASOPORTADO", V(*q, "CUENTAIVASOPORTADO"));
            Poner("CUENTA_IVASUJETOPASIVO", V(*q, "CUENTAIVA_REPER_ISP"));
            Poner("CUENTA_RECARGOSOP", V(*q, "CUENTARECARGOSOPORTADO"));
            Poner("A3_CUENTA_INGRESOS", V(*q, "A3_CUENTA_INGRESOS"));
            Poner("A3_CUENTA_GASTOS", V(*q, "A3_CUENTA_GASTOS"));
            Poner("FACTURA_SERIENUMERO", Tercero.SerieNumero);
            Poner("BASEIMPONIBLE", V(*q, "BASEIMPONIBLE"));
            Poner("IVA_IMPORTE", V(*q, "IMPORTEIVA"));
            Poner("RECARGO_IMPORTE", V(*q, "IMPORTERECARGO"));
            Poner("IVA_PORCENTAJE", V(*q, "PORCENTAJEIVA"));
            Poner("RECARGO_PORCENTAJE", V(*q, "PORCENTAJERECARGO"));
            if (q->FieldByName(QStringLiteral("PORCENTAJEIVA")).AsFloat() == 0)
                Poner("FACTURASII_TIPOEXENCION", QStringLiteral("E1"));
        });
    }
}

void TDatosCompras::ProcesoGenerarTablaVTOS(DocumentoTraspaso& Documento, int Linea,
                                  int IdFacturaCompra) const
{
    const LineaTercero Tercero = LeerLinea(Documento, Linea);
    auto q = Abrir(QStringLiteral("qBuscarVencimientos"),
                   QStringLiteral("SELECT P.NUMEROVENCIMIENTO AS NUMEROVTO, P.FECHA AS FECHAVTO,\n"
                                  "  P.IMPORTEPREVISION AS IMPORTEVTO, D.BANCO AS BANCOREMESA,\n"
                                  "  P.OBSERVACIONES, C.CODIGO AS CODIGOCARTERA,\n"
                                  "  C.NOMBRE AS NOMBRECARTERA, B.CODIGO AS CODIGOBANCO,\n"
                                  "  B.CUENTACONTABLE AS CUENTACONTABLEBANCO\n"
                                  "FROM PREVISIONESPAGO P\n"
                                  "LEFT OUTER JOIN DOCUMENTOSPAGO D\n"
                                  "  ON P.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO\n"
                                  "LEFT OUTER JOIN CARTERAS C ON D.CARTERA = C.IDCARTERAS\n"
                                  "LEFT OUTER JOIN BANCOS B ON D.BANCO = B.IDBANCOS\n"
                                  "WHERE P.FACTURA = :ParFacturaCompra\n"
                                  "ORDER BY P.NUMEROVENCIMIENTO, P.IDPREVISIONESPAGO"),
                   IdFacturaCompra);
    for (; !q->Eof(); q->Next()) {
        Alta(Documento, Vencimientos, Linea, [&](auto Poner) {
            Poner("FACTURA_SERIENUMERO", Tercero.SerieNumero);
            Poner("NUMEROVTO", V(*q, "NUMEROVTO"));
            Poner("FECHAVTO", V(*q, "FECHAVTO"));
            Poner("IMPORTEVTO", V(*q, "IMPORTEVTO"));
            Poner("CARTERA_CODIGO", V(*q, "CODIGOCARTERA"));
            Poner("CARTERA_NOMBRE", V(*q, "NOMBRECARTERA"));
        });
    }
}

void TDatosCompras::ProcesoGenerarTablaDatosAuxiliares(DocumentoTraspaso& Documento, int Linea,
                                  int IdFacturaCompra) const
{
    const LineaTercero Tercero = LeerLinea(Documento, Linea);
    auto q = Abrir(
        QStringLiteral("qBuscarDatosFacturaProveedor"),
        QStringLiteral(
            "SELECT F.NOMBREPROVEEDOR, F.NIFPROVEEDOR, F.DOMICILIOPROVEEDOR,\n"
            "  F.PROVINCIAPROVEEDOR, F.LOCALIDADPROVEEDOR, F.CODIGOPOSTALPROVEEDOR,\n"
            "  F.APLICARRECARGOSN, F.REGIMENCRITERIOCAJA_SN, R.TIPOREGIMENIVA,\n"
            "  P.TELEFONO1, P.TELEFONO2, P.NIF_CLAVE_IDENT_PAIS_RESI, P.NIF_CODIGOPAIS,\n"
            "  P.NIF_NUM_IDENT_PAIS_RESI, P.NIF_EXTRANJERO, P.RAZONSOCIAL, P.EMAIL1, P.EMAIL2,\n"
            "  P.FAX, B.CODIGO AS CODIGOBANCO, B.NOMBRE AS NOMBREBANCO\n"
            "FROM FACTURASCOMPRA F\n"
            "INNER JOIN PROVEEDORES P ON F.PROVEEDOR = P.IDPROVEEDORES\n"
            "INNER JOIN CARTERAS C ON F.CARTERA = C.IDCARTERAS\n"
            "INNER JOIN SERIESFACTURAS S ON F.SERIEFACTURA = S.IDSERIESFACTURAS\n"
            "INNER JOIN REGIMENESIVA R ON F.REGIMENIVA = R.IDREGIMENESIVA\n"
            "LEFT OUTER JOIN BANCOS B ON F.BANCOREMESA = B.IDBANCOS\n"
            "WHERE F.IDFACTURASCOMPRA = :ParFacturaCompra"),
        IdFacturaCompra);
    const bool RazonSocialComoNombre =
        Datos->TEmpresas.Active()
        && Datos->TEmpresas.FieldByName(QStringLiteral("T5_RAZONSOCIALCOMONOMBRESN")).AsInteger() == 1;
    for (; !q->Eof(); q->Next()) {
        Alta(Documento, DatosAuxiliares, Linea, [&](auto Poner) {
            Poner("CODIGOCUENTA", Tercero.Cuenta);
            Poner("NOMBRECUENTA",
                  V(*q, RazonSocialComoNombre ? "RAZONSOCIAL" : "NOMBREPROVEEDOR"));
            Poner("RAZONSOCIAL", V(*q, "RAZONSOCIAL"));
            Poner("BANCO_CODIGO", V(*q, "CODIGOBANCO"));
            Poner("BANCO_NOMBRE", V(*q, "NOMBREBANCO"));
            Poner("CODIGOPOSTAL", V(*q, "CODIGOPOSTALPROVEEDOR"));
            Poner("DIRECCION", V(*q, "DOMICILIOPROVEEDOR"));
            Poner("LOCALIDAD", V(*q, "LOCALIDADPROVEEDOR"));
            Poner("PROVINCIA", V(*q, "PROVINCIAPROVEEDOR"));
            Poner("NIF", V(*q, "NIFPROVEEDOR"));
            Poner("EMAIL1", V(*q, "EMAIL1"));
            Poner("EMAIL2", V(*q, "EMAIL2"));
            Poner("FAX", V(*q, "FAX"));
            Poner("TELEFONO1", V(*q, "TELEFONO1"));
            Poner("TELEFONO2", V(*q, "TELEFONO2"));
            Poner("NIFEXTRANJERO_CLAVEIDENTIFICA", V(*q, "NIF_CLAVE_IDENT_PAIS_RESI"));
            Poner("NIFEXTRANJERO_NUMIDENTIFICA", V(*q, "NIF_NUM_IDENT_PAIS_RESI"));
            Poner("NIFEXTRANJERO_SN", V(*q, "NIF_EXTRANJERO"));
            Poner("NIFEXTRANJERO_CODIGOPAIS", V(*q, "NIF_CODIGOPAIS"));
            Poner("APLICARRECARGO_SN", V(*q, "APLICARRECARGOSN"));
            Poner("REGIMENCRITERIOCAJA_SN", V(*q, "REGIMENCRITERIOCAJA_SN"));
            Poner("REGIMEN_INV_SUJETO_PASIVO_SN", 0);
            Poner("TIPOREGIMENIVA", V(*q, "TIPOREGIMENIVA"));
        });
    }
}
