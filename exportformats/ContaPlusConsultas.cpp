/*
 * Runs the reads the Conta Plus writers need beyond the journal lines. Each read is fixed SQL
 * passed to the shared row provider under its own query name, with named parameters.
 * RecorrerLineas streams a transfer's lines to a callback. A line's base set is chosen with
 * BasesDeLinea and loaded with BasesIva, and Tercero finds its party. FacturaSii gathers what the
 * 2017 layout needs of an invoice: its header, the invoices it rectifies and counts of its bases,
 * taken from the same BasesIva query. The class keeps no state but the provider reference.
 */
#include "ContaPlusConsultas.h"

#include "ContaPlusVariante.h"
#include "Fila.h"
#include "ProveedorFilas.h"

#include <QStringList>

#include <utility>

namespace {

// The LEFT JOIN keeps a base whose VAT type is missing, with null account columns. The ORDER BY on
// the base id returns bases in the order they were stored.
const char* const kBasesVenta =
    "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO,\n"
    "  T.CUENTAIVAREPERCUTIDO AS CUENTAIVA, T.CONTAPLUS_CTAIVARECARGOREPER AS CUENTARECARGO\n"
    "FROM BASESFACTURAVENTA B LEFT JOIN TABLAIVA T ON (T.IDTABLAIVA = B.IVA)\n"
    "WHERE B.FACTURA = :ParFactura ORDER BY B.IDBASESFACTURAVENTA";
// Adds CLASEIVA and the VAT type's own rate as PORCENTAJETIPO, which BasesIva needs to give
// reverse-charge bases their line rate.
const char* const kBasesCompra =
    "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO,\n"
    "  B.CLASEIVA, T.PORCENTAJEIVA AS PORCENTAJETIPO,\n"
    "  T.CUENTAIVASOPORTADO AS CUENTAIVA, T.CONTAPLUS_CTAIVARECARGOSOPOR AS CUENTARECARGO\n"
    "FROM BASESFACTURACOMPRA B LEFT JOIN TABLAIVA T ON (T.IDTABLAIVA = B.IVA)\n"
    "WHERE B.FACTURA = :ParFactura ORDER BY B.IDBASESFACTURACOMPRA";
// The rows the intra-community VAT lines were built from: the same join, filter and order.
const char* const kBasesCompraIntracomunitaria =
    "SELECT B.BASEIMPONIBLE, B.PORCENTAJEIVA, B.IMPORTEIVA, B.PORCENTAJERECARGO, B.IMPORTERECARGO,\n"
    "  T.CUENTAIVA_SOPOR_INTRA AS CUENTAIVA, '' AS CUENTARECARGO\n"
    "FROM BASESFACTURACOMPRAINTRACOM B INNER JOIN TABLAIVA T ON (T.IDTABLAIVA = B.IVA)\n"
    "WHERE B.FACTURA = :ParFactura AND B.REBU_SN = 0 ORDER BY B.IDBASESFACTURACOMPRAINTRA";

// The class of the reverse-charge VAT types.
constexpr int kClaseInversionSujetoPasivo = 5;

// Aliases NIF, RAZONSOCIAL and NOMBRE match the purchase query, so FacturaSii reads both the same
// way. The LEFT JOINs keep the invoice when its regime or series is missing.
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
// Same shape as the sales query but joined to FACTURASCOMPRA and filtered on TIPOFACTURA 'C'.
const char* const kRectificadasCompra =
    "SELECT FR.TIPORECTIFICADA, S.CODIGO AS SERIE, F.NUMERO\n"
    "FROM FACTURASRECTIFICATIVAS FR\n"
    "LEFT JOIN FACTURASCOMPRA F ON (F.IDFACTURASCOMPRA = FR.ID_FACTURARECTIFICADA)\n"
    "LEFT JOIN SERIESFACTURAS S ON (S.IDSERIESFACTURAS = F.SERIEFACTURA)\n"
    "WHERE (FR.IDFACTURARECTIFICATIVA = :ParFactura) AND (FR.TIPOFACTURA = 'C')\n"
    "ORDER BY FR.IDFACTURASRECTIFICATIVAS";

// Only whether a row exists matters, so FIRST 1 stops at the first marked line.
const char* const kPrimeraMarcaAsiento =
    "SELECT FIRST 1 IDLINEASTRASPASOCONTABLE FROM LINEASTRASPASOCONTABLE\n"
    "WHERE (TRASPASOCONTABLE = :IdTraspaso) AND (ULTIMA_LINEA_APUNTE = 'S')";

} // namespace

// The all-or-pending choice travels in TodasLasLineas. The provider calls porLinea once per row.
void ConsultasContaPlus::RecorrerLineas(int idTraspaso, bool todas,
                                        const std::function<void(const Fila&)>& porLinea)
{
    ConsultaLineas consulta;
    consulta.IdTraspaso = idTraspaso;
    consulta.Lineas = LineasLeidas::Todas;
    consulta.TodasLasLineas = todas;
    m_filas.RecorrerLineas(consulta, porLinea);
}

// True when at least one line of the transfer carries 'S'. An unknown transfer id gives false.
bool ConsultasContaPlus::AsientosMarcados(int idTraspaso)
{
    return !m_filas
                .Consulta(QStringLiteral("qPrimeraMarcaAsiento"), QString::fromLatin1(kPrimeraMarcaAsiento),
                          {{QStringLiteral("IdTraspaso"), idTraspaso}})
                .empty();
}

// A sales line always reads sales bases. A purchase line reads intra-community bases only when
// COMUNITARIA is exactly 1; 0, 2 or any other value gives the invoice's own purchase bases.
BasesIvaLinea ConsultasContaPlus::BasesDeLinea(bool ventas, const Fila& linea)
{
    if (ventas)
        return BasesIvaLinea::Venta;
    return linea.Entero(QStringLiteral("COMUNITARIA")) == 1 ? BasesIvaLinea::CompraIntracomunitaria
                                                            : BasesIvaLinea::Compra;
}

std::vector<BaseIvaContaPlus> ConsultasContaPlus::BasesIva(BasesIvaLinea de, int factura)
{
    // The switch picks the query name and SQL. Compra falls out of the switch to the purchase
    // query.
    const auto [nombre, sql] = [de]() -> std::pair<const char*, const char*> {
        switch (de) {
        case BasesIvaLinea::Venta: return {"qBasesContaPlusVenta", kBasesVenta};
        case BasesIvaLinea::CompraIntracomunitaria:
            return {"qBasesContaPlusCompraIntracom", kBasesCompraIntracomunitaria};
        case BasesIvaLinea::Compra: break;
        }
        return {"qBasesContaPlusCompra", kBasesCompra};
    }();
    // Each row becomes one base in query order. An invoice with no bases yields an empty vector.
    std::vector<BaseIvaContaPlus> bases;
    for (const Fila& f : m_filas.Consulta(QLatin1String(nombre), QString::fromLatin1(sql),
                                          {{QStringLiteral("ParFactura"), factura}})) {
        BaseIvaContaPlus b;
        b.BaseImponible = f.Numero(QStringLiteral("BASEIMPONIBLE"));
        b.PorcentajeIva = f.Numero(QStringLiteral("PORCENTAJEIVA"));
        b.ImporteIva = f.Numero(QStringLiteral("IMPORTEIVA"));
        b.PorcentajeRecargo = f.Numero(QStringLiteral("PORCENTAJERECARGO"));
        b.ImporteRecargo = f.Numero(QStringLiteral("IMPORTERECARGO"));
        b.PorcentajeIvaLineas = b.PorcentajeIva;
        // A purchase base with exactly 0 VAT and class 5 takes its type's rate for its lines. For
        // example, PorcentajeIva 0, ImporteIva 0 and PORCENTAJETIPO 21 give PorcentajeIvaLineas
        // 21, while PorcentajeIva stays 0. Sales and intra-community bases keep their own rate.
        if (de == BasesIvaLinea::Compra && b.ImporteIva == 0.0
            && f.Entero(QStringLiteral("CLASEIVA")) == kClaseInversionSujetoPasivo)
            b.PorcentajeIvaLineas = f.Numero(QStringLiteral("PORCENTAJETIPO"));
        b.CuentaIva = f.Texto(QStringLiteral("CUENTAIVA"));
        b.CuentaIvaRecargo = f.Texto(QStringLiteral("CUENTARECARGO"));
        bases.push_back(b);
    }
    return bases;
}

std::optional<DatosTerceroContaPlus> ConsultasContaPlus::Tercero(const TerceroContaPlus& tercero,
                                                                  const Fila& linea)
{
    // Each name in tercero.Columnas becomes a parameter of the same name, bound to the line's
    // value of that column.
    std::vector<std::pair<QString, QVariant>> parametros;
    for (const QString& columna : tercero.Columnas)
        parametros.emplace_back(columna, linea.Valor(columna));
    // The query name adds the column names joined by '_'; columns {"A","B"} give "qTerceroA_B".
    // Each column set therefore runs under its own name.
    const std::vector<Fila> filas =
        m_filas.Consulta(QStringLiteral("qTercero") + tercero.Columnas.join(QLatin1Char('_')),
                         QString::fromLatin1(tercero.Consulta), parametros);
    if (filas.empty())
        return std::nullopt;
    // Only the first row is used. A column the query does not return reads as an empty string, so
    // the query may leave out any of the five.
    const Fila& f = filas.front();
    auto texto = [&f](const char* columna) {
        return f.Tiene(QLatin1String(columna)) ? f.Texto(QLatin1String(columna)) : QString();
    };
    return DatosTerceroContaPlus{texto("NIF"), texto("DOMICILIO"), texto("POBLACION"),
                                 texto("PROVINCIA"), texto("CODPOSTAL")};
}

// With no invoice row, every field keeps its default. Rectificativa then stays false and no
// rectification query runs, but the bases are still counted.
FacturaSiiContaPlus ConsultasContaPlus::FacturaSii(bool ventas, int factura)
{
    FacturaSiiContaPlus f;
    const std::vector<Fila> filas =
        m_filas.Consulta(ventas ? QStringLiteral("qFacturaSiiVenta") : QStringLiteral("qFacturaSiiCompra"),
                         QString::fromLatin1(ventas ? kFacturaVenta : kFacturaCompra),
                         {{QStringLiteral("ParFactura"), factura}});
    if (!filas.empty()) {
        const Fila& q = filas.front();
        f.ClaveIdent = q.EnteroOpcional(QStringLiteral("NIF_CLAVE_IDENT_PAIS_RESI"));
        f.Nif = q.Texto(QStringLiteral("NIF"));
        f.CodigoPais = q.Texto(QStringLiteral("NIF_CODIGOPAIS"));
        f.IdentificadorExtranjero = q.Texto(QStringLiteral("NIF_NUM_IDENT_PAIS_RESI"));
        f.RazonSocial = q.Texto(QStringLiteral("RAZONSOCIAL"));
        f.Nombre = q.Texto(QStringLiteral("NOMBRE"));
        f.TipoRegimen = q.Entero(QStringLiteral("TIPOREGIMENIVA"));
        f.Tickets = q.Entero(QStringLiteral("TPV_FACTURATICKETS_SN")) == 1;
        f.Rectificativa = q.Entero(QStringLiteral("FACTURARECTIFICATIVASN")) == 1;
        f.PorcentajeRetencion = q.Numero(QStringLiteral("PORCENTAJERETENCION"));
    }
    // Every rectification row overwrites TipoRectificada, so the last row's type is kept. A row
    // whose rectified invoice is not found has null NUMERO from the LEFT JOIN and adds no text;
    // rows A/12 and A/15 give "A/12, A/15".
    if (f.Rectificativa) {
        QStringList rectificadas;
        for (const Fila& r : m_filas.Consulta(
                 ventas ? QStringLiteral("qRectificadasVenta") : QStringLiteral("qRectificadasCompra"),
                 QString::fromLatin1(ventas ? kRectificadasVenta : kRectificadasCompra),
                 {{QStringLiteral("ParFactura"), factura}})) {
            f.TipoRectificada = r.Texto(QStringLiteral("TIPORECTIFICADA"));
            if (!r.EsNulo(QStringLiteral("NUMERO")))
                rectificadas << r.Texto(QStringLiteral("SERIE")) + QLatin1Char('/') +
                                    r.Texto(QStringLiteral("NUMERO"));
        }
        f.TextoRectificacion = rectificadas.join(QStringLiteral(", "));
    }
    // Every purchase invoice is counted from its own bases, intra-community or not. The special
    // rates are compared exactly, so only 12.0 and 10.5 count.
    for (const BaseIvaContaPlus& b : BasesIva(ventas ? BasesIvaLinea::Venta : BasesIvaLinea::Compra, factura)) {
        ++f.NumeroBases;
        if (b.PorcentajeIva == 12.0 || b.PorcentajeIva == 10.5)
            ++f.BasesEspeciales;
    }
    return f;
}
