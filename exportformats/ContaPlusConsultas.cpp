#include "ContaPlusConsultas.h"

#include "ContaPlusVariante.h"

#include "db/IBDatabase.h"
#include "db/IBTransaction.h"

namespace {

const char* const kLineas =
    "SELECT * FROM LINEASTRASPASOCONTABLE\n"
    "WHERE (TRASPASOCONTABLE = :ParIdTraspaso) AND ((:ParTodas = 1) OR (STATUS = 0))\n"
    "ORDER BY IDLINEASTRASPASOCONTABLE";

const char* const kBasesVenta =
    "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO,\n"
    "  T.CUENTAIVAREPERCUTIDO AS CUENTAIVA, T.CONTAPLUS_CTAIVARECARGOREPER AS CUENTARECARGO\n"
    "FROM BASESFACTURAVENTA B LEFT JOIN TABLAIVA T ON (T.IDTABLAIVA = B.IVA)\n"
    "WHERE B.FACTURA = :ParFactura ORDER BY B.IDBASESFACTURAVENTA";
const char* const kBasesCompra =
    "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO,\n"
    "  T.CUENTAIVASOPORTADO AS CUENTAIVA, T.CONTAPLUS_CTAIVARECARGOSOPOR AS CUENTARECARGO\n"
    "FROM BASESFACTURACOMPRA B LEFT JOIN TABLAIVA T ON (T.IDTABLAIVA = B.IVA)\n"
    "WHERE B.FACTURA = :ParFactura ORDER BY B.IDBASESFACTURACOMPRA";

const char* const kFacturaVenta =
    "SELECT F.NIF_CLAVE_IDENT_PAIS_RESI, F.NIFCLIENTE AS NIF, F.NIF_CODIGOPAIS,\n"
    "  F.NIF_NUM_IDENT_PAIS_RESI, F.RAZONSOCIALCLIENTE AS RAZONSOCIAL, F.NOMBRECLIENTE AS NOMBRE,\n"
    "  R.TIPOREGIMENIVA, S.TPV_FACTURATICKETS_SN, F.FACTURARECTIFICATIVASN, F.PORCENTAJERETENCION\n"
    "FROM FACTURASVENTA F\n"
    "LEFT JOIN REGIMENESIVA R ON (R.IDREGIMENESIVA = F.REGIMENIVA)\n"
    "LEFT JOIN SERIESFACTURAS S ON (S.IDSERIESFACTURAS = F.SERIEFACTURA)\n"
    "WHERE F.IDFACTURASVENTA = :ParFactura";
const char* const kFacturaCompra =
    "SELECT F.NIF_CLAVE_IDENT_PAIS_RESI, F.NIFPROVEEDOR AS NIF, F.NIF_CODIGOPAIS,\n"
    "  F.NIF_NUM_IDENT_PAIS_RESI, F.RAZONSOCIALPROVEEDOR AS RAZONSOCIAL,\n"
    "  F.NOMBREPROVEEDOR AS NOMBRE, R.TIPOREGIMENIVA, S.TPV_FACTURATICKETS_SN,\n"
    "  F.FACTURARECTIFICATIVASN, F.PORCENTAJERETENCION\n"
    "FROM FACTURASCOMPRA F\n"
    "LEFT JOIN REGIMENESIVA R ON (R.IDREGIMENESIVA = F.REGIMENIVA)\n"
    "LEFT JOIN SERIESFACTURAS S ON (S.IDSERIESFACTURAS = F.SERIEFACTURA)\n"
    "WHERE F.IDFACTURASCOMPRA = :ParFactura";

// The rows of the invoice as the rectifying one, with the series and number of the invoice each
// rectifies (sales and purchases by the same key).
const char* const kRectificadasVenta =
    "SELECT FR.TIPORECTIFICADA, S.CODIGO AS SERIE, F.NUMERO\n"
    "FROM FACTURASRECTIFICATIVAS FR\n"
    "LEFT JOIN FACTURASVENTA F ON (F.IDFACTURASVENTA = FR.ID_FACTURARECTIFICADA)\n"
    "LEFT JOIN SERIESFACTURAS S ON (S.IDSERIESFACTURAS = F.SERIEFACTURA)\n"
    "WHERE (FR.IDFACTURARECTIFICATIVA = :ParFactura) AND (FR.TIPOFACTURA = 'V')\n"
    "ORDER BY FR.IDFACTURASRECTIFICATIVAS";
const char* const kRectificadasCompra =
    "SELECT FR.TIPORECTIFICADA, S.CODIGO AS SERIE, F.NUMERO\n"
    "FROM FACTURASRECTIFICATIVAS FR\n"
    "LEFT JOIN FACTURASCOMPRA F ON (F.IDFACTURASCOMPRA = FR.ID_FACTURARECTIFICADA)\n"
    "LEFT JOIN SERIESFACTURAS S ON (S.IDSERIESFACTURAS = F.SERIEFACTURA)\n"
    "WHERE (FR.IDFACTURARECTIFICATIVA = :ParFactura) AND (FR.TIPOFACTURA = 'C')\n"
    "ORDER BY FR.IDFACTURASRECTIFICATIVAS";

QString texto(const db::IBQuery& q, const char* campo)
{
    return q.FieldByName(QLatin1String(campo)).AsString();
}

} // namespace

ConsultasContaPlus::ConsultasContaPlus(db::IBDatabase& database, db::IBTransaction& transaction)
    : m_database(database), m_transaction(transaction)
{
}

db::IBQuery& ConsultasContaPlus::preparada(db::IBQuery& q, const char* sql)
{
    q.Close();
    if (!q.Database()) {
        q.SetDatabase(&m_database);
        q.SetTransaction(&m_transaction);
    }
    const QString texto = QString::fromLatin1(sql);
    if (q.SQL().Text() != texto)
        q.SQL().SetText(texto);
    return q;
}

db::IBQuery& ConsultasContaPlus::AbrirLineas(int idTraspaso, bool todas)
{
    db::IBQuery& q = preparada(m_lineas, kLineas);
    q.ParamByName(QStringLiteral("ParIdTraspaso")).SetAsInteger(idTraspaso);
    q.ParamByName(QStringLiteral("ParTodas")).SetAsInteger(todas ? 1 : 0);
    q.Open();
    return q;
}

std::vector<BaseIvaContaPlus> ConsultasContaPlus::BasesIva(bool ventas, int factura)
{
    db::IBQuery& q = preparada(m_bases, ventas ? kBasesVenta : kBasesCompra);
    q.ParamByName(QStringLiteral("ParFactura")).SetAsInteger(factura);
    q.Open();
    std::vector<BaseIvaContaPlus> bases;
    for (; !q.Eof(); q.Next()) {
        BaseIvaContaPlus b;
        b.BaseImponible = q.FieldByName(QStringLiteral("BASEIMPONIBLE")).AsFloat();
        b.PorcentajeIva = q.FieldByName(QStringLiteral("PORCENTAJEIVA")).AsFloat();
        b.ImporteIva = q.FieldByName(QStringLiteral("IMPORTEIVA")).AsFloat();
        b.PorcentajeRecargo = q.FieldByName(QStringLiteral("PORCENTAJERECARGO")).AsFloat();
        b.ImporteRecargo = q.FieldByName(QStringLiteral("IMPORTERECARGO")).AsFloat();
        b.CuentaIva = texto(q, "CUENTAIVA");
        b.CuentaIvaRecargo = texto(q, "CUENTARECARGO");
        bases.push_back(b);
    }
    q.Close();
    return bases;
}

std::optional<DatosTerceroContaPlus> ConsultasContaPlus::Tercero(const TerceroContaPlus& tercero,
                                                                  int id)
{
    db::IBQuery& q = preparada(m_tercero, tercero.Consulta);
    q.ParamByName(QStringLiteral("Id")).SetAsInteger(id);
    q.Open();
    std::optional<DatosTerceroContaPlus> datos;
    if (!q.Eof())
        datos = DatosTerceroContaPlus{texto(q, "NIF"), texto(q, "DOMICILIO"), texto(q, "POBLACION"),
                                      texto(q, "PROVINCIA"), texto(q, "CODPOSTAL")};
    q.Close();
    return datos;
}

FacturaSiiContaPlus ConsultasContaPlus::FacturaSii(bool ventas, int factura)
{
    FacturaSiiContaPlus f;
    db::IBQuery& q = preparada(m_factura, ventas ? kFacturaVenta : kFacturaCompra);
    q.ParamByName(QStringLiteral("ParFactura")).SetAsInteger(factura);
    q.Open();
    if (!q.Eof()) {
        const db::Field& clave = q.FieldByName(QStringLiteral("NIF_CLAVE_IDENT_PAIS_RESI"));
        if (!clave.IsNull())
            f.ClaveIdent = clave.AsInteger();
        f.Nif = texto(q, "NIF");
        f.CodigoPais = texto(q, "NIF_CODIGOPAIS");
        f.IdentificadorExtranjero = texto(q, "NIF_NUM_IDENT_PAIS_RESI");
        f.RazonSocial = texto(q, "RAZONSOCIAL");
        f.Nombre = texto(q, "NOMBRE");
        f.TipoRegimen = q.FieldByName(QStringLiteral("TIPOREGIMENIVA")).AsInteger();
        f.Tickets = q.FieldByName(QStringLiteral("TPV_FACTURATICKETS_SN")).AsInteger() == 1;
        f.Rectificativa = q.FieldByName(QStringLiteral("FACTURARECTIFICATIVASN")).AsInteger() == 1;
        f.PorcentajeRetencion = q.FieldByName(QStringLiteral("PORCENTAJERETENCION")).AsFloat();
    }
    q.Close();
    if (f.Rectificativa) {
        db::IBQuery& r = preparada(m_rectificadas, ventas ? kRectificadasVenta : kRectificadasCompra);
        r.ParamByName(QStringLiteral("ParFactura")).SetAsInteger(factura);
        r.Open();
        QStringList rectificadas;
        for (; !r.Eof(); r.Next()) {
            f.TipoRectificada = texto(r, "TIPORECTIFICADA");
            if (!r.FieldByName(QStringLiteral("NUMERO")).IsNull())
                rectificadas << texto(r, "SERIE") + QLatin1Char('/') + texto(r, "NUMERO");
        }
        r.Close();
        f.TextoRectificacion = rectificadas.join(QStringLiteral(", "));
    }
    for (const BaseIvaContaPlus& b : BasesIva(ventas, factura)) {
        ++f.NumeroBases;
        if (b.PorcentajeIva == 12.0 || b.PorcentajeIva == 10.5)
            ++f.BasesEspeciales;
    }
    return f;
}
