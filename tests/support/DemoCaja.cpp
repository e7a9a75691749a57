// The demo's regular cash documents: a client's advance every quarter and, every other month, a
// remittance of collections, a remittance of payments and a collection part, each with
// documents of two series.

#include "DemoComun.h"

#include "GestionFixturesDetalle.h"

namespace test::demo {

namespace {

void anticipo(Demo& demo, int mes)
{
    MovimientoCobroData a;
    a.numero = mes;
    a.cliente = demo.terceros.clientes[static_cast<std::size_t>(mes % 4)];
    a.fecha = dia(demo.anio, mes, 20);
    a.importe = 150.0 * mes / 3.0;
    a.estado = QStringLiteral("AL");
    demo.fx.movimientoCobro(a);
}

// Three documents: two of the sales series, one of the export series. The first settles no
// invoice (a document the management program was given by hand, its line not cash-basis); the
// export one settles the delivery to Portugal it names; the third groups the two due dates of
// an invoice of the cash-basis client, which "Desglose" lists apart.
void remesa(Demo& demo, int mes)
{
    RemesaData r;
    r.numero = mes / 2;
    r.fecha = dia(demo.anio, mes, 25);
    r.fechaContabilizacion = r.fecha;
    r.total = 300.0 + 350.0 + 420.0;
    const int id = demo.fx.remesa(r);
    const int clientes[] = {demo.terceros.clientes[0], demo.terceros.portugues, demo.terceros.clientes.back()};
    for (int i = 0; i < 3; ++i) {
        DocumentoCobroData c;
        c.numero = demo.numeroCobro++;
        c.cliente = clientes[i];
        c.serie = i == 1 ? demo.tablas.serieExportacion : 0;
        c.importe = i < 2 ? 300.0 + i * 50.0 : 420.0;
        c.fechaVto = dia(demo.anio, mes, 28);
        c.facturaVto = QStringLiteral("%1-1").arg(900 + mes * 10 + i);
        c.remesa = id;
        const int cobro = demo.fx.documentoCobro(c);
        if (i == 1) {
            const FacturaData f = entregaIntracomunitaria(demo, 900 + mes * 10 + i, dia(demo.anio, mes, 1), c.importe,
                                                          c.fechaVto.date());
            demo.fx.cobrarVencimientos(demo.fx.facturaVenta(f).vencimientos, cobro);
        } else if (i == 2) {
            FacturaData f;
            f.tercero = c.cliente;
            f.numero = 900 + mes * 10 + i;
            f.fecha = dia(demo.anio, mes, 1);
            f.bases = {base(347.11, 21.0)};   // 420,00 with its VAT
            f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
            VencimientoData v1;
            v1.importe = 200.0;
            VencimientoData v2;
            v2.numero = 2;
            v2.importe = 220.0;
            f.vencimientos = {v1, v2};
            demo.fx.cobrarVencimientos(demo.fx.facturaVenta(f).vencimientos, cobro);
        }
    }
}

// A purchase invoice of `serie` numbered as a remittance's payment document names it, due on
// `fecha` for its whole total `total` (21 % VAT), paid by that document.
std::vector<int> facturaPagada(Demo& demo, int serie, int proveedor, int numero, const QDateTime& fecha,
                               double baseImponible, double total)
{
    FacturaData f;
    f.serie = serie;
    f.tercero = proveedor;
    f.numero = numero;
    f.fecha = fecha.addDays(-30);
    BaseIvaData b = base(baseImponible, 21.0);
    b.importeIva = detalle::centimos(total - baseImponible);
    f.bases = {b};
    VencimientoData v;
    v.fecha = fecha.date();
    f.vencimientos = {v};
    return demo.fx.facturaCompra(f).vencimientos;
}

// Two documents: goods of the purchase series, a haulage service of the services series, each
// paying the invoice of its series it names.
void remesaPago(Demo& demo, int mes)
{
    RemesaPagoData rp;
    rp.numero = mes / 2;
    rp.fecha = dia(demo.anio, mes, 26);
    rp.fechaConfirmacion = rp.fecha;
    rp.total = 480.0 + 215.40;
    const int id = demo.fx.remesaPago(rp);
    DocumentoPagoData p;
    p.numero = demo.numeroPago++;
    p.proveedor = demo.terceros.proveedores[0];
    p.importe = 480.0;
    p.fecha = rp.fecha;
    p.facturaVto = QStringLiteral("%1/%2-1").arg(demo.anio).arg(800 + mes);
    p.remesa = id;
    p.previsiones = facturaPagada(demo, 0, p.proveedor, 800 + mes, p.fecha, 396.69, p.importe);
    demo.fx.documentoPago(p);
    p.numero = demo.numeroPago++;
    p.serie = demo.tablas.serieServicios;
    p.proveedor = demo.terceros.proveedores[1];
    p.importe = 215.40;
    p.facturaVto = QStringLiteral("%1/%2-1").arg(demo.anio).arg(850 + mes);
    p.previsiones = facturaPagada(demo, p.serie, p.proveedor, 850 + mes, p.fecha, 178.02, p.importe);
    demo.fx.documentoPago(p);
}

// The month's first invoice collected in two movements of one document (one line for both), and
// a document of the export series that settles the delivery to Portugal it names.
void parteCobro(Demo& demo, int mes, int cobroDelMes)
{
    ParteCobroData parte;
    parte.fechaCobro = dia(demo.anio, mes, 27);
    parte.total = 60.5 + 60.5 + 185.0;
    const int id = demo.fx.parteCobro(parte);
    MovimientoCobroData m;
    m.numero = 100 + mes;
    m.documentoOrigen = cobroDelMes;
    m.cliente = 0;
    m.fecha = parte.fechaCobro;
    m.importe = 60.5;
    m.parteCobro = id;
    demo.fx.movimientoCobro(m);
    m.numero = 200 + mes;
    demo.fx.movimientoCobro(m);

    DocumentoCobroData c;
    c.numero = demo.numeroCobro++;
    c.serie = demo.tablas.serieExportacion;
    c.cliente = demo.terceros.portugues;
    c.importe = 185.0;
    c.fechaVto = parte.fechaCobro;
    c.facturaVto = QStringLiteral("%1-1").arg(700 + mes);
    m.numero = 300 + mes;
    m.documentoOrigen = demo.fx.documentoCobro(c);
    demo.fx.cobrarVencimientos(
        demo.fx.facturaVenta(entregaIntracomunitaria(demo, 700 + mes, dia(demo.anio, mes, 2), c.importe, c.fechaVto.date()))
            .vencimientos,
        m.documentoOrigen);
    m.cliente = c.cliente;
    m.importe = c.importe;
    demo.fx.movimientoCobro(m);
}

} // namespace

void crearCajaDelAnio(Demo& demo)
{
    for (int mes = 1; mes <= 12; ++mes) {
        if (mes % 3 == 0)
            anticipo(demo, mes);
        if (mes % 2 == 0) {
            remesa(demo, mes);
            remesaPago(demo, mes);
            parteCobro(demo, mes, demo.cobrosParaParte.at(static_cast<std::size_t>(mes / 2 - 1)));
        }
    }
}

} // namespace test::demo
