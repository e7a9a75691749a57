// The demo's regular cash documents: a client's advance every quarter and, every other month, a
// remittance of collections, a remittance of payments and a collection part, each with
// documents of two series.

#include "DemoComun.h"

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

// Three documents: two of the sales series, one of the export series; the third groups two
// due dates of one invoice, which "Desglose" lists apart.
void remesa(Demo& demo, int mes)
{
    RemesaData r;
    r.numero = mes / 2;
    r.fecha = dia(demo.anio, mes, 25);
    r.fechaContabilizacion = r.fecha;
    r.total = 300.0 + 350.0 + 420.0;
    const int id = demo.fx.remesa(r);
    const int clientes[] = {demo.terceros.clientes[0], demo.terceros.portugues, demo.terceros.clientes[2]};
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
        if (i == 2) {
            FacturaData f;
            f.tercero = c.cliente;
            f.numero = 900 + mes * 10 + i;
            f.fecha = dia(demo.anio, mes, 1);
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

// Two documents: goods of the purchase series, a haulage service of the services series.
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
    demo.fx.documentoPago(p);
    p.numero = demo.numeroPago++;
    p.serie = demo.tablas.serieServicios;
    p.proveedor = demo.terceros.proveedores[1];
    p.importe = 215.40;
    p.facturaVto = QStringLiteral("%1/%2-1").arg(demo.anio).arg(850 + mes);
    demo.fx.documentoPago(p);
}

// The month's first invoice collected in two movements of one document (one line for both), and
// a document of the export series.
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
