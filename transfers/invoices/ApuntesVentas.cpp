/*
 * Builds the accounting lines of one sales invoice for the configured accounting program, either
 * in a run or in the preview. The rows come from block queries: the invoice, its VAT bases, its
 * bases by account, its cost centres and its article families. Previstas plans these and
 * leerBloque fills them for the block holding the requested id, so Previstas must be called before
 * Construir. Construir reads the invoice into a Factura, then adds customer, discount, financing,
 * VAT and surcharge, charge and revenue lines. Each line starts from nueva, and lado sets its side
 * and amount; refusals are thrown as RechazoDocumento.
 */
#include "ApuntesVentas.h"

#include "ConsultasVentas.h"
#include "LateralesVentas.h"
#include "TDatosVentas.h"

#include "Varios.h"
#include "run/FilasConsulta.h"

#include "db/IdBlock.h"

#include <QDateTime>

#include <algorithm>

using consulta::Fila;

namespace {

// The rows of the invoices whose ids lie between Desde and Hasta, each select returning the
// invoice's id. A document's rows are sorted on "key + 0": found through the document's index
// and then sorted, rather than by walking the key's index through the whole table (which
// Firebird prefers for "order by key").
const QString SqlBasesCuenta = QStringLiteral(
    "select FACTURAVENTA, CUENTACONTABLE, NOMBRECUENTACONTABLE, ORIGENCUENTACONTABLE,\n"
    "  IMPORTENETO, IMPORTEDESCUENTO, IMPORTEFINANCIACION\n"
    "from BASESIMPONIBLESTRASPASO where FACTURAVENTA between :Desde and :Hasta\n"
    "order by IDBASESIMPONIBLESTRASPASO + 0");
// This is the cost-centre split of an invoice's amounts. agregarDescuento takes the rows on the
// discount account and agregarCargosPorCentros takes the rest.
const QString SqlCentros = QStringLiteral(
    "select IDFACTURAVENTA, CUENTACONTABLE, IMPORTE, CENTROCOSTE from BASESCENTROCOSTE\n"
    "where IDFACTURAVENTA between :Desde and :Hasta order by IDBASESCENTROCOSTE + 0");
// Families of the articles sold on the invoice's delivery notes; text lines (articles with a
// TIPOARTICULO) are not sales.
const QString SqlFamilias = QStringLiteral(
    "select A.FACTURAVENTA, FA.NOMBRE, min(A.FECHAALBARAN) as FECHAOPERACION\n"
    "from ALBARANESVENTA A\n"
    "join LINEASALBARANVENTA L on L.ALBARANVENTA = A.IDALBARANESVENTA\n"
    "left join ARTICULOS AR on AR.IDARTICULOS = L.ARTICULO\n"
    "left join FAMILIASARTICULOS FA on FA.IDFAMILIASARTICULOS = AR.FAMILIA\n"
    "where A.FACTURAVENTA between :Desde and :Hasta and (AR.TIPOARTICULO is null or AR.TIPOARTICULO = '')\n"
    "group by A.FACTURAVENTA, FA.NOMBRE order by 3, 2");

// Any listed prefix that matches gives true; an empty list gives false.
bool EmpiezaPor(const QString& cuenta, std::initializer_list<const char*> prefijos)
{
    for (const char* p : prefijos)
        if (cuenta.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// Rounds to a step of 0.01 through Varios::RedondearValor; every line amount passes through it in
// lado.
double Centimos(double importe) { return Varios::RedondearValor(importe, 0.01); }

// Whether the invoice is still stored (its read leaves out one that lacks its client, portfolio,
// series or VAT regime as well as one deleted since it was selected).
bool FacturaVentaExiste(int IdFactura)
{
    ConsultaFilas consulta(QStringLiteral("select IDFACTURASVENTA from FACTURASVENTA where IDFACTURASVENTA = :Id"));
    return !consulta.Leer({{QStringLiteral("Id"), IdFactura}}).empty();
}

} // namespace

// One invoice while its lines are built: its rows and what every step of Construir shares.
struct ApuntesVentas::Factura {
    // These references point into rows returned by the block queries for the current block, so a
    // Factura lives only within the Construir call that read it.
    const std::vector<Fila>& facturas;
    const Fila& fila;
    const std::vector<Fila>& bases;
    const std::vector<Fila>& basesCuenta;
    const std::vector<Fila>& centros;
    int id = 0;
    int numero = 0;
    QString nombreCliente;
    QString serieLinea;      // CODIGOSERIEFACTURA of the lines
    QString serieAmpliacion; // series in the extension text
    QString cliente;         // the customer's account, counterpart of VAT and revenue
    QString nombreCuenta;    // the customer's name as Gextor's concept takes it
    int claseIva = 1;        // of the VAT base being processed
};

namespace {

// A class of 0 counts as 1, the same default leerFactura uses when the invoice has no bases.
int ClaseIvaDe(const Fila& Base)
{
    const int clase = Base.Entero(QStringLiteral("CLASEIVA"));
    return clase == 0 ? 1 : clase;
}

} // namespace

// This object creates its own LateralesVentas only in a run that asks for side tables and only
// when no global DatosVentas exists; otherwise DatosVentas handles them. Each block query is keyed
// by the column holding the invoice's id, by which Filas later returns one invoice's rows.
ApuntesVentas::ApuntesVentas(ConfiguracionVentas Configuracion, DestinoApuntes Destino)
    : m_cfg(std::move(Configuracion)),
      m_previa(Destino == DestinoApuntes::VistaPrevia),
      m_laterales(!m_previa && m_cfg.ConTablasLaterales() && !DatosVentas
                      ? std::make_unique<LateralesVentas>(m_cfg.RazonSocialComoNombre)
                      : nullptr),
      m_factura(ConsultaFacturasVenta(!m_previa && m_cfg.ConTablasLaterales())),
      m_bases(std::make_unique<ConsultaBloque>(SqlBasesIvaVenta(), QStringLiteral("FACTURA"),
                                               std::vector<TablaUnida>{TiposIvaVenta()})),
      m_basesCuenta(std::make_unique<ConsultaBloque>(SqlBasesCuenta, QStringLiteral("FACTURAVENTA"))),
      m_centros(std::make_unique<ConsultaBloque>(SqlCentros, QStringLiteral("IDFACTURAVENTA"))),
      m_familias(std::make_unique<ConsultaBloque>(SqlFamilias, QStringLiteral("FACTURAVENTA")))
{
}

ApuntesVentas::~ApuntesVentas() = default;

// Ids are the invoices about to be built and PorBloque how many share one read; leerBloque depends
// on this plan.
void ApuntesVentas::Previstas(std::vector<int> Ids, std::size_t PorBloque)
{
    m_previstas = DocumentosPrevistos(std::move(Ids), PorBloque);
}

void ApuntesVentas::leerBloque(int IdFactura)
{
    // The callback reads every query for the block holding IdFactura. It then reads the side
    // tables through whichever of m_laterales or DatosVentas applies; the preview reads none.
    m_previstas.Leer(IdFactura, [this](const db::IdBlock& bloque) {
        for (ConsultaBloque* c : {m_factura.get(), m_bases.get(), m_basesCuenta.get(), m_centros.get(),
                                  m_familias.get()})
            c->Leer(bloque);
        if (m_laterales)
            m_laterales->LeerBloque(bloque);
        else if (DatosVentas && !m_previa && m_cfg.ConTablasLaterales())
            DatosVentas->LeerBloqueVentas(bloque, m_cfg.RazonSocialComoNombre);
    });
}

void ApuntesVentas::lado(LineaApunte& l, int normal, double importe) const
{
    const double redondeado = Centimos(importe);
    // This is the credit-note rule: with TraspasoCtaAbono, a negative amount moves to the other
    // side as a positive one. Normal 1 and -12.34 give a debit (0) of 12.34; without the option
    // the line stays a credit of -12.34.
    if (redondeado < 0 && m_cfg.TraspasoCtaAbono) {
        l.DebeHaber = 1 - normal;
        l.Importe = -redondeado;
    } else {
        l.DebeHaber = normal;
        l.Importe = redondeado;
    }
}

QString ApuntesVentas::cuentaCliente(const Fila& f) const
{
    const QString propia = f.Texto(QStringLiteral("CUENTACONTABLECLIENTES"));
    // The customer's own account counts only when present and starting with 43, 44 or 57.
    // Otherwise the customers' prefix is joined to the code, e.g. "4300" and "125" give "4300125".
    QString cuenta = !f.Nulo(QStringLiteral("CUENTACONTABLECLIENTES"))
                             && EmpiezaPor(propia, {"43", "44", "57"})
                         ? propia
                         : m_cfg.PreClientes + f.Texto(QStringLiteral("CODIGOCLIENTE"));
    bool numero = false;
    // Whatever was chosen must read as a 64-bit whole number, else the various-customers account
    // is used. An own account such as "43A" goes there directly, not to the prefix form.
    cuenta.toLongLong(&numero);
    return numero ? cuenta : m_cfg.CtaClientesVarios;
}

// The columns every line of the invoice stores, in a run and in the preview alike.
ColumnasFila ApuntesVentas::columnasFactura(const Factura& f, const QString& Concepto) const
{
    const Fila& fv = f.fila;
    // DOCUMENTO and NUMEROFACTURA both carry the invoice number, and FACTURAVENTA and IDDOCUMENTO
    // both carry its id.
    return {
        {QStringLiteral("DOCUMENTO"), f.numero},
        {QStringLiteral("NUMEROFACTURA"), f.numero},
        {QStringLiteral("TIPOFACTURA"), 0},
        {QStringLiteral("FECHAFACTURA"), fv.Valor(QStringLiteral("FECHAALTAFACTURA"))},
        {QStringLiteral("CODIGOCONCEPTO"), m_cfg.CodigoConcepto},
        {QStringLiteral("NOMBRECONCEPTO"), Concepto},
        {QStringLiteral("FACTURAVENTA"), f.id},
        {QStringLiteral("IDDOCUMENTO"), f.id},
        {QStringLiteral("MONEDAFACTURA"), fv.Valor(QStringLiteral("DIVISA"))},
        {QStringLiteral("CAMBIODIVISA"), fv.Valor(QStringLiteral("CAMBIODIVISA"))},
        {QStringLiteral("MONEDAEMPRESA"), fv.Valor(QStringLiteral("MONEDAEMPRESA"))}};
}

// The concept of a credit note for Tevla5 SQL, else the configured one.
QString ApuntesVentas::conceptoFactura(const Factura& f) const
{
    // Only a negative total on Tevla5 SQL gets the credit-note text; any other concept is the
    // configured one, cut to 20 characters.
    return f.fila.Numero(QStringLiteral("TOTALFACTURA")) < 0 && m_cfg.Es("Tevla5 SQL")
               ? QStringLiteral("**ABONO N. **")
               : m_cfg.NombreConcepto.left(20);
}

void ApuntesVentas::parteFija(LineaApunte& l, const Factura& f) const
{
    const Fila& fv = f.fila;
    QString concepto = conceptoFactura(f);
    QString ampliacion = f.serieAmpliacion + QLatin1Char('/') + QString::number(f.numero)
                         + QLatin1Char(' ') + f.nombreCliente;
    // The free room is counted from the configured concept's length, even when conceptoFactura
    // returned the credit-note text. With concept "VENTA" (5 characters) there are 15 free.
    // Extension "A/123 CLIENTE SA" then gives concept "VENTAA/123 CLIENTE S" and leaves "A" as the
    // extension.
    const int libres = 20 - static_cast<int>(m_cfg.NombreConcepto.size());
    if (libres > 0) {
        concepto = (concepto + ampliacion.left(libres)).left(20);
        ampliacion = ampliacion.mid(libres);
    }
    // Golden rebuilds the extension from the whole CODIGOSERIE and the number, each passed through
    // RellenarCadena, plus the first 12 characters of the name. It discards whatever part of the
    // extension the concept took.
    if (m_cfg.Es("Golden")) {
        QString serie = fv.Texto(QStringLiteral("CODIGOSERIE"));
        QString numeroTexto = QString::number(f.numero);
        Varios::RellenarCadena(4, serie);
        Varios::RellenarCadena(6, numeroTexto);
        ampliacion = (serie + QLatin1Char('/') + numeroTexto + QLatin1Char(' ')
                      + f.nombreCliente.left(12))
                         .left(20);
    } else {
        ampliacion = ampliacion.left(20);
    }
    l.Campos = columnasFactura(f, concepto);
    // An empty journal becomes "01" in a run; the preview stores the journal as configured.
    l.Campos.insert(
        l.Campos.end(),
        {{QStringLiteral("NUMERODIARIO"), m_cfg.Diario.isEmpty() ? QStringLiteral("01") : m_cfg.Diario},
         {QStringLiteral("APLICARIVASN"), fv.Valor(QStringLiteral("APLICARIVASN"))},
         {QStringLiteral("APLICARRECARGOSN"), fv.Valor(QStringLiteral("APLICARRECARGOSN"))},
         {QStringLiteral("COMUNITARIA"), 0},
         {QStringLiteral("ORIGENDATOS"), QStringLiteral("V")},
         {QStringLiteral("CLASEIVA"), f.claseIva},
         {QStringLiteral("CODIGOSERIEFACTURA"), f.serieLinea},
         {QStringLiteral("AMPLIACION"), ampliacion}});
}

// The preview's shared part: the whole series code, the extension with the client's name for
// every program, the configured concept as it stands and the listing's long text.
void ApuntesVentas::parteFijaVistaPrevia(LineaApunte& l, const Factura& f) const
{
    const QString serie = f.fila.Texto(QStringLiteral("CODIGOSERIE"));
    const QString concepto = conceptoFactura(f);
    const QString ampliacion =
        serie + QLatin1Char('/') + QString::number(f.numero) + QLatin1Char(' ') + f.nombreCliente;
    // The preview keeps the concept unmerged; AMPLIACIONTOTAL joins it with the whole, uncut
    // extension.
    l.Campos = columnasFactura(f, concepto);
    l.Campos.insert(l.Campos.end(),
                    {{QStringLiteral("RETENCION"), 0},
                     {QStringLiteral("NUMERODIARIO"), m_cfg.Diario},
                     {QStringLiteral("CODIGOSERIEFACTURA"), serie},
                     {QStringLiteral("AMPLIACION"), ampliacion.left(20)},
                     {QStringLiteral("AMPLIACIONTOTAL"), concepto + QLatin1Char(' ') + ampliacion}});
}

// Family names come in the query's order (earliest delivery date, then name), joined by commas and
// cut to 500 characters. An invoice with no sales articles gives an empty text, which still fills
// the column.
QString ApuntesVentas::descripcionOperacion(int IdFactura)
{
    QStringList familias;
    for (const Fila& f : m_familias->Filas(IdFactura))
        familias << f.Texto(QStringLiteral("NOMBRE"));
    if (familias.isEmpty())
        return {};
    return (QStringLiteral("Venta de: ") + familias.join(QStringLiteral(", "))).left(500);
}

DocumentoTraspaso ApuntesVentas::Construir(int IdFactura)
{
    DocumentoTraspaso doc;
    Factura f = leerFactura(IdFactura, doc);
    // Each step appends to doc.Lineas, so this order is the order of the stored lines. The
    // customer line comes before agregarIva, so it and claveRegimen see the first base's class;
    // agregarIva then moves f.claseIva base by base.
    if (m_previa)
        agregarClienteVistaPrevia(doc, f);
    else
        agregarCliente(doc, f);
    agregarDescuento(doc, f);
    agregarIncrementoFinanciero(doc, f);
    agregarIva(doc, f);
    // The preview lists freight, expenses and withholding after the revenue lines.
    if (!m_previa)
        agregarCargos(doc, f);
    agregarVentas(doc, f);
    if (m_previa)
        agregarCargos(doc, f);
    return doc;
}

ApuntesVentas::Factura ApuntesVentas::leerFactura(int IdFactura, DocumentoTraspaso& doc)
{
    // leerBloque must come first, because Filas only holds this invoice's rows once the block
    // containing its id has been read.
    leerBloque(IdFactura);
    const std::vector<Fila>& facturas = m_factura->Filas(IdFactura);
    // Refused before its name is read, the caller names it.
    if (facturas.empty())
        throw RechazoDocumento{FacturaVentaExiste(IdFactura)
                                   ? QStringLiteral("le falta el cliente, la cartera, la serie o el régimen de IVA")
                                   : QStringLiteral("la factura ya no está en la base de datos")};
    const Fila& fv = facturas.front();
    const QString serie = fv.Texto(QStringLiteral("CODIGOSERIE"));
    const int numero = fv.Entero(QStringLiteral("NUMERO"));
    const QString nombreCliente = fv.Texto(QStringLiteral("NOMBRECLIENTE"));
    doc.Nombre = QStringLiteral("La factura ") + serie + QLatin1Char('/') + QString::number(numero)
                 + QStringLiteral(" (") + nombreCliente + QLatin1Char(')');
    // From here on, refusals carry doc.Nombre, which was built just above.
    if (fv.Nulo(QStringLiteral("FECHAALTAFACTURA")))
        throw RechazoDocumento{QStringLiteral("la factura no tiene fecha"), doc.Nombre};

    const std::vector<Fila>& bases = m_bases->Filas(IdFactura);
    // Any base lacking its VAT type refuses the whole invoice before a line is made.
    for (const Fila& b : bases)
        if (b.Nulo(QStringLiteral("IDTABLAIVA")))
            throw RechazoDocumento{QStringLiteral("una base de IVA no tiene tipo de IVA"), doc.Nombre};

    Factura f{facturas, fv, bases, m_basesCuenta->Filas(IdFactura), m_centros->Filas(IdFactura),
              IdFactura, numero, nombreCliente, {}, {}, cuentaCliente(fv), {}, 1};
    // A short series keeps the last two characters, so "FVA" gives "VA". Conta Plus, Gextor and
    // Tevla5 SQL use the whole series everywhere; Ls-Conta uses it only in the lines' series
    // column.
    const QString corta = serie.size() <= 2 ? serie : serie.right(2);
    const bool serieEntera = m_cfg.Es("Conta Plus") || m_cfg.Es("Gextor") || m_cfg.Es("Tevla5 SQL");
    f.serieAmpliacion = serieEntera ? serie : corta;
    f.serieLinea = serieEntera || m_cfg.EsOtros("Ls-Conta") ? serie : corta;
    f.nombreCuenta = m_cfg.Es("A3 Conta") && !m_previa
                         ? fv.Texto(QStringLiteral("RAZONSOCIALCLIENTE"))
                         : nombreCliente;
    // claseIva starts from the first base (1 when there are no bases), so the customer line, built
    // before agregarIva, carries that class.
    f.claseIva = bases.empty() ? 1 : ClaseIvaDe(bases.front());
    return f;
}

LineaApunte ApuntesVentas::nueva(const Factura& f, const QString& cuenta, const QString& nombre,
                                 const QString& origen) const
{
    LineaApunte l;
    if (m_previa)
        parteFijaVistaPrevia(l, f);
    else
        parteFija(l, f);
    l.CuentaContable = cuenta;
    l.OrigenCuenta = origen;
    // A null name, as the financing line and the preview's discount pass, adds no account-name
    // column.
    if (!nombre.isNull())
        l.Campos.emplace_back(QStringLiteral("NOMBRECUENTACONTABLE"), nombre);
    return l;
}

// Gextor's concept on the VAT and revenue lines is the customer's name.
void ApuntesVentas::conceptoGextor(LineaApunte& l, const Factura& f) const
{
    if (!m_cfg.Es("Gextor"))
        return;
    // Rewrites the existing NOMBRECONCEPTO entry in place, so this call must come after nueva has
    // filled the fixed part.
    for (auto& [columna, valor] : l.Campos)
        if (columna == QLatin1String("NOMBRECONCEPTO"))
            valor = f.nombreCuenta.left(20);
}

void ApuntesVentas::agregarClienteVistaPrevia(DocumentoTraspaso& doc, const Factura& f) const
{
    const Fila& fv = f.fila;
    LineaApunte l = nueva(f, f.cliente, f.nombreCliente, QStringLiteral("la cuenta de Clientes Varios"));
    // The preview marks the customer line with S and P, where the run's fiscal columns use R and
    // C; a zero total leaves no line.
    lado(l, 0, fv.Numero(QStringLiteral("TOTALFACTURA")));
    l.Campos.insert(l.Campos.end(),
                    {{QStringLiteral("SOPORTADOREPERCUTIDO"), QStringLiteral("S")},
                     {QStringLiteral("NUMEROFACTURAIVA"), f.numero},
                     {QStringLiteral("FECHAIVA"), fv.Valor(QStringLiteral("FECHAALTAFACTURA"))},
                     {QStringLiteral("NOMBREIVA"), f.nombreCliente},
                     {QStringLiteral("COBROSPAGOS"), QStringLiteral("P")},
                     {QStringLiteral("TIPOCARTERA"), fv.Texto(QStringLiteral("CODIGOCARTERA"))}});
    if (l.Importe != 0)
        doc.Lineas.push_back(std::move(l));
}

void ApuntesVentas::agregarCliente(DocumentoTraspaso& doc, const Factura& f)
{
    LineaApunte l = nueva(f, f.cliente, f.nombreCliente.left(35),
                          QStringLiteral("la cuenta de Clientes Varios"));
    lado(l, 0, f.fila.Numero(QStringLiteral("TOTALFACTURA")));
    // Importe can be negative here only without TraspasoCtaAbono, since lado otherwise turns it
    // positive on the other side. Only then can FACTURA_TIPOABONO be "1".
    const ColumnasFila fiscales = columnasFiscalesCliente(f, l.Importe < 0);
    l.Campos.insert(l.Campos.end(), fiscales.begin(), fiscales.end());
    // A zero total has no customer line, hence no side rows; the invoice is still marked.
    if (l.Importe == 0)
        return;
    doc.Lineas.push_back(std::move(l));
    // Side rows go through the global DatosVentas when present, else through m_laterales, which
    // the constructor creates only when DatosVentas is absent; both are passed 0 and the same
    // bases and invoice rows.
    if (DatosVentas && m_cfg.ConTablasLaterales())
        DatosVentas->ProcesoGenerarTablasAdicionesVentas(doc, 0, f.id, m_cfg.RazonSocialComoNombre,
                                                         f.bases, f.facturas);
    else if (m_laterales)
        m_laterales->Agregar(doc, 0, f.id, f.bases, f.facturas);
}

// The customer's tax identity: the invoice's own foreign id or NIF, else the customer's.
QString ApuntesVentas::nifCliente(const Fila& fv)
{
    const QString pais = fv.Texto(QStringLiteral("NIF_CODIGOPAIS"));
    // An invoice country other than ES is prefixed to the resident id, so "FR" and "123" give
    // "FR123". ES or no country takes the invoice's NIF; each result is cut to 20.
    const QString nif = (!pais.isEmpty() && pais != QLatin1String("ES"))
                            ? (pais + fv.Texto(QStringLiteral("NIF_NUM_IDENT_PAIS_RESI"))).left(20)
                            : fv.Texto(QStringLiteral("NIFCLIENTE")).left(20);
    if (!nif.isEmpty())
        return nif;
    // The customer's own data is read only when the invoice's choice came out empty, with the same
    // country rule.
    const QString paisCliente = fv.Texto(QStringLiteral("NIF_CODIGOPAIS_CLIENTE"));
    return (!paisCliente.isEmpty() && paisCliente != QLatin1String("ES"))
               ? (paisCliente + fv.Texto(QStringLiteral("NIF_NUM_IDENT_CLIENTE"))).left(20)
               : fv.Texto(QStringLiteral("NIF")).left(20);
}

// The VAT regime key of the customer line: cash basis, else by the class of the first base
// (empty for the classes that have none).
QString ApuntesVentas::claveRegimen(const Factura& f)
{
    // Cash basis wins over the class. Classes 1, 3 and 5 give 01, class 2 gives 08 and class 4
    // gives 02; any other class gives no key, and the column is then left out.
    if (f.fila.Entero(QStringLiteral("REGIMENCRITERIOCAJA_SN")) == 1)
        return QStringLiteral("07");
    if (f.claseIva == 1 || f.claseIva == 3 || f.claseIva == 5)
        return QStringLiteral("01");
    if (f.claseIva == 2)
        return QStringLiteral("08");
    if (f.claseIva == 4)
        return QStringLiteral("02");
    return {};
}

// What the customer line of a run carries for the VAT book and the companion programs.
ColumnasFila ApuntesVentas::columnasFiscalesCliente(const Factura& f, bool Negativa)
{
    const Fila& fv = f.fila;
    // Any non-zero corrective flag counts for FACTURA_TIPORECTIFICATIVA, but R1 needs the flag to
    // be exactly 1. A TPV tickets invoice is F2 and the rest are F1.
    const bool rectificativa = fv.Entero(QStringLiteral("FACTURARECTIFICATIVASN")) != 0;
    const QString tipoFactura =
        fv.Entero(QStringLiteral("FACTURARECTIFICATIVASN")) == 1 ? QStringLiteral("R1")
        : fv.Entero(QStringLiteral("TPV_FACTURATICKETS_SN")) == 1 ? QStringLiteral("F2")
                                                                 : QStringLiteral("F1");
    ColumnasFila c = {
        {QStringLiteral("RETENCION"), fv.Numero(QStringLiteral("PORCENTAJERETENCION")) != 0 ? 1 : 0},
        {QStringLiteral("SOPORTADOREPERCUTIDO"), QStringLiteral("R")},
        {QStringLiteral("NUMEROFACTURAIVA"), f.numero},
        {QStringLiteral("FECHAIVA"), fv.Valor(QStringLiteral("FECHAALTAFACTURA"))},
        {QStringLiteral("NOMBREIVA"), f.nombreCliente.left(35)},
        {QStringLiteral("COBROSPAGOS"), QStringLiteral("C")},
        {QStringLiteral("TIPOCARTERA"), fv.Texto(QStringLiteral("CODIGOCARTERA"))},
        {QStringLiteral("ANALITICASN"), 0},
        {QStringLiteral("CODIGO_EMPRESA"), m_cfg.CodigoEmpresaContable},
        {QStringLiteral("FACTURA_SERIENUMERO"), f.serieLinea + QLatin1Char('-') + QString::number(f.numero)},
        {QStringLiteral("FACTURA_NIF"), nifCliente(fv)},
        {QStringLiteral("FACTURA_NOMBRECUENTA"), fv.Texto(QStringLiteral("RAZONSOCIALCLIENTE")).left(50)},
        {QStringLiteral("FACTURA_CPOSTAL"), fv.Texto(QStringLiteral("CODIGOPOSTALCLIENTE"))},
        {QStringLiteral("FACTURA_TIPO_COMPRA_VENTA"), QStringLiteral("1")},
        {QStringLiteral("FACTURA_TIPORECTIFICATIVA"), rectificativa ? QStringLiteral("S") : QStringLiteral("N")},
        {QStringLiteral("FACTURA_TIPOABONO"),
         (Negativa && !rectificativa) ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("FACTURA_IMPORTEDTOPP"), fv.Valor(QStringLiteral("IMPORTEDESCUENTOPRONTOPAG"))},
        {QStringLiteral("FACTURA_PORCENTAJEDTOPP"), fv.Valor(QStringLiteral("DESCUENTOPRONTOPAGO"))},
        {QStringLiteral("RETENCION_IMPORTE"), fv.Valor(QStringLiteral("IMPORTERETENCION"))},
        {QStringLiteral("RETENCION_PORCENTAJE"), fv.Valor(QStringLiteral("PORCENTAJERETENCION"))},
        {QStringLiteral("FACTURASII_CLAVETIPOFACTURA"), tipoFactura},
        {QStringLiteral("FACTURASII_DESCRIPCIONOPE"), descripcionOperacion(f.id)}};
    if (const QString clave = claveRegimen(f); !clave.isEmpty())
        c.emplace_back(QStringLiteral("FACTURASII_CLAVEREGIMEN"), clave);
    return c;
}

// Early-payment discount: per cost centre of its account, else one line from the bases.
void ApuntesVentas::agregarDescuento(DocumentoTraspaso& doc, const Factura& f) const
{
    bool descuentoPorCentro = false;
    for (const Fila& c : f.centros) {
        // The preview skips every centre, so it always takes the single line from the bases. In a
        // run, only non-zero centres on the discount account make lines, one debit per centre with
        // its cost centre.
        if (m_previa || c.Numero(QStringLiteral("IMPORTE")) == 0
            || c.Texto(QStringLiteral("CUENTACONTABLE")) != m_cfg.CtaDtoProntoPago)
            continue;
        descuentoPorCentro = true;
        LineaApunte l = nueva(f, c.Texto(QStringLiteral("CUENTACONTABLE")),
                              QStringLiteral("Descuento Pronto Pago"), {});
        l.Campos.emplace_back(QStringLiteral("CENTROCOSTE"), c.Valor(QStringLiteral("CENTROCOSTE")));
        lado(l, 0, c.Numero(QStringLiteral("IMPORTE")));
        if (l.Importe != 0)
            doc.Lineas.push_back(std::move(l));
    }
    double descuentos = 0;
    for (const Fila& b : f.basesCuenta)
        descuentos += b.Numero(QStringLiteral("IMPORTEDESCUENTO"));
    // Any centre line replaces the line from the summed bases; that line also needs a discount
    // account and a non-zero sum.
    if (!descuentoPorCentro && !m_cfg.CtaDtoProntoPago.isEmpty() && descuentos != 0) {
        LineaApunte l = nueva(f, m_cfg.CtaDtoProntoPago,
                              m_previa ? QString() : QStringLiteral("Descuento Pronto Pago"), {});
        lado(l, 0, descuentos);
        if (l.Importe != 0)
            doc.Lineas.push_back(std::move(l));
    }
}

void ApuntesVentas::agregarIncrementoFinanciero(DocumentoTraspaso& doc, const Factura& f) const
{
    double financiacion = 0;
    for (const Fila& b : f.basesCuenta)
        financiacion += b.Numero(QStringLiteral("IMPORTEFINANCIACION"));
    // The financing line is a credit of the summed IMPORTEFINANCIACION; without an account or with
    // a zero sum nothing is written.
    if (m_cfg.CtaIncFinanciero.isEmpty() || financiacion == 0)
        return;
    LineaApunte l = nueva(f, m_cfg.CtaIncFinanciero, QString(), {});
    lado(l, 1, financiacion);
    if (l.Importe != 0)
        doc.Lineas.push_back(std::move(l));
}

// The VAT account of a base: Conta Plus and Ls-Conta keep their own for surcharge,
// intra-community and reverse-charge regimes; the preview only the Conta Plus surcharge one.
QString ApuntesVentas::cuentaIva(const Fila& b, int Regimen, bool ConRecargo) const
{
    if (m_previa)
        return m_cfg.Es("Conta Plus") && ConRecargo ? b.Texto(QStringLiteral("CONTAPLUS_CTAIVARECARGOREPER"))
                                                    : b.Texto(QStringLiteral("CUENTAIVAREPERCUTIDO"));
    if (!(m_cfg.Es("Conta Plus") || m_cfg.EsOtros("Ls-Conta")))
        return b.Texto(QStringLiteral("CUENTAIVAREPERCUTIDO"));
    if (ConRecargo)
        return b.Texto(QStringLiteral("CONTAPLUS_CTAIVARECARGOREPER"));
    if (Regimen == 3)
        return b.Texto(QStringLiteral("CUENTAIVA_REPER_INTRA"));
    if (Regimen == 5)
        return b.Texto(QStringLiteral("CUENTAIVA_REPER_ISP"));
    return b.Texto(QStringLiteral("CUENTAIVAREPERCUTIDO"));
}

// VAT and surcharge, base by base; each base's lines carry its VAT class, and the lines after
// them the last base's.
void ApuntesVentas::agregarIva(DocumentoTraspaso& doc, Factura& f) const
{
    const int regimen = f.fila.Entero(QStringLiteral("TIPOREGIMENIVA"));
    for (const Fila& b : f.bases) {
        // f.claseIva changes base by base so each base's lines carry their class through
        // parteFija. After the loop it keeps the last base's class, which the charge and revenue
        // lines then carry.
        f.claseIva = ClaseIvaDe(b);
        const QString codigoIva = b.Texto(QStringLiteral("CODIGOIVA"));
        const bool conRecargo = !b.Nulo(QStringLiteral("PORCENTAJERECARGO"))
                                && b.Numero(QStringLiteral("PORCENTAJERECARGO")) != 0;
        LineaApunte iva = nueva(f, cuentaIva(b, regimen, conRecargo), QStringLiteral("Iva Repercutido"),
                                QStringLiteral("la cuenta de IVA repercutido del tipo ") + codigoIva);
        iva.Campos.emplace_back(QStringLiteral("CONTRAPARTIDA"), f.cliente);
        conceptoGextor(iva, f);
        const double importeIva = b.Numero(QStringLiteral("IMPORTEIVA"));
        // A run rounds to 2 decimals before lado rounds to cents again, while the preview passes
        // the raw amount.
        lado(iva, 1, m_previa ? importeIva : Varios::Redondear(importeIva, 2));
        // A zero VAT line stays for every program except Tevla5 SQL.
        if (iva.Importe != 0 || !m_cfg.Es("Tevla5 SQL"))
            doc.Lineas.push_back(std::move(iva));

        // Conta Plus in a run decides on the surcharge percentage and the others on its amount; a
        // null or zero value in that field means no surcharge line.
        const QString campoRecargo = m_cfg.Es("Conta Plus") && !m_previa
                                         ? QStringLiteral("PORCENTAJERECARGO")
                                         : QStringLiteral("IMPORTERECARGO");
        if (b.Nulo(campoRecargo) || b.Numero(campoRecargo) == 0)
            continue;
        LineaApunte recargo =
            nueva(f, b.Texto(QStringLiteral("CUENTARECARGOREPERCUTIDO")), QStringLiteral("Recargo Equivalencia"),
                  QStringLiteral("la cuenta de recargo repercutido del tipo ") + codigoIva);
        recargo.Campos.emplace_back(QStringLiteral("CONTRAPARTIDA"), f.cliente);
        conceptoGextor(recargo, f);
        lado(recargo, 1, b.Numero(QStringLiteral("IMPORTERECARGO")));
        // A run keeps the surcharge line even at zero, e.g. a Conta Plus base with a percentage
        // and a zero amount; the preview drops a zero line.
        if (!m_previa || recargo.Importe != 0)
            doc.Lineas.push_back(std::move(recargo));
    }
}

// Freight and expenses, then the withholding.
void ApuntesVentas::agregarCargos(DocumentoTraspaso& doc, const Factura& f) const
{
    // A cost-centre split replaces the freight and expenses from the totals; the withholding is
    // added either way.
    if (!agregarCargosPorCentros(doc, f))
        agregarPortesYGastos(doc, f);
    agregarRetencion(doc, f);
}

// Freight and expenses from the cost-centre split (never in the preview); whether there was one.
bool ApuntesVentas::agregarCargosPorCentros(DocumentoTraspaso& doc, const Factura& f) const
{
    if (m_previa)
        return false;
    bool porCentros = false;
    for (const Fila& c : f.centros) {
        const QString cuenta = c.Texto(QStringLiteral("CUENTACONTABLE"));
        // Centres on the discount account belong to agregarDescuento. Every other non-zero centre
        // counts as a split, including one whose account matches neither freight nor expenses.
        if (c.Numero(QStringLiteral("IMPORTE")) == 0 || cuenta == m_cfg.CtaDtoProntoPago)
            continue;
        porCentros = true;
        const QString nombre = cuenta == m_cfg.CtaPortes   ? QStringLiteral("Portes")
                               : cuenta == m_cfg.CtaGastos ? QStringLiteral("Gastos")
                                                           : QStringLiteral(" Cuenta No asignada");
        LineaApunte l = nueva(f, cuenta, nombre, {});
        l.Campos.emplace_back(QStringLiteral("CENTROCOSTE"), c.Valor(QStringLiteral("CENTROCOSTE")));
        lado(l, 1, c.Numero(QStringLiteral("IMPORTE")));
        if (l.Importe != 0)
            doc.Lineas.push_back(std::move(l));
    }
    return porCentros;
}

// Freight and expenses from the invoice's totals, on the freight account (else the sales one).
void ApuntesVentas::agregarPortesYGastos(DocumentoTraspaso& doc, const Factura& f) const
{
    // A run with neither account configured writes nothing. The preview goes on, with an empty
    // account when both are empty.
    if (!m_previa && m_cfg.CtaPortes.isEmpty() && m_cfg.CtaVentas.isEmpty())
        return;
    const QString cuenta = m_cfg.CtaPortes.isEmpty() ? m_cfg.CtaVentas : m_cfg.CtaPortes;
    const struct {
        const char* total;
        const char* nombre;
    } importes[] = {{"TOTALGASTOS", "Gastos"}, {"TOTALPORTES", "Portes"}};
    for (const auto& i : importes) {
        const double total = f.fila.Numero(QLatin1String(i.total));
        if (total == 0)
            continue;
        LineaApunte l = nueva(f, cuenta, QLatin1String(i.nombre), QStringLiteral("la cuenta de Portes"));
        lado(l, 1, total);
        if (l.Importe != 0)
            doc.Lineas.push_back(std::move(l));
    }
}

// Withholding: on the debit side (a credit for Zorun); the preview applies the credit-note
// rule to it too.
void ApuntesVentas::agregarRetencion(DocumentoTraspaso& doc, const Factura& f) const
{
    const double retencion = f.fila.Numero(QStringLiteral("IMPORTERETENCION"));
    if (retencion == 0 || m_cfg.CtaIRPF.isEmpty())
        return;
    LineaApunte l = nueva(f, m_cfg.CtaIRPF, QStringLiteral("Retenciones IRPF"), {});
    // Only the preview outside Zorun applies lado's credit-note rule. Otherwise the amount is
    // rounded and the side is left as nueva set it.
    if (m_previa && !m_cfg.EsOtros("Zorun"))
        lado(l, 0, retencion);
    else
        l.Importe = Centimos(retencion);
    // Zorun turns the line into a credit of the negated amount, so 15.00 becomes a credit of
    // -15.00.
    if (m_cfg.EsOtros("Zorun")) {
        l.DebeHaber = 1;
        l.Importe = -l.Importe;
    }
    if (l.Importe != 0)
        doc.Lineas.push_back(std::move(l));
}

// Revenue, one line per revenue account; in a run the last one ends the entry.
void ApuntesVentas::agregarVentas(DocumentoTraspaso& doc, const Factura& f) const
{
    const bool aplicarCuentaVentas = m_cfg.AplicarCuentaVentas && !m_cfg.CtaVentas.isEmpty();
    for (std::size_t i = 0; i < f.basesCuenta.size(); ++i) {
        const Fila& b = f.basesCuenta[i];
        const QString propia = b.Texto(QStringLiteral("CUENTACONTABLE"));
        // The configured sales account overrides all. Otherwise an own account under one of the
        // listed prefixes (or 555, in a run) is kept, and any other goes to the company's sales
        // account.
        const QString cuenta = aplicarCuentaVentas ? m_cfg.CtaVentas
                               : EmpiezaPor(propia, {"70", "75", "77", "67", "56", "47", "521", "440"})
                                       || (!m_previa && propia.startsWith(QLatin1String("555")))
                                   ? propia
                                   : m_cfg.CuentaVentasEmpresa;
        LineaApunte l = nueva(f, cuenta, b.Texto(QStringLiteral("NOMBRECUENTACONTABLE")).left(35),
                              QStringLiteral("la cuenta de Ventas"));
        conceptoGextor(l, f);
        ladoVentas(l, propia, b.Numero(QStringLiteral("IMPORTENETO")), aplicarCuentaVentas);
        l.Campos.emplace_back(QStringLiteral("CONTRAPARTIDA"), f.cliente);
        l.Campos.emplace_back(QStringLiteral("ORIGENCUENTACONTABLE"),
                              b.Valor(QStringLiteral("ORIGENCUENTACONTABLE")));
        // Only runs mark the last row of the bases by account with S and the others with N,
        // whether or not that row's line is kept.
        if (!m_previa)
            l.Campos.emplace_back(QStringLiteral("ULTIMA_LINEA_APUNTE"),
                                  i + 1 == f.basesCuenta.size() ? QStringLiteral("S") : QStringLiteral("N"));
        if (l.Importe != 0)
            doc.Lineas.push_back(std::move(l));
    }
}

// A revenue line's side and amount: on the configured sales account a credit (a debit for a
// 678 account) of the net as it stands; else by the credit-note rule, a debit going to the
// credit-note account unless its own account is 4759.
void ApuntesVentas::ladoVentas(LineaApunte& l, const QString& Propia, double Neto,
                               bool AplicarCuentaVentas) const
{
    if (!AplicarCuentaVentas) {
        lado(l, 1, Neto);
        // A revenue line moved to the debit side goes to the credit-note account, with the prefix
        // replacing as many leading characters of the account. PreAbonos "708" on "7000001" gives
        // "7080001".
        if (l.DebeHaber == 0 && !Propia.startsWith(QLatin1String("4759")))
            l.CuentaContable = m_cfg.PreAbonos + l.CuentaContable.mid(m_cfg.PreAbonos.size());
        return;
    }
    // With the configured sales account, the side depends only on whether the own account starts
    // with 678, and a run keeps the net unrounded. The preview rounds it and, with
    // TraspasoCtaAbono, makes it positive without changing the side.
    l.DebeHaber = Propia.startsWith(QLatin1String("678")) ? 0 : 1;
    l.Importe = Neto;
    if (m_previa) {
        l.Importe = Centimos(Neto);
        if (l.Importe < 0 && m_cfg.TraspasoCtaAbono)
            l.Importe = -l.Importe;
    }
}
