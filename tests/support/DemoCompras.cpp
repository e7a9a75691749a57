// The demo's regular purchases: two invoices a month with their payments, and the expense
// invoice of a shipment every month.

#include "DemoComun.h"

#include "GestionFixturesDetalle.h"

namespace test::demo {

void crearComprasDelAnio(Demo& demo)
{
    const std::vector<int>& proveedores = demo.terceros.proveedores;
    // Purchase numbers run from 1 to 24 through the year, two a month, so they follow the invoice
    // dates.
    int numero = 1;
    for (int mes = 1; mes <= 12; ++mes) {
        for (int i = 0; i < 2; ++i) {
            FacturaData f;
            // Cycles through the first three suppliers: March gives index 0 for the first purchase
            // and 1 for the second, so the vector needs at least three suppliers.
            f.tercero = proveedores[static_cast<std::size_t>((mes + i) % 3)];
            f.numero = numero++;
            f.fecha = dia(demo.anio, mes, 10 + i * 10);
            // For March's second purchase the base is 400 + 75 + 100 = 575 and the withholding is
            // 86.25.
            f.bases.front().baseImponible = 400.0 + mes * 25.0 + i * 100.0;
            // The second purchase of the month is a professional's service: 15 % withheld.
            if (i == 1) {
                f.porcentajeRetencion = 15.0;
                f.importeRetencion = detalle::centimos(f.bases.front().baseImponible * 0.15);
            }
            VencimientoData v;
            v.fecha = f.fecha.date().addDays(45);
            f.vencimientos = {v};
            if (f.tercero == proveedores.back())
                f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
            const FacturaIds compra = demo.fx.facturaCompra(f);
            DocumentoPagoData p;
            p.previsiones = compra.vencimientos;
            p.numero = demo.numeroPago++;
            p.proveedor = f.tercero;
            p.importe = detalle::totalDe(f);
            // A December purchase on the 20th falls due on 3 February; enElAnio moves its payment
            // to 31 December.
            p.fecha = demo.enElAnio(v.fecha);
            p.facturaVto = QStringLiteral("FC/%1-1").arg(f.numero);
            demo.fx.documentoPago(p);
        }
        FacturaGastosData g;
        g.proveedor = proveedores[1];
        // Expense invoices are numbered by month, 1 to 12, apart from the purchases; March's
        // reference comes out as EXP-0003.
        g.numero = mes;
        g.fecha = dia(demo.anio, mes, 15);
        g.facturaProveedor = QStringLiteral("T-%1").arg(mes);
        g.referencia = QStringLiteral("EXP-%1").arg(mes, 4, 10, QLatin1Char('0'));
        // The freight runs from 85 in January to 140 in December.
        g.baseFletes = 80.0 + mes * 5.0;
        g.extra = tiposIvaGastos(demo.tablas);
        demo.fx.facturaGastos(g);
    }
}

} // namespace test::demo
