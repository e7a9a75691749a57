/*
 * Builds test rows for the management database's documents: sales and purchase invoices with their
 * VAT bases, account bases and due dates, expense invoices, collection and payment documents,
 * remittances, collection movements and collection reports. Each builder fills zero or empty
 * fields from the fixture's cached company, customer, supplier, portfolio, bank, VAT type and
 * regime. It then lets the caller's extra columns replace any column by case-insensitive name
 * through mezclar, and inserts through insertar, alta or altaEnLote. Builders that write several
 * rows hold a Lote from their first line until terminar, so a call made outside any other builder
 * commits once at the end, and anything thrown before that rolls the whole call back. Invoice rows
 * go in first because their VAT bases, account bases and due dates need the new invoice key.
 */
#include "GestionFixtures.h"

#include "GestionFixturesDetalle.h"

#include <utility>

namespace test {

using detalle::centimos;
using detalle::idONulo;
using detalle::mezclar;
using detalle::textoONulo;
using detalle::totalDe;

namespace {

// The party's columns an invoice copies (NOMBRE<Sufijo>, RAZONSOCIAL<Sufijo>…), read from the
// party's row.
Columnas columnasTercero(GestionFixtures& f, const QString& tabla, int id, const QString& sufijo)
{
    // Runs seven queries, one per column. The stored name is the destination plus Sufijo, and the
    // value is read from the source column of the party's row. For example, DOMICILIO with sufijo
    // CLIENTE becomes DOMICILIOCLIENTE, read from DIRECCION. The key column is ID followed by
    // Tabla, e.g. IDCLIENTES.
    Columnas c;
    for (const auto& [destino, origen] :
         {std::pair{"NOMBRE", "NOMBRE"}, std::pair{"RAZONSOCIAL", "RAZONSOCIAL"}, std::pair{"NIF", "NIF"},
          std::pair{"DOMICILIO", "DIRECCION"}, std::pair{"LOCALIDAD", "LOCALIDAD"},
          std::pair{"PROVINCIA", "PROVINCIA"}, std::pair{"CODIGOPOSTAL", "CODIGOPOSTAL"}})
        c.emplace_back(QLatin1String(destino) + sufijo,
                       f.valor(QStringLiteral("SELECT %1 FROM %2 WHERE ID%2 = :ID")
                                   .arg(QLatin1String(origen), tabla),
                               {{QStringLiteral("ID"), id}}));
    return c;
}

// The plain sum of the taxable bases, not rounded here; callers round it with centimos before it
// becomes TOTALBASE or the default account base's net amount. An invoice without bases gives 0.
double totalBaseDe(const FacturaData& data)
{
    double total = 0.0;
    for (const BaseIvaData& base : data.bases)
        total += base.baseImponible;
    return total;
}

// The columns the sales and the purchase invoice tables share.
Columnas columnasFactura(const FacturaData& data, int empresa, int cartera, int regimenIva,
                         const QVariant& moneda, const QVariant& usuario, double totalBase, double total)
{
    // REGIMENIVA takes the invoice's own regime when it is nonzero, otherwise the fixture default.
    // One currency fills both the company and the invoice currency, with rate 1.0. TOTALBASE is
    // rounded to cents here, while TOTALFACTURA is stored as totalDe produced it.
    return {
        {QStringLiteral("EMPRESA"), empresa},
        {QStringLiteral("NUMERO"), data.numero},
        {QStringLiteral("FECHAALTAFACTURA"), data.fecha},
        {QStringLiteral("CARTERA"), cartera},
        {QStringLiteral("REGIMENIVA"), data.regimenIva ? data.regimenIva : regimenIva},
        {QStringLiteral("CONTABILIZADO"), data.contabilizado},
        {QStringLiteral("NIF_EXTRANJERO"), 0},
        {QStringLiteral("NIF_CODIGOPAIS"), QStringLiteral("ES")},
        {QStringLiteral("MONEDAEMPRESA"), moneda},
        {QStringLiteral("DIVISA"), moneda},
        {QStringLiteral("CAMBIODIVISA"), 1.0},
        {QStringLiteral("TOTALBASE"), centimos(totalBase)},
        {QStringLiteral("TOTALFACTURA"), total},
        {QStringLiteral("PORCENTAJERETENCION"), data.porcentajeRetencion},
        {QStringLiteral("IMPORTERETENCION"), data.importeRetencion},
        {QStringLiteral("APLICARIVASN"), 1},
        {QStringLiteral("APLICARRECARGOSN"), 0},
        {QStringLiteral("FACTURARECTIFICATIVASN"), 0},
        {QStringLiteral("REGIMENCRITERIOCAJA_SN"), 0},
        {QStringLiteral("USUARIOALTA"), usuario},
    };
}

// The columns of a VAT base row of the invoice, with the columns Adicionales.
Columnas columnasBaseIva(const BaseIvaData& base, int factura, int tipoIvaPorDefecto,
                         const Columnas& adicionales)
{
    // IMPORTEIVA and IMPORTERECARGO default to the base times the rate, rounded to cents: a base
    // of 100 at 21 % gives 21.00, and at 5.2 % surcharge gives 5.20. totalDe uses the same
    // defaults, so the invoice total matches its base rows unless the invoice sets totalFactura.
    Columnas b{
        {QStringLiteral("FACTURA"), factura},
        {QStringLiteral("IVA"), base.tipoIva ? base.tipoIva : tipoIvaPorDefecto},
        {QStringLiteral("CLASEIVA"), base.claseIva},
        {QStringLiteral("BASEIMPONIBLE"), base.baseImponible},
        {QStringLiteral("PORCENTAJEIVA"), base.porcentajeIva},
        {QStringLiteral("IMPORTEIVA"),
         base.importeIva.value_or(centimos(base.baseImponible * base.porcentajeIva / 100.0))},
        {QStringLiteral("PORCENTAJERECARGO"), base.porcentajeRecargo},
        {QStringLiteral("IMPORTERECARGO"),
         base.importeRecargo.value_or(centimos(base.baseImponible * base.porcentajeRecargo / 100.0))},
    };
    // Adicionales are appended after the standard columns. The base's own extra columns are merged
    // last, so they can replace any of these by case-insensitive name.
    b.insert(b.end(), adicionales.begin(), adicionales.end());
    mezclar(b, base.extra);
    return b;
}

// One row of Tabla (key ID<Tabla>, generator GENID<Tabla>) per VAT base of the invoice, with
// the columns Adicionales on each; returns their keys.
std::vector<int> insertarBasesIva(GestionFixtures& f, const QString& tabla,
                                  const std::vector<BaseIvaData>& bases, int factura,
                                  int tipoIvaPorDefecto, const Columnas& adicionales)
{
    // Keys are returned in the order of the bases; an invoice without bases gets no rows and an
    // empty vector.
    std::vector<int> ids;
    for (const BaseIvaData& base : bases)
        ids.push_back(f.insertar(tabla, QStringLiteral("ID") + tabla, QStringLiteral("GENID") + tabla,
                                 columnasBaseIva(base, factura, tipoIvaPorDefecto, adicionales)));
    return ids;
}

// The account bases of the invoice into Tabla (its column ColumnaFactura naming the invoice);
// none given: one, PorDefecto, for the whole base.
void insertarBasesCuenta(GestionFixtures& f, const QString& tabla, const QString& generador,
                         const QString& columnaFactura, int factura,
                         std::vector<BaseCuentaData> cuentas, const BaseCuentaData& porDefecto)
{
    // Cuentas arrives by value, so the default can be pushed without touching the caller's data.
    // When any account bases are given, PorDefecto is not written at all.
    if (cuentas.empty())
        cuentas.push_back(porDefecto);
    for (const BaseCuentaData& cuenta : cuentas)
        f.insertar(tabla, QStringLiteral("ID") + tabla, generador,
                   {{columnaFactura, factura},
                    {QStringLiteral("CUENTACONTABLE"), cuenta.cuentaContable},
                    {QStringLiteral("NOMBRECUENTACONTABLE"), cuenta.nombreCuentaContable},
                    {QStringLiteral("ORIGENCUENTACONTABLE"), textoONulo(cuenta.origenCuentaContable)},
                    {QStringLiteral("IMPORTENETO"), cuenta.importeNeto},
                    {QStringLiteral("IMPORTEDESCUENTO"), cuenta.importeDescuento},
                    {QStringLiteral("IMPORTEFINANCIACION"), cuenta.importeFinanciacion}});
}

} // namespace

int GestionFixtures::asegurarCliente()
{
    // Zero means not created yet. The first call makes a customer with cliente()'s defaults and
    // caches its key, so every later builder that names no customer reuses it.
    if (m_cliente == 0)
        m_cliente = cliente();
    return m_cliente;
}

int GestionFixtures::asegurarProveedor()
{
    // Created once with a fixed demo name, company name and tax id, then cached for every later
    // purchase invoice, expense invoice and payment document that names no supplier.
    if (m_proveedor == 0) {
        TerceroData data;
        data.nombre = QStringLiteral("PROVEEDOR DEMO");
        data.razonSocial = QStringLiteral("PROVEEDOR DEMO S.L.");
        data.nif = QStringLiteral("B87654321");
        m_proveedor = proveedor(data);
    }
    return m_proveedor;
}

FacturaIds GestionFixtures::facturaVenta(const FacturaData& data)
{
    // Opened first, so the nesting depth is already above zero while asegurarEmpresa and
    // asegurarCliente run. Any builder they reach that opens its own Lote then neither starts nor
    // commits the transaction.
    Lote lote(*this);
    const int empresaId = data.empresa ? data.empresa : asegurarEmpresa();
    const int clienteId = data.tercero ? data.tercero : asegurarCliente();
    const int carteraId = data.cartera ? data.cartera : m_cartera;
    // Uses totalFactura when it is set. Otherwise it adds bases, VAT and surcharge, subtracts the
    // withholding and rounds: one base of 100 at 21 % with 15 withheld gives 106.00.
    const double total = totalDe(data);

    const double totalBase = totalBaseDe(data);
    Columnas values = columnasFactura(data, empresaId, carteraId, m_regimenIva, m_empresa.moneda,
                                      m_empresa.usuario, totalBase, total);
    // The series defaults to serieDe(true), the sales side. A zero fixture bank becomes NULL in
    // BANCOCOBRO.
    values.insert(values.end(), {{QStringLiteral("SERIEFACTURA"), data.serie ? data.serie : serieDe(true)},
                                 {QStringLiteral("CLIENTE"), clienteId},
                                 {QStringLiteral("BANCOCOBRO"), idONulo(m_banco)}});
    const Columnas tercero =
        columnasTercero(*this, QStringLiteral("CLIENTES"), clienteId, QStringLiteral("CLIENTE"));
    // Customer columns follow the invoice columns, and data.extra is merged last. A test can
    // therefore override any of them, the copied customer name included.
    values.insert(values.end(), tercero.begin(), tercero.end());
    mezclar(values, data.extra);

    FacturaIds ids;
    ids.factura = insertar(QStringLiteral("FACTURASVENTA"), QStringLiteral("IDFACTURASVENTA"),
                           QStringLiteral("GENIDFACTURASVENTA"), values);

    // A VAT base with no VAT type of its own gets the fixture's m_tipoIva.
    ids.bases = insertarBasesIva(*this, QStringLiteral("BASESFACTURAVENTA"), data.bases, ids.factura,
                                 m_tipoIva, {});
    // Fallback single account base, used only when the test gives none: it carries the whole
    // rounded taxable base, with its other fields as BaseCuentaData initialises them.
    BaseCuentaData unica;
    unica.importeNeto = centimos(totalBase);
    insertarBasesCuenta(*this, QStringLiteral("BASESIMPONIBLESTRASPASO"),
                        QStringLiteral("GENIDBASESIMPONIBLESTRASPASO"), QStringLiteral("FACTURAVENTA"),
                        ids.factura, data.basesCuenta, unica);

    // One row per due date. IMPORTEVTO defaults to the full invoice total, CARTERAGIRO to the
    // invoice's portfolio and ESTADO to I. The date is stored as a datetime at midnight.
    for (const VencimientoData& vto : data.vencimientos) {
        Columnas v{
            {QStringLiteral("FACTURAVENTA"), ids.factura},
            {QStringLiteral("NUMEROVTO"), vto.numero},
            {QStringLiteral("FECHAVTO"), QDateTime(vto.fecha, QTime(0, 0))},
            {QStringLiteral("IMPORTEVTO"), vto.importe.value_or(total)},
            {QStringLiteral("CARTERAGIRO"), vto.cartera ? vto.cartera : carteraId},
            {QStringLiteral("BANCOREMESA"), idONulo(vto.banco)},
            {QStringLiteral("ESTADO"), vto.estado.isEmpty() ? QStringLiteral("I") : vto.estado}};
        mezclar(v, vto.extra);
        ids.vencimientos.push_back(insertar(QStringLiteral("LINEASGIROSFACTURAVENTA"),
                                            QStringLiteral("IDLINEASGIROSFACTURAVENTA"),
                                            QStringLiteral("GENIDLINEASGIROSFACTURAVENTA"), v));
    }
    // terminar comes after every insert, so when this is the outermost builder the single commit
    // covers the invoice and all its child rows.
    const auto resultado = ids;
    lote.terminar();
    return resultado;
}

int GestionFixtures::compraIntracomunitaria(const FacturaData& data, double baseImponible, int tipoIva)
{
    // When called outside any other builder, facturaCompra commits the invoice itself before the
    // intra-community base rows below are inserted.
    const int factura = facturaCompra(data).factura;
    BaseIvaData base;
    base.tipoIva = tipoIva;
    base.claseIva = 3;
    // Writes two rows from the same BaseIvaData, with class 3 and the given VAT type: first a
    // fixed 999 base flagged REBU_SN 1, then the requested base flagged REBU_SN 0. Only
    // baseImponible changes between them, so each row's default VAT and surcharge amounts are
    // recomputed from its own base.
    for (const auto& [importe, rebu] : {std::pair{999.0, 1}, std::pair{baseImponible, 0}}) {
        base.baseImponible = importe;
        insertar(QStringLiteral("BASESFACTURACOMPRAINTRACOM"), QStringLiteral("IDBASESFACTURACOMPRAINTRA"),
                 QStringLiteral("GENIDBASESFACTURACOMPRAINTRACOM"),
                 columnasBaseIva(base, factura, m_tipoIva, {{QStringLiteral("REBU_SN"), rebu}}));
    }
    return factura;
}

FacturaIds GestionFixtures::facturaCompra(const FacturaData& data)
{
    // Same flow as facturaVenta, on the purchase tables with the supplier in place of the
    // customer.
    Lote lote(*this);
    const int empresaId = data.empresa ? data.empresa : asegurarEmpresa();
    const int proveedorId = data.tercero ? data.tercero : asegurarProveedor();
    const int carteraId = data.cartera ? data.cartera : m_cartera;
    const double total = totalDe(data);

    const double totalBase = totalBaseDe(data);
    Columnas values = columnasFactura(data, empresaId, carteraId, m_regimenIva, m_empresa.moneda,
                                      m_empresa.usuario, totalBase, total);
    // The supplier's invoice number defaults to P- plus the invoice number, e.g. numero 7 gives
    // P-7. A zero fixture bank becomes NULL in BANCOREMESA.
    values.insert(values.end(), {{QStringLiteral("SERIEFACTURA"), data.serie ? data.serie : serieDe(false)},
                                 {QStringLiteral("NUMEROFACTURAPROVEEDOR"),
                                  data.numeroFacturaProveedor.isEmpty() ? QStringLiteral("P-%1").arg(data.numero)
                                                                        : data.numeroFacturaProveedor},
                                 {QStringLiteral("PROVEEDOR"), proveedorId},
                                 {QStringLiteral("BANCOREMESA"), idONulo(m_banco)}});
    const Columnas tercero =
        columnasTercero(*this, QStringLiteral("PROVEEDORES"), proveedorId, QStringLiteral("PROVEEDOR"));
    values.insert(values.end(), tercero.begin(), tercero.end());
    mezclar(values, data.extra);

    FacturaIds ids;
    ids.factura = insertar(QStringLiteral("FACTURASCOMPRA"), QStringLiteral("IDFACTURASCOMPRA"),
                           QStringLiteral("GENIDFACTURASCOMPRA"), values);

    // Each purchase VAT base row also gets LINEAREBU_SN 0, which the base's own extra columns can
    // still replace.
    ids.bases = insertarBasesIva(*this, QStringLiteral("BASESFACTURACOMPRA"), data.bases, ids.factura,
                                 m_tipoIva, {{QStringLiteral("LINEAREBU_SN"), 0}});
    // Fallback account base when none are given: account 6000000, with the whole rounded taxable
    // base as its net amount.
    BaseCuentaData unica;
    unica.cuentaContable = QStringLiteral("6000000");
    unica.nombreCuentaContable = QStringLiteral("COMPRAS DE MERCADERIAS");
    unica.importeNeto = centimos(totalBase);
    insertarBasesCuenta(*this, QStringLiteral("BASESIMPONIBLESTRASPASOCOMPRA"),
                        QStringLiteral("GENIDBASESIMPONIBLESTRASPASOCOM"), QStringLiteral("FACTURACOMPRA"),
                        ids.factura, data.basesCuenta, unica);

    // Due dates become payment forecasts. The amount defaults to the whole invoice total and the
    // status to I; no portfolio or bank columns are written here.
    for (const VencimientoData& vto : data.vencimientos) {
        Columnas v{
            {QStringLiteral("FACTURA"), ids.factura},
            {QStringLiteral("NUMEROVENCIMIENTO"), vto.numero},
            {QStringLiteral("FECHA"), QDateTime(vto.fecha, QTime(0, 0))},
            {QStringLiteral("IMPORTEPREVISION"), vto.importe.value_or(total)},
            {QStringLiteral("ESTADO"), vto.estado.isEmpty() ? QStringLiteral("I") : vto.estado}};
        mezclar(v, vto.extra);
        ids.vencimientos.push_back(insertar(QStringLiteral("PREVISIONESPAGO"),
                                            QStringLiteral("IDPREVISIONESPAGO"),
                                            QStringLiteral("GENIDPREVISIONESPAGO"), v));
    }
    const auto resultado = ids;
    lote.terminar();
    return resultado;
}

int GestionFixtures::facturaGastos(const FacturaGastosData& data)
{
    // One transaction covers both the shipment row and the expense invoice that refers to it.
    Lote lote(*this);
    const int empresaId = data.empresa ? data.empresa : asegurarEmpresa();
    const int proveedorId = data.proveedor ? data.proveedor : asegurarProveedor();
    // The shipment is inserted first because the expense invoice points at it through its
    // EXPEDICIONES column.
    const int expedicion =
        insertar(QStringLiteral("EXPEDICIONES"), QStringLiteral("IDEXPEDICIONES"),
                 QStringLiteral("GENIDEXPEDICIONES"),
                 {{QStringLiteral("EMPRESA"), empresaId},
                  {QStringLiteral("PROVEEDOR"), proveedorId},
                  {QStringLiteral("REFERENCIA"), data.referencia},
                  {QStringLiteral("FECHA"), data.fecha}});
    // VAT on freight, rounded to cents: a freight base of 200 at 21 % gives 42.00, and both
    // invoice and freight totals become 242.00.
    const double iva = centimos(data.baseFletes * data.porcentajeFletes / 100.0);
    Columnas values{
        {QStringLiteral("EXPEDICIONES"), expedicion},
        {QStringLiteral("SERIE"), data.serie ? data.serie : serieDe(false)},
        {QStringLiteral("NUMERO"), data.numero},
        {QStringLiteral("FECHA"), data.fecha},
        {QStringLiteral("FACTURAPROVEEDOR"), data.facturaProveedor},
        {QStringLiteral("REFERENCIA"), data.referencia},
        {QStringLiteral("CONTABILIZADO"), data.contabilizado},
        {QStringLiteral("REGIMENIVA"), data.regimenIva ? data.regimenIva : m_regimenIva},
        {QStringLiteral("CLASEIVA"), 1},
        {QStringLiteral("MONEDA"), m_empresa.moneda},
        {QStringLiteral("CARTERA"), data.cartera ? data.cartera : m_cartera},
        {QStringLiteral("BANCOREMESA"), idONulo(m_banco)},
        {QStringLiteral("APLICARIVASN"), 1},
        {QStringLiteral("APLICARRECARGOSN"), 0},
        {QStringLiteral("TOTALIMPORTEBASE"), data.baseFletes},
        {QStringLiteral("TOTALIMPORTEFACTURA"), centimos(data.baseFletes + iva)},
        {QStringLiteral("IVASNFLETES"), 1},
        {QStringLiteral("IVASNARANCELIVAIMP"), 0},
        {QStringLiteral("IVASNVARIO"), 0},
        {QStringLiteral("TIPOIVAFLETESIVA"), data.tipoIvaFletes ? data.tipoIvaFletes : m_tipoIva},
        {QStringLiteral("BASEFLETESIVA"), data.baseFletes},
        {QStringLiteral("PORCENTAJEFLETESIVA"), data.porcentajeFletes},
        {QStringLiteral("IMPIVAFLETESIVA"), iva},
        {QStringLiteral("IMPORTEFLETESIVA"), centimos(data.baseFletes + iva)},
        {QStringLiteral("CUENTAGASTOSFLETESIVA"), data.cuentaGastosFletes},
        {QStringLiteral("CUENTAIVAFLETESIVA"), data.cuentaIvaFletes},
        {QStringLiteral("USUARIOALTA"), m_empresa.usuario},
    };
    // data.extra is handed to alta together with the built columns rather than merged here.
    const auto resultado = alta(QStringLiteral("FACTURASGASTOS"), values, data.extra);
    lote.terminar();
    return resultado;
}

int GestionFixtures::documentoCobro(const DocumentoCobroData& data)
{
    // The columns come from a lambda handed to altaEnLote with data.extra, so the asegurarEmpresa
    // and asegurarCliente fallbacks run only when altaEnLote invokes it. The bank falls back to
    // the fixture bank and becomes NULL only when both are zero; a zero remittance becomes NULL.
    return altaEnLote(QStringLiteral("DOCUMENTOSCOBRO"), data.extra, [&] {
        return Columnas{
            {QStringLiteral("EMPRESA"), data.empresa ? data.empresa : asegurarEmpresa()},
            {QStringLiteral("SERIEFACTURA"), data.serie ? data.serie : serieDe(true)},
            {QStringLiteral("NUMERODOCUMENTO"), data.numero},
            {QStringLiteral("FACTURAVTO"), data.facturaVto},
            {QStringLiteral("FECHAVTOREAL"), data.fechaVto},
            {QStringLiteral("IMPORTEDOCUMENTO"), data.importe},
            {QStringLiteral("ANTICIPOEXCESO"), 0.0},
            {QStringLiteral("CLIENTEORIGEN"), data.cliente ? data.cliente : asegurarCliente()},
            {QStringLiteral("CARTERADOCUMENTO"), data.cartera ? data.cartera : m_cartera},
            {QStringLiteral("BANCOREMESA"), idONulo(data.banco ? data.banco : m_banco)},
            {QStringLiteral("REMESA"), idONulo(data.remesa)},
            {QStringLiteral("DIVISA"), m_empresa.moneda},
            {QStringLiteral("ESTADO"), data.estado},
            {QStringLiteral("CONTABILIZADO"), data.contabilizado},
            {QStringLiteral("DOCUMENTOMANUAL"), 0},
            {QStringLiteral("USUARIOALTA"), m_empresa.usuario},
        };
    });
}

int GestionFixtures::movimientoCobro(const MovimientoCobroData& data)
{
    // ESTADO and CONTABILIZADO are strings here and are stored as NULL when empty. The origin
    // document and the collection report become NULL when zero.
    return altaEnLote(QStringLiteral("MOVIMIENTOSCOBRO"), data.extra, [&] {
        return Columnas{
            {QStringLiteral("EMPRESA"), data.empresa ? data.empresa : asegurarEmpresa()},
            {QStringLiteral("NUMEROMOVIMIENTO"), data.numero},
            {QStringLiteral("FECHAMOVIMIENTO"), data.fecha},
            {QStringLiteral("IMPORTEMOVIMIENTO"), data.importe},
            {QStringLiteral("DOCUMENTOORIGENCOBRO"), idONulo(data.documentoOrigen)},
            {QStringLiteral("CLIENTEORIGEN"), data.cliente ? data.cliente : asegurarCliente()},
            {QStringLiteral("ID_BANCO"), idONulo(data.banco ? data.banco : m_banco)},
            {QStringLiteral("IDPARTEDECOBRO"), idONulo(data.parteCobro)},
            {QStringLiteral("ESTADO"), textoONulo(data.estado)},
            {QStringLiteral("CONTABILIZADO"), textoONulo(data.contabilizado)},
            {QStringLiteral("USUARIOALTA"), m_empresa.usuario},
        };
    });
}

int GestionFixtures::remesa(const RemesaData& data)
{
    // FECHA_CONTABILIZACION stays NULL while the optional date is unset. BANCOREMESA is not passed
    // through idONulo, so a zero bank is written as 0. CONTABILIZADO is always 0.
    return altaEnLote(QStringLiteral("REMESAS"), data.extra, [&] {
        return Columnas{
            {QStringLiteral("EMPRESA"), data.empresa ? data.empresa : asegurarEmpresa()},
            {QStringLiteral("NUMERO"), data.numero},
            {QStringLiteral("FECHAREMESA"), data.fecha},
            {QStringLiteral("FECHA_CONTABILIZACION"),
             data.fechaContabilizacion ? QVariant(*data.fechaContabilizacion) : QVariant()},
            {QStringLiteral("TOTALREMESA"), data.total},
            {QStringLiteral("BANCOREMESA"), data.banco ? data.banco : m_banco},
            {QStringLiteral("CARTERAREMESA"), data.cartera ? data.cartera : m_cartera},
            {QStringLiteral("CONTABILIZADO"), 0},
            {QStringLiteral("TRASPASADACONTABILIDAD"), data.traspasada},
        };
    });
}

int GestionFixtures::remesaDeDosCobros(int cliente)
{
    // Remittance number 5 whose total, 150.5, equals the two documents below (100 + 50.5). Each
    // document is linked to it through REMESA and belongs to the given customer; a customer of 0
    // falls back to the cached one.
    RemesaData r;
    r.numero = 5;
    r.total = 150.5;
    const int id = remesa(r);
    for (double importe : {100.0, 50.5}) {
        DocumentoCobroData d;
        d.cliente = cliente;
        d.importe = importe;
        d.facturaVto = QStringLiteral("125-1");
        d.remesa = id;
        documentoCobro(d);
    }
    return id;
}

int GestionFixtures::pagoDeFactura(int numero)
{
    // Creates a purchase invoice with a fixed total of 100 and a payment document with the same
    // number and amount. The invoice's forecast keys become the document's previsiones, which
    // documentoPago marks as paid. No Lote is held here, so each builder runs as its own outermost
    // call.
    FacturaData f;
    f.numero = numero;
    f.totalFactura = 100.0;
    DocumentoPagoData d;
    d.numero = numero;
    d.importe = 100.0;
    d.previsiones = facturaCompra(f).vencimientos;
    return documentoPago(d);
}

int GestionFixtures::parteCobro(const ParteCobroData& data)
{
    // The bank falls back to the fixture bank without conversion to NULL; an empty account becomes
    // NULL.
    return altaEnLote(QStringLiteral("PARTESDECOBRO"), data.extra, [&] {
        return Columnas{
            {QStringLiteral("EMPRESA"), data.empresa ? data.empresa : asegurarEmpresa()},
            {QStringLiteral("FECHACOBRO"), data.fechaCobro},
            {QStringLiteral("TOTALCOBRO"), data.total},
            {QStringLiteral("IDBANCO"), data.banco ? data.banco : m_banco},
            {QStringLiteral("CUENTACONTABLE"), textoONulo(data.cuentaContable)},
            {QStringLiteral("TRASPASADACONTABILIDAD"), data.traspasada},
        };
    });
}

int GestionFixtures::documentoPago(const DocumentoPagoData& data)
{
    // Keeps the document insert and the forecast updates in one transaction, so they commit or
    // roll back together.
    Lote lote(*this);
    Columnas values{
        {QStringLiteral("EMPRESA"), data.empresa ? data.empresa : asegurarEmpresa()},
        {QStringLiteral("SERIE"), data.serie ? data.serie : serieDe(false)},
        {QStringLiteral("NUMERODOCUMENTO"), data.numero},
        {QStringLiteral("FACTURAVTO"), data.facturaVto},
        {QStringLiteral("FECHA"), data.fecha},
        {QStringLiteral("IMPORTEDOCUMENTO"), data.importe},
        {QStringLiteral("PROVEEDOR"), data.proveedor ? data.proveedor : asegurarProveedor()},
        {QStringLiteral("CARTERA"), data.cartera ? data.cartera : m_cartera},
        {QStringLiteral("BANCO"), idONulo(data.banco ? data.banco : m_banco)},
        {QStringLiteral("REMESA"), idONulo(data.remesa)},
        {QStringLiteral("DIVISA"), m_empresa.moneda},
        {QStringLiteral("ESTADO"), data.estado},
        {QStringLiteral("CONTABILIZADO"), data.contabilizado},
        {QStringLiteral("DOCUMENTOMANUAL"), 0},
        {QStringLiteral("USUARIOALTA"), m_empresa.usuario},
    };
    mezclar(values, data.extra);
    // Inserted before the updates below because they store its key.
    const int id = insertar(QStringLiteral("DOCUMENTOSPAGO"), QStringLiteral("IDDOCUMENTOSPAGO"),
                            QStringLiteral("GENIDDOCUMENTOSPAGO"), values);
    // Each forecast gets this document and status P. An UPDATE that matches no row changes
    // nothing.
    for (int prevision : data.previsiones)
        ejecutar(QStringLiteral("UPDATE PREVISIONESPAGO SET DOCUMENTOPAGO = :DOC, ESTADO = 'P' "
                                "WHERE IDPREVISIONESPAGO = :ID"),
                 {{QStringLiteral("DOC"), id}, {QStringLiteral("ID"), prevision}});
    const auto resultado = id;
    lote.terminar();
    return resultado;
}

int GestionFixtures::remesaPago(const RemesaPagoData& data)
{
    // CONFIRMADASN follows whether a confirmation date was given: a set date gives 1 and that
    // date, an unset one gives 0 and NULL.
    return altaEnLote(QStringLiteral("REMESASPAGO"), data.extra, [&] {
        return Columnas{
            {QStringLiteral("EMPRESA"), data.empresa ? data.empresa : asegurarEmpresa()},
            {QStringLiteral("NUMERO"), data.numero},
            {QStringLiteral("FECHAREMESA"), data.fecha},
            {QStringLiteral("FECHA_CONFIRMACION"),
             data.fechaConfirmacion ? QVariant(*data.fechaConfirmacion) : QVariant()},
            {QStringLiteral("FECHA_CONTABILIZACION"),
             data.fechaContabilizacion ? QVariant(*data.fechaContabilizacion) : QVariant()},
            {QStringLiteral("TOTALREMESA"), data.total},
            {QStringLiteral("BANCOREMESA"), data.banco ? data.banco : m_banco},
            {QStringLiteral("CARTERAREMESA"), data.cartera ? data.cartera : m_cartera},
            {QStringLiteral("CONFIRMADASN"), data.fechaConfirmacion ? 1 : 0},
            {QStringLiteral("TRASPASADACONTABILIDAD"), data.traspasada},
        };
    });
}

void GestionFixtures::cobrarVencimientos(const std::vector<int>& vencimientos, int documentoCobro)
{
    // Marks every given due date with the collection document and status X inside one transaction.
    // An empty list still starts the transaction and, when this is the outermost call, commits it
    // with no changes.
    Lote lote(*this);
    for (int vencimiento : vencimientos)
        ejecutar(QStringLiteral("UPDATE LINEASGIROSFACTURAVENTA SET DOCUMENTOCOBRO = :DOC, "
                                "ESTADO = 'X' WHERE IDLINEASGIROSFACTURAVENTA = :ID"),
                 {{QStringLiteral("DOC"), documentoCobro}, {QStringLiteral("ID"), vencimiento}});
    lote.terminar();
}

} // namespace test
