// How the demo collects its invoices, and the collections that each carry one case of the
// collection rules: a client who paid more than the document (the excess is an advance), two
// documents of one bank and day, and the collection this year of last year's invoice of the
// cash-basis client.

#include "DemoComun.h"

#include "GestionFixturesDetalle.h"

namespace test::demo {

int cobrar(Demo& demo, const CobroData& c)
{
    DocumentoCobroData d;
    d.numero = demo.numeroCobro++;
    d.cliente = c.cliente;
    d.importe = c.importe;
    d.fechaVto = c.fecha;
    d.facturaVto = QStringLiteral("%1-%2").arg(c.numeroFactura).arg(c.numeroVencimiento);
    d.banco = c.banco;
    if (c.pagado > 0.0)
        d.extra = {{QStringLiteral("ANTICIPOEXCESO"), c.pagado}};
    const int documento = demo.fx.documentoCobro(d);
    demo.fx.cobrarVencimientos(c.vencimientos, documento);
    if (c.enMostrador) {
        MovimientoCobroData m;
        m.numero = d.numero;
        m.documentoOrigen = documento;
        m.cliente = c.cliente;
        m.fecha = c.fecha;
        m.importe = c.pagado > 0.0 ? c.pagado : c.importe;
        m.banco = c.banco;
        demo.fx.movimientoCobro(m);
    }
    return documento;
}

namespace {

// An invoice of November with one due date, collected whole on `fecha`.
void facturaCobrada(Demo& demo, int cliente, int numero, double base, int diaFactura, const QDateTime& fecha,
                    int banco = 0, double pagado = 0.0)
{
    FacturaData f;
    f.tercero = cliente;
    f.numero = numero;
    f.fecha = dia(demo.anio, 11, diaFactura);
    f.bases.front().baseImponible = base;
    f.vencimientos.front().fecha = fecha.date();
    CobroData c;
    c.cliente = cliente;
    c.numeroFactura = numero;
    c.vencimientos = demo.fx.facturaVenta(f).vencimientos;
    c.importe = detalle::totalDe(f);
    c.fecha = fecha;
    c.banco = banco;
    c.pagado = pagado;
    cobrar(demo, c);
}

} // namespace

void crearCobrosSingulares(Demo& demo, const FacturaAnterior& anterior)
{
    const Terceros& t = demo.terceros;
    // 484,00 invoiced, 500,00 paid: 16,00 stay as the client's advance.
    facturaCobrada(demo, t.clientes[0], 108, 400.0, 20, dia(demo.anio, 11, 28), 0, 500.0);
    // Two clients' transfers credited by the second bank on the same day.
    facturaCobrada(demo, t.clientes[2], 109, 300.0, 5, dia(demo.anio, 12, 5), demo.tablas.bancoSabadell);
    facturaCobrada(demo, t.clientes[1], 110, 250.0, 5, dia(demo.anio, 12, 5), demo.tablas.bancoSabadell);

    // Last year's invoice of the cash-basis client, collected in January: its VAT is declared
    // now, from the previous fiscal year's VAT book.
    CobroData c;
    c.cliente = anterior.cliente;
    c.numeroFactura = anterior.numero;
    c.vencimientos = {anterior.vencimiento};
    c.importe = anterior.total;
    c.fecha = dia(demo.anio, 1, 9);
    cobrar(demo, c);
}

} // namespace test::demo
