// The demo's purchases that each carry one case of the purchase rules: an intra-community
// purchase, building work under reverse charge, equivalence surcharge, early-payment discount
// with financing, freight and expenses, a supplier's corrective invoice, and the expense
// invoices of an import from China and of a German haulier. All in November, numbered apart
// from the regular trade. (Withholding and the cash-basis supplier with withholding are in the
// regular trade.)

#include "DemoComun.h"

#include "GestionFixturesDetalle.h"

namespace test::demo {

namespace {

FacturaData compra(const Demo& demo, int proveedor, int numero, int diaDelMes, const char* suFactura)
{
    FacturaData f;
    f.tercero = proveedor;
    f.numero = numero;
    f.fecha = dia(demo.anio, 11, diaDelMes);
    f.numeroFacturaProveedor = QString::fromLatin1(suFactura);
    VencimientoData v;
    v.fecha = f.fecha.date().addDays(60);
    f.vencimientos = {v};
    return f;
}


// The customs broker's invoice of a container from China: domestic freight with VAT,
// international freight exempt, the duty, and the import VAT paid at customs (the duty and the
// import VAT are not a base-and-VAT pair).
void importacion(Demo& demo)
{
    FacturaGastosData g;
    g.proveedor = demo.terceros.aduanas;
    g.numero = 101;
    g.fecha = dia(demo.anio, 11, 21);
    g.facturaProveedor = QStringLiteral("AD-4471");
    g.referencia = QStringLiteral("EXP-CN-0001");
    g.baseFletes = 300.0;
    g.extra = tiposIvaGastos(demo.tablas);
    detalle::mezclar(g.extra,
                     {{QStringLiteral("TOTALIMPORTEBASE"), 300.0 + 1200.0 + 180.0},
                      {QStringLiteral("TOTALIMPORTEFACTURA"), 363.0 + 1200.0 + 180.0 + 1339.80},
                      {QStringLiteral("BASEFLETESSINIVA"), 1200.0},
                      {QStringLiteral("PORCENTAJEFLETESSINIVA"), 0.0},
                      {QStringLiteral("IMPIVAFLETESSINIVA"), 0.0},
                      {QStringLiteral("IMPORTEFLETESSINIVA"), 1200.0},
                      {QStringLiteral("CUENTAGASTOSFLETESSINIVA"), QStringLiteral("6240001")},
                      {QStringLiteral("CUENTAIVAFLETESSINIVA"), QStringLiteral("4720000")},
                      {QStringLiteral("BASEARANCEL"), 180.0},
                      {QStringLiteral("PORCENTAJEARANCEL"), 0.0},
                      {QStringLiteral("IMPIVAARANCEL"), 0.0},
                      {QStringLiteral("IMPORTEARANCEL"), 180.0},
                      {QStringLiteral("CUENTAGASTOSARANCEL"), QStringLiteral("6000000")},
                      {QStringLiteral("CUENTAIVAARANCEL"), QStringLiteral("4720000")},
                      {QStringLiteral("BASEIVAIMP"), 6380.0},
                      {QStringLiteral("PORCENTAJEIVAIMP"), 21.0},
                      {QStringLiteral("IMPIVAIVAIMP"), 1339.80},
                      {QStringLiteral("IMPORTEIVAIMP"), 1339.80},
                      {QStringLiteral("CUENTAGASTOSIVAIMP"), QStringLiteral("6000000")},
                      {QStringLiteral("CUENTAIVAIVAIMP"), QStringLiteral("4720000")},
                      {QStringLiteral("IVASNARANCELIVAIMP"), 0}});
    demo.fx.facturaGastos(g);
}

// The German haulier charges no VAT: the company self-assesses it.
void transporteIntracomunitario(Demo& demo)
{
    FacturaGastosData g;
    g.proveedor = demo.terceros.transportistaAleman;
    g.regimenIva = demo.tablas.regimenIntracomunitario;
    g.numero = 102;
    g.fecha = dia(demo.anio, 11, 24);
    g.facturaProveedor = QStringLiteral("SK-2291");
    g.referencia = QStringLiteral("EXP-DE-0001");
    g.baseFletes = 450.0;
    g.extra = tiposIvaGastos(demo.tablas);
    detalle::mezclar(g.extra, {{QStringLiteral("TOTALIMPORTEFACTURA"), 450.0}});
    demo.fx.facturaGastos(g);
}

} // namespace

void crearComprasSingulares(Demo& demo)
{
    GestionFixtures& fx = demo.fx;
    const Terceros& t = demo.terceros;
    const Tablas& tb = demo.tablas;

    // Packaging bought in Germany: the VAT is self-assessed, its bases are the intra-community
    // ones and the invoice carries none of its own.
    FacturaData intracomunitaria = compra(demo, t.aleman, 101, 3, "RE-2024-5531");
    intracomunitaria.regimenIva = tb.regimenIntracomunitario;
    intracomunitaria.bases.clear();
    intracomunitaria.basesCuenta = {cuenta("6000000", "COMPRAS DE MERCADERIAS", 2000.0)};
    intracomunitaria.totalFactura = 2000.0;
    intracomunitaria.extra = {{QStringLiteral("TOTALBASE"), 2000.0},
                              {QStringLiteral("NIF_CODIGOPAIS"), QStringLiteral("DE")},
                              {QStringLiteral("NIF_NUM_IDENT_PAIS_RESI"), QStringLiteral("123456789")},
                              {QStringLiteral("NIF_CLAVE_IDENT_PAIS_RESI"), 2}};
    const int idIntracomunitaria = fx.facturaCompra(intracomunitaria).factura;
    fx.insertar(QStringLiteral("BASESFACTURACOMPRAINTRACOM"), QStringLiteral("IDBASESFACTURACOMPRAINTRA"),
                QStringLiteral("GENIDBASESFACTURACOMPRAINTRACOM"),
                {{QStringLiteral("FACTURA"), idIntracomunitaria},
                 {QStringLiteral("IVA"), tb.ivaIntracomunitario},
                 {QStringLiteral("CLASEIVA"), 3},
                 {QStringLiteral("BASEIMPONIBLE"), 2000.0},
                 {QStringLiteral("PORCENTAJEIVA"), 21.0},
                 {QStringLiteral("IMPORTEIVA"), 420.0},
                 {QStringLiteral("PORCENTAJERECARGO"), 0.0},
                 {QStringLiteral("IMPORTERECARGO"), 0.0},
                 {QStringLiteral("REBU_SN"), 0}});

    // Building work on the warehouse: the builder charges no VAT, the company self-assesses it.
    FacturaData obra = compra(demo, t.constructora, 1, 5, "OB-118");
    obra.serie = tb.serieServicios;
    obra.regimenIva = tb.regimenInversion;
    BaseIvaData inversion = base(3000.0, 0.0, tb.ivaInversion);
    inversion.claseIva = 5;
    obra.bases = {inversion};
    obra.basesCuenta = {cuenta("6220000", "REPARACIONES Y CONSERVACION", 3000.0)};
    fx.facturaCompra(obra);

    // Goods for the shop from a wholesaler that charges the equivalence surcharge.
    FacturaData recargo = compra(demo, t.mayorista, 102, 7, "M-77120");
    recargo.bases = {base(400.0, 21.0, 0, 5.2), base(200.0, 10.0, tb.ivaReducido, 1.4)};
    recargo.extra = {{QStringLiteral("APLICARRECARGOSN"), 1}, {QStringLiteral("TOTALRECARGO"), 23.6}};
    fx.facturaCompra(recargo);

    // A dishwasher bought with a 2 % early-payment discount and a financing charge (outside the
    // taxable base), due in two instalments paid together by one transfer.
    FacturaData maquina = compra(demo, t.financiera, 103, 10, "ML-3321");
    maquina.bases = {base(1960.0, 21.0)};
    maquina.basesCuenta = {cuenta("6000000", "COMPRAS DE MERCADERIAS", 2000.0, 40.0, 60.0)};
    maquina.totalFactura = 1960.0 + 411.60 + 60.0;
    maquina.extra = {{QStringLiteral("DESCUENTOPRONTOPAGO"), 2.0},
                     {QStringLiteral("IMPORTEDESCUENTOPRONTOPAG"), 40.0},
                     {QStringLiteral("IMPORTEINCREMENTOFINANCIA"), 60.0}};
    VencimientoData plazo1;
    plazo1.fecha = QDate(demo.anio, 12, 10);
    plazo1.importe = 1215.80;
    VencimientoData plazo2;
    plazo2.numero = 2;
    plazo2.fecha = QDate(demo.anio, 12, 20);
    plazo2.importe = *maquina.totalFactura - *plazo1.importe;
    maquina.vencimientos = {plazo1, plazo2};
    DocumentoPagoData pago;
    pago.previsiones = fx.facturaCompra(maquina).vencimientos;
    pago.numero = demo.numeroPago++;
    pago.proveedor = maquina.tercero;
    pago.importe = *maquina.totalFactura;
    pago.fecha = dia(demo.anio, 12, 20);
    pago.facturaVto = QStringLiteral("FC/%1-1").arg(maquina.numero);
    fx.documentoPago(pago);

    // Boxes with the freight and the handling charged on the invoice.
    FacturaData portes = compra(demo, t.proveedores[0], 104, 12, "EN-9043");
    portes.bases = {base(970.0, 21.0)};
    portes.basesCuenta = {cuenta("6000000", "COMPRAS DE MERCADERIAS", 900.0)};
    portes.extra = {{QStringLiteral("TOTALPORTES"), 50.0}, {QStringLiteral("TOTALGASTOS"), 20.0}};
    fx.albaranCompra(fx.facturaCompra(portes).factura, portes.fecha, {QStringLiteral("ENVASES")});

    // The carrier corrects its January invoice: a haulage charged twice.
    FacturaData rectificativa = compra(demo, t.proveedores[1], 1, 14, "AB-17");
    rectificativa.serie = tb.serieRectificativasCompra;
    rectificativa.bases = {base(-100.0, 21.0)};
    fx.rectificada(fx.facturaCompra(rectificativa).factura, idFactura(fx, "FACTURASCOMPRA", "FC", 1),
                   QStringLiteral("C"));

    importacion(demo);
    transporteIntracomunitario(demo);
}

} // namespace test::demo
