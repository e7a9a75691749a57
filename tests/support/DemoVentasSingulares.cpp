// The demo's sales that each carry one case of the sales rules: a credit note, withholding,
// equivalence surcharge at two rates, early-payment discount (global and by cost centre) with
// freight by cost centre, financial increment, freight and expenses, a base on a "678" account,
// a ticket, an export in pounds, a delivery to the Union and last year's invoice of the
// cash-basis client. All in November, numbered apart from the regular trade.

#include "DemoComun.h"

#include "GestionFixturesDetalle.h"

namespace test::demo {

namespace {

// An invoice of November with one due date a month later for its whole total (several equal
// ones when `plazos` is above 1).
FacturaData factura(const Demo& demo, int cliente, int numero, int diaDelMes, int plazos = 1)
{
    FacturaData f;
    f.tercero = cliente;
    f.numero = numero;
    f.fecha = dia(demo.anio, 11, diaDelMes);
    f.vencimientos.clear();
    for (int i = 1; i <= plazos; ++i) {
        VencimientoData v;
        v.numero = i;
        v.fecha = f.fecha.date().addDays(30 * i);
        f.vencimientos.push_back(v);
    }
    return f;
}

// Splits the total among the due dates, the last taking the cents left.
void repartir(FacturaData& f)
{
    const double total = detalle::totalDe(f);
    const auto plazos = static_cast<double>(f.vencimientos.size());
    double resto = total;
    for (VencimientoData& v : f.vencimientos) {
        v.importe = &v == &f.vencimientos.back() ? detalle::centimos(resto)
                                                 : detalle::centimos(total / plazos);
        resto -= *v.importe;
    }
}


} // namespace

void crearVentasSingulares(Demo& demo)
{
    GestionFixtures& fx = demo.fx;
    const Terceros& t = demo.terceros;
    const Tablas& tb = demo.tablas;

    // A credit note correcting the January invoice of the same client: negative, with the
    // packaging levy the company collects for the Treasury on a "4759" account.
    FacturaData abono = factura(demo, t.clientes[1], 1, 3);
    abono.serie = tb.serieRectificativas;
    abono.bases = {base(-200.0, 21.0)};
    abono.basesCuenta = {cuenta("7000000", "VENTAS DE MERCADERIAS", -200.0),
                         cuenta("4759000", "HP ACREEDORA TASA ENVASES", -5.0)};
    abono.totalFactura = -247.0;
    repartir(abono);
    fx.rectificada(fx.facturaVenta(abono).factura, idFactura(fx, "FACTURASVENTA", "FV", 1), QStringLiteral("V"));

    // The rent of a warehouse: the tenant withholds 19 %.
    FacturaData alquiler = factura(demo, t.inquilino, 101, 2);
    alquiler.bases = {base(1200.0, 21.0)};
    alquiler.basesCuenta = {cuenta("7520000", "INGRESOS POR ARRENDAMIENTOS", 1200.0)};
    alquiler.porcentajeRetencion = 19.0;
    alquiler.importeRetencion = 228.0;
    repartir(alquiler);
    fx.facturaVenta(alquiler);

    // A retailer under the equivalence surcharge, at the general and the reduced rate.
    FacturaData recargo = factura(demo, t.minorista, 102, 4);
    recargo.regimenIva = tb.regimenRecargo;
    recargo.bases = {base(500.0, 21.0, 0, 5.2), base(300.0, 10.0, tb.ivaReducido, 1.4)};
    recargo.extra = {{QStringLiteral("APLICARRECARGOSN"), 1}, {QStringLiteral("TOTALRECARGO"), 30.2}};
    repartir(recargo);
    fx.albaranVenta(fx.facturaVenta(recargo).factura, recargo.fecha,
                    {QStringLiteral("CONSERVAS"), QStringLiteral("BEBIDAS")});

    // 2 % early-payment discount on the whole invoice.
    FacturaData prontoPago = factura(demo, t.clientes[0], 103, 6);
    prontoPago.bases = {base(980.0, 21.0)};
    prontoPago.basesCuenta = {cuenta("7000000", "VENTAS DE MERCADERIAS", 1000.0, 20.0)};
    prontoPago.extra = {{QStringLiteral("DESCUENTOPRONTOPAGO"), 2.0},
                        {QStringLiteral("IMPORTEDESCUENTOPRONTOPAG"), 20.0}};
    repartir(prontoPago);
    fx.facturaVenta(prontoPago);

    // The same discount split between the shop and the web shop, and the freight charged by the
    // shop: discount and freight by cost centre.
    FacturaData centros = factura(demo, t.clientes[2], 104, 9);
    centros.bases = {base(1206.0, 21.0)};
    centros.basesCuenta = {cuenta("7000000", "VENTAS DE MERCADERIAS", 1200.0, 24.0)};
    centros.extra = {{QStringLiteral("DESCUENTOPRONTOPAGO"), 2.0},
                     {QStringLiteral("IMPORTEDESCUENTOPRONTOPAG"), 24.0},
                     {QStringLiteral("TOTALPORTES"), 30.0}};
    repartir(centros);
    const int idCentros = fx.facturaVenta(centros).factura;
    fx.centroCoste(idCentros, QStringLiteral("7060000"), 14.40, QStringLiteral("TIENDA"));
    fx.centroCoste(idCentros, QStringLiteral("7060000"), 9.60, QStringLiteral("ONLINE"));
    fx.centroCoste(idCentros, QStringLiteral("7590000"), 30.0, QStringLiteral("TIENDA"));

    // Paid in three instalments with a financial increment.
    FacturaData aplazada = factura(demo, t.clientes[1], 105, 11, 3);
    aplazada.bases = {base(1530.0, 21.0)};
    aplazada.basesCuenta = {cuenta("7000000", "VENTAS DE MERCADERIAS", 1500.0, 0.0, 30.0)};
    aplazada.extra = {{QStringLiteral("IMPORTEINCREMENTOFINANCIA"), 30.0}};
    repartir(aplazada);
    fx.facturaVenta(aplazada);

    // Freight and handling charged on the invoice's totals.
    FacturaData portes = factura(demo, t.clientes[0], 106, 13);
    portes.bases = {base(855.0, 21.0)};
    portes.basesCuenta = {cuenta("7000000", "VENTAS DE MERCADERIAS", 800.0)};
    portes.extra = {{QStringLiteral("TOTALPORTES"), 40.0}, {QStringLiteral("TOTALGASTOS"), 15.0}};
    repartir(portes);
    fx.albaranVenta(fx.facturaVenta(portes).factura, portes.fecha, {QStringLiteral("DROGUERIA")});

    // Goods given away with the sale, booked on a "678" account: the base "Aplicar Cuenta de
    // Ventas" posts on the debit side.
    FacturaData mermas = factura(demo, t.clientes[1], 107, 16);
    mermas.bases = {base(950.0, 21.0)};
    mermas.basesCuenta = {cuenta("7000000", "VENTAS DE MERCADERIAS", 1000.0),
                          cuenta("6780000", "GASTOS EXCEPCIONALES", -50.0)};
    repartir(mermas);
    fx.facturaVenta(mermas);

    // A shop ticket: a simplified invoice without the customer's tax id.
    FacturaData ticket = factura(demo, t.contado, 1, 17);
    ticket.serie = tb.serieTickets;
    ticket.bases = {base(41.32, 21.0)};
    ticket.totalFactura = 50.0;
    repartir(ticket);
    fx.facturaVenta(ticket);

    // An export to the United Kingdom invoiced in pounds, exempt.
    FacturaData exportacion = factura(demo, t.britanico, 1, 18);
    exportacion.serie = tb.serieExportacion;
    exportacion.regimenIva = tb.regimenExportacion;
    BaseIvaData exenta = base(2500.0, 0.0, tb.ivaExento);
    exenta.claseIva = 4;
    exportacion.bases = {exenta};
    exportacion.extra = {{QStringLiteral("DIVISA"), tb.libras}, {QStringLiteral("CAMBIODIVISA"), 0.86}};
    extranjera(exportacion, "GB", "123456789", 4);
    repartir(exportacion);
    fx.facturaVenta(exportacion);

    // A delivery to a client in Portugal, exempt as an intra-community delivery.
    fx.facturaVenta(entregaIntracomunitaria(demo, 2, dia(demo.anio, 11, 19), 1800.0, QDate(demo.anio, 12, 19)));
}

FacturaAnterior crearFacturaAnterior(Demo& demo)
{
    FacturaData f = factura(demo, demo.terceros.clientes.back(), 245, 10);
    f.fecha = dia(demo.anio - 1, 12, 10);
    f.vencimientos.front().fecha = QDate(demo.anio, 1, 9);
    f.bases = {base(500.0, 21.0)};
    f.contabilizado = 1;
    f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
    repartir(f);
    const FacturaIds ids = demo.fx.facturaVenta(f);
    FacturaAnterior anterior;
    anterior.factura = ids.factura;
    anterior.vencimiento = ids.vencimientos.front();
    anterior.cliente = f.tercero;
    anterior.numero = f.numero;
    anterior.base = 500.0;
    anterior.iva = 105.0;
    anterior.total = 605.0;
    anterior.fecha = f.fecha;
    return anterior;
}

} // namespace test::demo
