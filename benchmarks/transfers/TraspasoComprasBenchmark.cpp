// A purchase run to the Tevla5 file through its window: n invoices (two VAT bases and two
// payment forecasts each) selected, their lines stored with one commit per invoice, the file
// written and the invoices marked. Its floor inserts the same lines with bare statements and the
// same commits and writes the same bytes. Goal: the run within 2x of its floor at 10,000
// (scripts/bench-ratios).

#include "LiquidacionesBenchmark.h"
#include "VentanaBenchmark.h"
#include "Varios.h"
#include "invoices/TFormTraspasoContableCompras.h"

#include <QTabWidget>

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
         },
         nullptr, "CONTABILIZADO", std::nullopt, "FECHAALTAFACTURA"},
        bench::PorVentana<TFormTraspasoContableCompras>("FormFacturasTraspasoCompras",
                                                        "BitBtnTraspasoAFichero"),
        {QStringLiteral("FACTURACOMPRA"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoComprasTevla5", Compras, {10000, 100000});

// The expense invoices of shipments, on the window's second tab (shown while the program works
// with them): "&Traspasar" to the confirmation dialog painted. They go only straight into
// Tevla5 SQL, so only the first screen is measured here.
const bench::TipoTraspaso& Gastos()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5 SQL"),
         {"FACTURASGASTOS", "IDFACTURASGASTOS", "GENIDFACTURASGASTOS", "NUMERO"},
         {},
         [](test::GestionFixtures& fx, int) { return fx.facturaGastos(); },
         nullptr, "CONTABILIZADO", std::nullopt, "FECHA"},
        [](bench::Empresa& e, bench::Alcance alcance) -> bench::Ejecucion {
            Varios::Trabajar_con_Facturas_Gastos = true;
            const bench::Ejecucion ejecutar = bench::PorVentana<TFormTraspasoContableCompras>(
                "FormFacturasTraspasoCompras", "BitBtn1",
                [](TFormTraspasoContableCompras& v, const bench::Empresa&) {
                    v.PageControlDatosTraspaso->setCurrentWidget(v.Gastos.Pagina);
                })(e, alcance);
            return [ejecutar] {
                const std::optional<bench::Instante> pantalla = ejecutar();
                Varios::Trabajar_con_Facturas_Gastos = false;
                return pantalla;
            };
        },
        {QStringLiteral("IDDOCUMENTO"), 712}};
    return tipo;
}

// Goal: 100,000 invoices within 2x of 10,000 (in instructions, under callgrind).
const bool registradaGastos = [] {
    bench::RegistrarPrimeraPantalla("BM_VentanaGastosPrimeraPantalla", Gastos, {10000, 100000});
    bench::RegistrarPrimeraPantalla("BM_VentanaGastosPrimeraPantallaSinIndices", Gastos, {10000, 100000},
                                    bench::Indices::Ninguno);
    bench::RegistrarPrimeraPantalla("BM_TraspasoComprasTevla5PrimeraPantallaSinIndices", Compras,
                                    {10000, 100000}, bench::Indices::Ninguno);
    return true;
}();

} // namespace
