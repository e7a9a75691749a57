// A purchase run to the Tevla5 file through its window: n invoices (two VAT bases and two
// payment forecasts each) selected, their lines stored with one commit per invoice, the file
// written and the invoices marked. Its floor inserts the same lines with bare statements and the
// same commits and writes the same bytes. Goal: the run within 2x of its floor at 10,000
// (scripts/bench-ratios).

#include "LiquidacionesBenchmark.h"
#include "VentanaBenchmark.h"
#include "invoices/TFormTraspasoContableCompras.h"

namespace {

const bench::TipoTraspaso& Compras()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         bench::FacturasCompraPagadas().facturas,
         bench::FacturasCompraPagadas().laterales,
         [](test::GestionFixtures& fx, int) {
             test::FacturaData f;
             f.numero = 1;
             f.bases.resize(2);
             f.bases[1].baseImponible = 50;
             f.bases[1].porcentajeIva = 10;
             test::VencimientoData v1;
             v1.importe = 100;
             test::VencimientoData v2;
             v2.numero = 2;
             v2.importe = 76;
             f.vencimientos = {v1, v2};
             return fx.facturaCompra(f).factura;
         }},
        bench::PorVentana<TFormTraspasoContableCompras>("FormFacturasTraspasoCompras",
                                                        "BitBtnTraspasoAFichero"),
        {QStringLiteral("FACTURACOMPRA"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoComprasTevla5", Compras, {10000, 100000});

} // namespace
