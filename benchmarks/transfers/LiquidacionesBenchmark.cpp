/*
 * Builds the settled-invoice fixtures the transfer benchmarks share. Two function-local statics
 * describe the tables: one for sales invoices whose due dates collection documents settle, and one
 * for purchase invoices whose forecasts payment documents settle. Each of the two builders creates
 * a new invoice of 60.00 + 61.00 = 121.00 over two due dates and a 121.00 document that settles
 * both. The collection builder links the due dates after the document exists and may add a
 * movement. The payment builder needs the invoice first, since its forecast ids go into the
 * document's data.
 */
#include "LiquidacionesBenchmark.h"

#include "GestionFixtures.h"

namespace bench {

namespace {

// One 21 % base of 100.00 paid in two due dates.
test::FacturaData FacturaEnDosVencimientos()
{
    test::FacturaData f;
    test::VencimientoData v1;
    v1.importe = 60.0;
    test::VencimientoData v2;
    v2.numero = 2;
    v2.fecha = QDate(2022, 3, 31);
    v2.importe = 61.0;
    f.vencimientos = {v1, v2};
    return f;
}

} // namespace

const FacturasLiquidadas& FacturasVentaCobradas()
{
    // Built once on the first call and returned by reference, so every caller shares one
    // description for the process's lifetime.
    static const FacturasLiquidadas l{
        {"FACTURASVENTA", "IDFACTURASVENTA", "GENIDFACTURASVENTA", "NUMERO"},
        {{"BASESFACTURAVENTA", "IDBASESFACTURAVENTA", "GENIDBASESFACTURAVENTA", "FACTURA"},
         {"BASESIMPONIBLESTRASPASO", "IDBASESIMPONIBLESTRASPASO", "GENIDBASESIMPONIBLESTRASPASO",
          "FACTURAVENTA"},
         {"LINEASGIROSFACTURAVENTA", "IDLINEASGIROSFACTURAVENTA", "GENIDLINEASGIROSFACTURAVENTA",
          "FACTURAVENTA"}},
        "LINEASGIROSFACTURAVENTA",
        "DOCUMENTOCOBRO"};
    return l;
}

const FacturasLiquidadas& FacturasCompraPagadas()
{
    static const FacturasLiquidadas l{
        {"FACTURASCOMPRA", "IDFACTURASCOMPRA", "GENIDFACTURASCOMPRA", "NUMERO"},
        {{"BASESFACTURACOMPRA", "IDBASESFACTURACOMPRA", "GENIDBASESFACTURACOMPRA", "FACTURA"},
         {"BASESIMPONIBLESTRASPASOCOMPRA", "IDBASESIMPONIBLESTRASPASOCOMPRA",
          "GENIDBASESIMPONIBLESTRASPASOCOM", "FACTURACOMPRA"},
         {"PREVISIONESPAGO", "IDPREVISIONESPAGO", "GENIDPREVISIONESPAGO", "FACTURA"}},
        "PREVISIONESPAGO",
        "DOCUMENTOPAGO"};
    return l;
}

int DocumentoCobroLiquidador(test::GestionFixtures& fx, const DestinoDocumento& destino)
{
    // The invoice comes first: its due-date ids are what the document settles below.
    const test::FacturaIds factura = fx.facturaVenta(FacturaEnDosVencimientos());
    test::DocumentoCobroData d;
    d.importe = 121.0;
    d.remesa = destino.remesa;
    const int documento = fx.documentoCobro(d);
    // Linking needs the document's id, so it can only happen after documentoCobro returns.
    fx.cobrarVencimientos(factura.vencimientos, documento);
    // The movement repeats the document's 121.00 and points back to it through documentoOrigen.
    if (destino.movimiento) {
        test::MovimientoCobroData m;
        m.documentoOrigen = documento;
        m.importe = 121.0;
        m.parteCobro = destino.parteCobro;
        fx.movimientoCobro(m);
    }
    return documento;
}

int DocumentoPagoLiquidador(test::GestionFixtures& fx, int remesa)
{
    test::DocumentoPagoData d;
    d.importe = 121.0;
    d.remesa = remesa;
    // The purchase invoice is created before the document so its forecast ids can be part of the
    // document's data.
    d.previsiones = fx.facturaCompra(FacturaEnDosVencimientos()).vencimientos;
    return fx.documentoPago(d);
}

} // namespace bench
