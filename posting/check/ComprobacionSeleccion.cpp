/*
 * Builds the SQL that selects the documents to check for one origin (PA, CO, AN, V or C) and
 * decides which checked rows count as failed. ConsultaDe maps the origin to a Consulta: a base
 * SELECT that is always filtered by the :EMPRESA parameter and ends inside a WHERE clause, plus
 * the column names that the filters and orderings need. SeleccionChequeo starts from that SELECT
 * and appends one " AND (...)" clause for each active criterion, collecting each clause's named
 * parameter alongside it, then adds the ORDER BY chosen by Ordenacion. An unknown origin yields an
 * empty Consulta and so an empty SentenciaChequeo, which callers treat as nothing to run.
 */
#include "Comprobacion.h"

#include "CodigoComparable.h"

#include "fb/Timestamp.h"

#include <QTime>

namespace Asentra {

namespace {

// Describes one origin's query: the base SELECT and the qualified column names that
// SeleccionChequeo splices into its conditions, so every name here must match a table alias used
// in select.
struct Consulta {
    // Base query; it ends inside a WHERE clause so further conditions can be appended with AND. It
    // is empty only for an unknown origin.
    QString select;
    QString contabilizado;   // column of the posted mark
    QString numero;          // column of the document number (empty: no series/number range)
    QString serie;
    QString tercero;         // column of the party code
    // True when the party is a customer, so the customer criteria apply; false selects the
    // supplier criteria instead.
    bool clientes = true;
    // Column compared with the date range; for collections it is the real due date, not the
    // document date.
    QString fecha;
    QStringList orden;       // by Ordenacion 0 to 3 (empty: no order)
};

Consulta ConsultaDe(const QString& origen)
{
    if (origen == u"PA")
        return {QStringLiteral(
                    "SELECT S.CODIGO AS CODIGOSERIE, D.FACTURAVTO, D.FECHA, D.CONTABILIZADO, "
                    "F.NOMBREPROVEEDOR AS NOMBRE, D.IMPORTEDOCUMENTO AS IMPORTE, D.NUMERODOCUMENTO AS NUMERO, "
                    "D.IDDOCUMENTOSPAGO AS IDDOCUMENTO FROM PREVISIONESPAGO P "
                    "INNER JOIN DOCUMENTOSPAGO D ON (P.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO) "
                    "LEFT JOIN FACTURASCOMPRA F ON (P.FACTURA = F.IDFACTURASCOMPRA) "
                    "LEFT JOIN PROVEEDORES PR ON (F.PROVEEDOR = PR.IDPROVEEDORES) "
                    "INNER JOIN SERIESFACTURAS S ON (F.SERIEFACTURA = S.IDSERIESFACTURAS) "
                    "WHERE (F.EMPRESA = :EMPRESA) AND (D.ESTADO = 'C')"),
                QStringLiteral("D.CONTABILIZADO"), QStringLiteral("D.NUMERODOCUMENTO"), QStringLiteral("S.CODIGO"),
                QStringLiteral("PR.CODIGO"), false, QStringLiteral("D.FECHA"),
                {QStringLiteral("S.CODIGO, D.NUMERODOCUMENTO"), QStringLiteral("PR.CODIGO"),
                 QStringLiteral("D.FECHA"), QString()}};
    if (origen == u"CO")
        return {QStringLiteral(
                    "SELECT S.CODIGO AS CODIGOSERIE, D.FACTURAVTO, D.CONTABILIZADO, D.FECHAVTOREAL AS FECHA, "
                    "C.NOMBRE, D.IMPORTEDOCUMENTO AS IMPORTE, D.NUMERODOCUMENTO AS NUMERO, "
                    "D.IDDOCUMENTOSCOBRO AS IDDOCUMENTO FROM DOCUMENTOSCOBRO D "
                    "INNER JOIN CLIENTES C ON (D.CLIENTEORIGEN = C.IDCLIENTES) "
                    "INNER JOIN SERIESFACTURAS S ON (D.SERIEFACTURA = S.IDSERIESFACTURAS) "
                    "INNER JOIN MOVIMIENTOSCOBRO M ON (D.IDDOCUMENTOSCOBRO = M.DOCUMENTOORIGENCOBRO) "
                    "WHERE (D.EMPRESA = :EMPRESA) AND (D.ESTADO = 'X') AND (D.REMESA IS NULL) "
                    "AND (D.NUEVODOCPORDEVOLUCION IS NULL) "
                    "AND ((M.ESTADO IS NULL) OR (M.ESTADO NOT IN ('CAA', 'CAP', 'CAL')))"),
                QStringLiteral("D.CONTABILIZADO"), QStringLiteral("D.NUMERODOCUMENTO"), QStringLiteral("S.CODIGO"),
                QStringLiteral("C.CODIGO"), true, QStringLiteral("D.FECHAVTOREAL"),
                {QStringLiteral("S.CODIGO, D.NUMERODOCUMENTO"), QStringLiteral("C.CODIGO"),
                 QStringLiteral("D.FECHAVTOREAL"), QString()}};
    // Advances have no series or number column, so number criteria never apply to them. Their
    // posted mark is filtered as text in SeleccionChequeo rather than as 0 or 1.
    if (origen == u"AN")
        return {QStringLiteral(
                    "SELECT D.NUMEROMOVIMIENTO AS NUMERO, D.CONTABILIZADO, D.FECHAMOVIMIENTO AS FECHA, C.NOMBRE, "
                    "D.IMPORTEMOVIMIENTO AS IMPORTE, D.IDMOVIMIENTOSCOBRO AS IDDOCUMENTO FROM MOVIMIENTOSCOBRO D "
                    "LEFT JOIN CLIENTES C ON (D.CLIENTEORIGEN = C.IDCLIENTES) "
                    "WHERE (D.EMPRESA = :EMPRESA) AND (D.ESTADO IN ('AL', 'AA', 'AP', 'CAL', 'CAA', 'CAP'))"),
                QStringLiteral("D.CONTABILIZADO"), QString(), QString(), QStringLiteral("C.CODIGO"), true,
                QStringLiteral("D.FECHAMOVIMIENTO"),
                {QStringLiteral("D.NUMEROMOVIMIENTO"), QStringLiteral("C.CODIGO"),
                 QStringLiteral("D.FECHAMOVIMIENTO"), QString()}};
    // Invoice queries return one row per VAT base, so one invoice can span several rows sharing
    // FACTURA; ordering 3 sorts by VAT code instead of by invoice.
    if (origen == u"V")
        return {QStringLiteral(
                    "SELECT S.CODIGO AS CODIGOSERIE, F.NUMERO AS NUMEROFACTURA, B.BASEIMPONIBLE, B.PORCENTAJEIVA, "
                    "B.IMPORTEIVA, T.CODIGO_IVA_CONTA_VENTA AS CODIGOIVACONTA, B.PORCENTAJERECARGO, "
                    "B.IMPORTERECARGO, F.IMPORTERETENCION, B.CLASEIVA, B.IVA, F.IDFACTURASVENTA AS FACTURA, "
                    "C.CODIGO, T.CODIGO AS CODIGOIVA, F.FECHAALTAFACTURA, F.NOMBRECLIENTE AS NOMBRE, "
                    "F.CONTABILIZADO, F.TOTALFACTURA FROM FACTURASVENTA F "
                    "INNER JOIN BASESFACTURAVENTA B ON (F.IDFACTURASVENTA = B.FACTURA) "
                    "INNER JOIN SERIESFACTURAS S ON (F.SERIEFACTURA = S.IDSERIESFACTURAS) "
                    "INNER JOIN CLIENTES C ON (F.CLIENTE = C.IDCLIENTES) "
                    "LEFT JOIN TABLAIVA T ON (B.IVA = T.IDTABLAIVA) WHERE (F.EMPRESA = :EMPRESA)"),
                QStringLiteral("F.CONTABILIZADO"), QStringLiteral("F.NUMERO"), QStringLiteral("S.CODIGO"),
                QStringLiteral("C.CODIGO"), true, QStringLiteral("F.FECHAALTAFACTURA"),
                {QStringLiteral("S.CODIGO, F.NUMERO"), QStringLiteral("C.CODIGO, S.CODIGO, F.NUMERO"),
                 QStringLiteral("F.FECHAALTAFACTURA"), QStringLiteral("T.CODIGO")}};
    // Same shape as sales invoices but for suppliers. The bases join is LEFT here, so a purchase
    // invoice without bases still gives one row with null VAT columns.
    if (origen == u"C")
        return {QStringLiteral(
                    "SELECT S.CODIGO AS CODIGOSERIE, F.NUMERO AS NUMEROFACTURA, B.BASEIMPONIBLE, B.PORCENTAJEIVA, "
                    "B.IMPORTEIVA, T.CODIGO_IVA_CONTA_COMPRA AS CODIGOIVACONTA, B.PORCENTAJERECARGO, "
                    "B.IMPORTERECARGO, F.IMPORTERETENCION, B.CLASEIVA, B.IVA, F.IDFACTURASCOMPRA AS FACTURA, "
                    "P.CODIGO, T.CODIGO AS CODIGOIVA, F.FECHAALTAFACTURA, F.NOMBREPROVEEDOR AS NOMBRE, "
                    "F.CONTABILIZADO, F.TOTALFACTURA FROM FACTURASCOMPRA F "
                    "LEFT JOIN BASESFACTURACOMPRA B ON (F.IDFACTURASCOMPRA = B.FACTURA) "
                    "INNER JOIN SERIESFACTURAS S ON (F.SERIEFACTURA = S.IDSERIESFACTURAS) "
                    "INNER JOIN PROVEEDORES P ON (F.PROVEEDOR = P.IDPROVEEDORES) "
                    "LEFT JOIN TABLAIVA T ON (B.IVA = T.IDTABLAIVA) WHERE (F.EMPRESA = :EMPRESA)"),
                QStringLiteral("F.CONTABILIZADO"), QStringLiteral("F.NUMERO"), QStringLiteral("S.CODIGO"),
                QStringLiteral("P.CODIGO"), false, QStringLiteral("F.FECHAALTAFACTURA"),
                {QStringLiteral("S.CODIGO, F.NUMERO"), QStringLiteral("P.CODIGO, S.CODIGO, F.NUMERO"),
                 QStringLiteral("F.FECHAALTAFACTURA"), QStringLiteral("T.CODIGO")}};
    // Unknown origin: the empty select makes SeleccionChequeo return an empty statement.
    return {};
}

} // namespace

// Only sales (V) and purchase (C) invoices carry VAT and withholding entries and a VAT type
// filter.
bool EsOrigenFacturas(const QString& origen) { return origen == u"V" || origen == u"C"; }

// A row fails when its journal mark is missing or 0, when it is not posted, or when its entry is
// duplicated. An invoice row also fails when it lacks a VAT or withholding mark. For example, a
// payment row with ApunteDiario 1, ApunteIVA empty, Contabilizado 1 and ApunteDuplicado 0 passes,
// while the same row for an invoice fails.
bool FilaConFallo(const FilaChequeo& fila, const QString& origen)
{
    // An absent mark counts the same as 0.
    const auto mal = [](const std::optional<int>& marca) { return marca.value_or(0) == 0; };
    // VAT and withholding do not apply to payments, collections and advances.
    const bool facturas = EsOrigenFacturas(origen);
    return mal(fila.ApunteDiario) || (facturas && (mal(fila.ApunteIVA) || mal(fila.ApunteIRPF)))
           || fila.Contabilizado == 0 || fila.ApunteDuplicado == 1;
}

SentenciaChequeo SeleccionChequeo(const QString& origen, int idEmpresa, const CriteriosChequeo& c)
{
    const Consulta consulta = ConsultaDe(origen);
    if (consulta.select.isEmpty())
        return {};
    // The company parameter is always bound, since every base SELECT uses :EMPRESA.
    SentenciaChequeo r{consulta.select, {{QStringLiteral("EMPRESA"), idEmpresa}}};
    // Appends one AND clause and its parameter together, so the SQL text and the parameter list
    // stay in step.
    const auto condicion = [&](const QString& texto, const QString& parametro, const QVariant& valor) {
        r.sql += QStringLiteral(" AND (") + texto + QStringLiteral(")");
        r.parametros.emplace_back(parametro, valor);
    };
    // A typed code is compared as typed, whatever its length (CodigoComparable).
    const auto codigo = [&](const QString& columna, const QString& comparacion, const QString& parametro,
                            const QString& valor) {
        condicion(columna + comparacion + CodigoComparable(parametro), parametro, ValorCodigoComparable(valor));
    };

    // Tipo_Documentos 0 selects unposted documents and 1 selects posted ones; any other value adds
    // no posted filter.
    if (c.Tipo_Documentos == 0 || c.Tipo_Documentos == 1) {
        if (origen == u"AN") {
            // An advance's mark is "C" once posted, null before.
            r.sql += c.Tipo_Documentos == 1 ? QStringLiteral(" AND (D.CONTABILIZADO = 'C')")
                                            : QStringLiteral(" AND ((D.CONTABILIZADO IS NULL) OR (D.CONTABILIZADO <> 'C'))");
        } else {
            // A null mark is read as 0, so documents that were never marked count as unposted; the
            // bound value is the 0 or 1 itself.
            condicion(QStringLiteral("COALESCE(") + consulta.contabilizado + QStringLiteral(", 0) = :CONTABILIZADO"),
                      QStringLiteral("CONTABILIZADO"), c.Tipo_Documentos);
        }
    }
    bool desdeOk = false;
    bool hastaOk = false;
    // Both bounds must parse as whole numbers after trimming. " 12 " gives 12, while an empty or
    // non-numeric bound turns off the whole series and number filter.
    const qlonglong numeroDesde = c.NumeroDesde.trimmed().toLongLong(&desdeOk);
    const qlonglong numeroHasta = c.NumeroHasta.trimmed().toLongLong(&hastaOk);
    // Series and number are bounded independently. Series A to B with numbers 10 to 20 keeps
    // numbers 10 to 20 in every series from A to B, not a continuous span from A/10 to B/20.
    if (!consulta.numero.isEmpty() && !c.SeriesTodas_SN && !c.SerieDesde.isEmpty() && !c.SerieHasta.isEmpty()
        && desdeOk && hastaOk) {
        codigo(consulta.serie, QStringLiteral(" >= "), QStringLiteral("SERIEDESDE"), c.SerieDesde);
        codigo(consulta.serie, QStringLiteral(" <= "), QStringLiteral("SERIEHASTA"), c.SerieHasta);
        condicion(consulta.numero + QStringLiteral(" >= :NUMERODESDE"), QStringLiteral("NUMERODESDE"), numeroDesde);
        condicion(consulta.numero + QStringLiteral(" <= :NUMEROHASTA"), QStringLiteral("NUMEROHASTA"), numeroHasta);
    }
    // Customer or supplier criteria are chosen by the origin's party kind. Each bound is optional,
    // so a single bound gives an open range.
    const bool todos = consulta.clientes ? c.ClientesTodos_SN : c.ProveedoresTodos_SN;
    if (!todos) {
        const QString& desde = consulta.clientes ? c.ClienteDesde : c.ProveedorDesde;
        const QString& hasta = consulta.clientes ? c.ClienteHasta : c.ProveedorHasta;
        if (!desde.isEmpty())
            codigo(consulta.tercero, QStringLiteral(" >= "), QStringLiteral("TERCERODESDE"), desde);
        if (!hasta.isEmpty())
            codigo(consulta.tercero, QStringLiteral(" <= "), QStringLiteral("TERCEROHASTA"), hasta);
    }
    // Only invoice queries join TABLAIVA, so the VAT type filter is applied only for them.
    if (EsOrigenFacturas(origen) && !c.TipoIvaTodos_SN) {
        if (!c.TipoIvaDesde.isEmpty())
            codigo(QStringLiteral("T.CODIGO"), QStringLiteral(" >= "), QStringLiteral("IVADESDE"), c.TipoIvaDesde);
        if (!c.TipoIvaHasta.isEmpty())
            codigo(QStringLiteral("T.CODIGO"), QStringLiteral(" <= "), QStringLiteral("IVAHASTA"), c.TipoIvaHasta);
    }
    if (!c.FechasTodas_SN) {
        // The start date is taken from midnight and the end date up to the end of its day. A
        // document dated on either bound is therefore kept even when the column holds a time.
        if (c.FechaDesde.isValid())
            condicion(consulta.fecha + QStringLiteral(" >= :FECHADESDE"), QStringLiteral("FECHADESDE"),
                      QDateTime(c.FechaDesde.date(), QTime(0, 0)));
        if (c.FechaHasta.isValid())
            condicion(consulta.fecha + QStringLiteral(" <= :FECHAHASTA"), QStringLiteral("FECHAHASTA"),
                      fb::Timestamp::endOfDay(c.FechaHasta.date()).toVariant());
    }
    // QStringList::value returns an empty string for an index out of range. A bad Ordenacion
    // therefore leaves the query unordered, as an empty entry does.
    const QString& orden = consulta.orden.value(c.Ordenacion);
    if (!orden.isEmpty())
        r.sql += QStringLiteral(" ORDER BY ") + orden;
    return r;
}

} // namespace Asentra
