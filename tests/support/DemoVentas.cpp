// The demo's regular sales: three invoices a month, two bases each and two due dates, the first
// collected at the counter or by a collection part.

#include "DemoComun.h"

#include "GestionFixturesDetalle.h"

namespace test::demo {

void crearVentasDelAnio(Demo& demo)
{
    const std::vector<int>& clientes = demo.terceros.clientes;
    int numero = 1;
    for (int mes = 1; mes <= 12; ++mes) {
        for (int i = 0; i < 3; ++i) {
            FacturaData f;
            f.tercero = clientes[static_cast<std::size_t>((mes + i) % 4)];
            f.numero = numero++;
            f.fecha = dia(demo.anio, mes, 5 + i * 7);
            const double base = 250.0 * (i + 1) + mes * 10.0;
            BaseIvaData general;
            general.baseImponible = base;
            BaseIvaData reducido;
            reducido.baseImponible = base / 4.0;
            reducido.porcentajeIva = 10.0;
            reducido.tipoIva = demo.tablas.ivaReducido;
            f.bases = {general, reducido};
            const double total = detalle::totalDe(f);
            VencimientoData v1;
            v1.numero = 1;
            v1.fecha = f.fecha.date().addDays(30);
            v1.importe = detalle::centimos(total / 2.0);
            VencimientoData v2;
            v2.numero = 2;
            v2.fecha = f.fecha.date().addDays(60);
            v2.importe = total - *v1.importe;
            f.vencimientos = {v1, v2};
            if (f.tercero == clientes.back())
                f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
            const FacturaIds ids = demo.fx.facturaVenta(f);
            // The first invoice of the even months is collected by the month's collection part
            // (crearCajaDelAnio); the second of the odd months through the second bank.
            const bool enParte = mes % 2 == 0 && i == 0;
            const int banco = mes % 2 != 0 && i == 1 ? demo.tablas.bancoSabadell : 0;
            CobroData c;
            c.cliente = f.tercero;
            c.numeroFactura = f.numero;
            c.vencimientos = {ids.vencimientos.front()};
            c.importe = *v1.importe;
            c.fecha = demo.enElAnio(v1.fecha);
            c.banco = banco;
            c.enMostrador = !enParte;
            const int cobro = cobrar(demo, c);
            if (enParte)
                demo.cobrosParaParte.push_back(cobro);
        }
    }
}

} // namespace test::demo
