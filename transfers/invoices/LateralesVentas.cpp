/*
 * Builds the side rows of a sales invoice's customer line and appends them to Documento.Laterales:
 * one VAT row per base, one row per due date, and one auxiliary-data row per client row. Each row
 * is tagged with its table descriptor and the index of the line that owns it. Due dates come from
 * m_vencimientos, which LeerBloque fills for a block of invoices before the five-argument Agregar
 * consumes them. That Agregar reads an invoice alone when it is not in the block read last. The
 * three-argument Agregar serves a single invoice: it creates its own bases and client queries on
 * first use, reads all three for that invoice, then delegates.
 */
#include "LateralesVentas.h"

#include "ConsultasVentas.h"

#include "run/FilasConsulta.h"

#include "db/IdBlock.h"

using consulta::Fila;

namespace {

// Rows pushed by Agregar point at these descriptors by address, so the descriptors must outlive
// every Documento that holds those rows; namespace-scope constants meet that requirement.
const TablaLateral LineasIva{QStringLiteral("LINEASIVA_TRASPASOCONTABLE"),
                             QStringLiteral("IDLINEASIVA_TRASPASOCONTABLE"),
                             QStringLiteral("GENIDLINEASIVA_TRAPASOCONTABLE")};
const TablaLateral Vencimientos{QStringLiteral("VTOS_TRASPASOCONTABLE"),
                                QStringLiteral("IDVTOS_TRASPASOCONTABLE"),
                                QStringLiteral("GENIDVTOS_TRAPASOCONTABLE")};
const TablaLateral DatosAuxiliares{QStringLiteral("DATOSAUXILIARES_TRASPASOCONTA"),
                                   QStringLiteral("IDDATOSAUXILIARES_TRAPASO"),
                                   QStringLiteral("GENIDDATOSAUXILIARES_TRAPASO")};

// Rows come ordered by NUMEROVTO and then by line id, so one invoice's due-date rows keep their
// number order and ties always fall the same way; the inner join with CARTERAS drops any due date
// without a portfolio.
const QString SqlVencimientos = QStringLiteral(
    "select G.FACTURAVENTA, G.NUMEROVTO, G.FECHAVTO, G.IMPORTEVTO, CA.CODIGO as CODIGOCARTERA,\n"
    "  CA.NOMBRE as NOMBRECARTERA\n"
    "from LINEASGIROSFACTURAVENTA G join CARTERAS CA on G.CARTERAGIRO = CA.IDCARTERAS\n"
    "left join BANCOS BA on G.BANCOREMESA = BA.IDBANCOS\n"
    "where G.FACTURAVENTA between :Desde and :Hasta order by G.NUMEROVTO, G.IDLINEASGIROSFACTURAVENTA");

// Returns the first pair whose name matches, scanning in order; when the column is absent it
// returns an invalid QVariant, which the callers then copy as is.
QVariant CampoDe(const LineaApunte& l, const QString& columna)
{
    for (const auto& [nombre, valor] : l.Campos)
        if (nombre == columna)
            return valor;
    return {};
}

} // namespace

// Only the due-date query exists from the start, because LeerBloque may run before any Agregar;
// the bases and client queries stay null until the single-invoice path needs them.
LateralesVentas::LateralesVentas(bool RazonSocialComoNombre)
    : m_razonSocial(RazonSocialComoNombre),
      m_vencimientos(std::make_unique<ConsultaBloque>(SqlVencimientos, QStringLiteral("FACTURAVENTA")))
{
}

LateralesVentas::~LateralesVentas() = default;

void LateralesVentas::LeerBloque(const db::IdBlock& Facturas)
{
    m_vencimientos->Leer(Facturas);
}

void LateralesVentas::Agregar(DocumentoTraspaso& Documento, int Linea, int IdFactura)
{
    // The bases and client queries are created once and reused for later single-invoice calls.
    if (!m_bases) {
        m_bases = std::make_unique<ConsultaBloque>(SqlBasesIvaVenta(), QStringLiteral("FACTURA"),
                                                   std::vector<TablaUnida>{TiposIvaVenta()});
        m_cliente = ConsultaFacturasVenta(true);
    }
    db::IdBlock factura(1);
    factura.add(IdFactura);
    m_bases->Leer(factura);
    m_cliente->Leer(factura);
    // Reading the due dates here means the check in the five-argument overload finds this invoice
    // already read, so it does not read it a second time.
    LeerBloque(factura);
    Agregar(Documento, Linea, IdFactura, m_bases->Filas(IdFactura), m_cliente->Filas(IdFactura));
}

void LateralesVentas::Agregar(DocumentoTraspaso& Documento, int Linea, int IdFactura,
                              const std::vector<Fila>& Bases, const std::vector<Fila>& Cliente)
{
    // The block read last may be another caller's (the program keeps one instance).
    if (!m_vencimientos->Leido(IdFactura)) {
        db::IdBlock sola(1);
        sola.add(IdFactura);
        m_vencimientos->Leer(sola);
    }
    // at() throws std::out_of_range when Linea is outside Lineas; the reference stays valid
    // because only Laterales grows below.
    const LineaApunte& linea = Documento.Lineas.at(static_cast<std::size_t>(Linea));
    // Copied into every VAT row and due-date row so they can be matched to the invoice; it is an
    // invalid QVariant if the customer line lacks the field.
    const QVariant serieNumero = CampoDe(linea, QStringLiteral("FACTURA_SERIENUMERO"));

    for (const Fila& b : Bases) {
        if (b.Nulo(QStringLiteral("IDTABLAIVA")))
            continue; // a base without its VAT type has no VAT row
        // A zero surcharge amount forces the percentage to 0.0: for example, a VAT type with a 5.2
        // surcharge rate on a base whose IMPORTERECARGO is 0 stores RECARGO_PORCENTAJE 0.0.
        const double recargo = b.Numero(QStringLiteral("IMPORTERECARGO"));
        ColumnasFila c = {
            {QStringLiteral("CLASEIVA"), b.Valor(QStringLiteral("CLASEIVA"))},
            {QStringLiteral("CODIGO_CUENTA_COMUNITARIO"), b.Valor(QStringLiteral("CODIGO_IVA_CONTA_INTRA"))},
            {QStringLiteral("CODIGO_CUENTA_ISP"), b.Valor(QStringLiteral("CODIGO_IVA_CONTA_ISP"))},
            {QStringLiteral("CODIGO_IVA"), b.Valor(QStringLiteral("CODIGOIVA"))},
            {QStringLiteral("TEVLA5_CODIGOIVA_REP"), b.Valor(QStringLiteral("CODIGO_IVA_CONTA_VENTA"))},
            {QStringLiteral("CONTAPLUS_CUENTA_IVARECARGOREP"),
             b.Valor(QStringLiteral("CONTAPLUS_CTAIVARECARGOREPER"))},
            {QStringLiteral("CUENTA_IVACONTRAPUNTECOMUNITA"), b.Valor(QStringLiteral("CUENTAIVA_REPER_INTRA"))},
            {QStringLiteral("CUENTA_IVAREPERCUTIDO"), b.Valor(QStringLiteral("CUENTAIVAREPERCUTIDO"))},
            {QStringLiteral("CUENTA_IVASUJETOPASIVO"), b.Valor(QStringLiteral("CUENTAIVA_REPER_ISP"))},
            {QStringLiteral("CUENTA_RECARGOREP"), b.Valor(QStringLiteral("CUENTARECARGOREPERCUTIDO"))},
            {QStringLiteral("A3_CUENTA_INGRESOS"), b.Valor(QStringLiteral("A3_CUENTA_INGRESOS"))},
            {QStringLiteral("A3_CUENTA_GASTOS"), b.Valor(QStringLiteral("A3_CUENTA_GASTOS"))},
            {QStringLiteral("FACTURA_SERIENUMERO"), serieNumero},
            {QStringLiteral("BASEIMPONIBLE"), b.Valor(QStringLiteral("BASEIMPONIBLE"))},
            {QStringLiteral("IVA_IMPORTE"), b.Valor(QStringLiteral("IMPORTEIVA"))},
            {QStringLiteral("RECARGO_IMPORTE"), b.Valor(QStringLiteral("IMPORTERECARGO"))},
            {QStringLiteral("IVA_PORCENTAJE"), b.Valor(QStringLiteral("PORCENTAJEIVA"))},
            {QStringLiteral("RECARGO_PORCENTAJE"),
             recargo != 0 ? b.Valor(QStringLiteral("PORCENTAJERECARGO")) : QVariant(0.0)}};
        // Only bases taxed at zero percent get the exemption column, appended after the fixed
        // columns.
        if (b.Numero(QStringLiteral("PORCENTAJEIVA")) == 0)
            c.emplace_back(QStringLiteral("FACTURASII_TIPOEXENCION"), QStringLiteral("E1"));
        // One VAT row per base, in the order of Bases.
        Documento.Laterales.push_back({&LineasIva, Linea, std::move(c)});
    }

    // One row per due date of this invoice, in the order the query returned them; an invoice with
    // no due dates adds none.
    for (const Fila& v : m_vencimientos->Filas(IdFactura))
        Documento.Laterales.push_back(
            {&Vencimientos, Linea,
             {{QStringLiteral("FACTURA_SERIENUMERO"), serieNumero},
              {QStringLiteral("NUMEROVTO"), v.Valor(QStringLiteral("NUMEROVTO"))},
              {QStringLiteral("FECHAVTO"), v.Valor(QStringLiteral("FECHAVTO"))},
              {QStringLiteral("IMPORTEVTO"), v.Valor(QStringLiteral("IMPORTEVTO"))},
              {QStringLiteral("CARTERA_CODIGO"), v.Valor(QStringLiteral("CODIGOCARTERA"))},
              {QStringLiteral("CARTERA_NOMBRE"), v.Valor(QStringLiteral("NOMBRECARTERA"))}}});

    // One row per client row; CODIGOCUENTA comes from the customer line itself, and NOMBRECUENTA
    // takes the company name or the invoice's client name according to m_razonSocial.
    for (const Fila& d : Cliente)
        Documento.Laterales.push_back(
            {&DatosAuxiliares, Linea,
             {{QStringLiteral("CODIGOCUENTA"), linea.CuentaContable},
              {QStringLiteral("NOMBRECUENTA"),
               d.Valor(m_razonSocial ? QStringLiteral("RAZONSOCIAL") : QStringLiteral("NOMBRECLIENTE"))},
              {QStringLiteral("RAZONSOCIAL"), d.Valor(QStringLiteral("RAZONSOCIAL"))},
              {QStringLiteral("BANCO_CODIGO"), d.Valor(QStringLiteral("CODIGOBANCO"))},
              {QStringLiteral("BANCO_NOMBRE"), d.Valor(QStringLiteral("NOMBREBANCO"))},
              {QStringLiteral("CODIGOPOSTAL"), d.Valor(QStringLiteral("CODIGOPOSTALCLIENTE"))},
              {QStringLiteral("DIRECCION"), d.Valor(QStringLiteral("DOMICILIOCLIENTE"))},
              {QStringLiteral("LOCALIDAD"), d.Valor(QStringLiteral("LOCALIDADCLIENTE"))},
              {QStringLiteral("PROVINCIA"), d.Valor(QStringLiteral("PROVINCIACLIENTE"))},
              {QStringLiteral("NIF"), d.Valor(QStringLiteral("NIFCLIENTE"))},
              {QStringLiteral("EMAIL1"), d.Valor(QStringLiteral("EMAIL1"))},
              {QStringLiteral("EMAIL2"), d.Valor(QStringLiteral("EMAIL2"))},
              {QStringLiteral("FAX"), d.Valor(QStringLiteral("FAX"))},
              {QStringLiteral("TELEFONO1"), d.Valor(QStringLiteral("TELEFONO1"))},
              {QStringLiteral("TELEFONO2"), d.Valor(QStringLiteral("TELEFONO2"))},
              {QStringLiteral("NIFEXTRANJERO_CLAVEIDENTIFICA"),
               d.Valor(QStringLiteral("NIF_CLAVE_IDENT_PAIS_CLIENTE"))},
              {QStringLiteral("NIFEXTRANJERO_NUMIDENTIFICA"),
               d.Valor(QStringLiteral("NIF_NUM_IDENT_CLIENTE"))},
              {QStringLiteral("NIFEXTRANJERO_SN"), d.Valor(QStringLiteral("NIF_EXTRANJERO_CLIENTE"))},
              {QStringLiteral("NIFEXTRANJERO_CODIGOPAIS"), d.Valor(QStringLiteral("NIF_CODIGOPAIS_CLIENTE"))},
              {QStringLiteral("APLICARRECARGO_SN"), d.Valor(QStringLiteral("APLICARRECARGOSN"))},
              {QStringLiteral("REGIMENCRITERIOCAJA_SN"), d.Valor(QStringLiteral("REGIMENCRITERIOCAJA_CLIENTE"))},
              {QStringLiteral("REGIMEN_INV_SUJETO_PASIVO_SN"),
               d.Valor(QStringLiteral("REGIMEN_INV_SUJETO_PASIVO_SN"))},
              {QStringLiteral("TIPOREGIMENIVA"), d.Valor(QStringLiteral("TIPOREGIMENIVA"))}}});
}
