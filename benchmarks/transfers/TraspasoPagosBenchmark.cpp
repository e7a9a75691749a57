// A payments run to the Tevla5 file through its window: n payment documents, each settling both
// payment forecasts of a purchase invoice (one in four under the cash-basis regime), selected,
// their lines stored, the file written and the documents marked. Its floor inserts the same
// lines with bare statements, one commit per document, and writes the same bytes. Goals as for
// collections (scripts/bench-ratios), the peak memory at 100,000 within 122 MB.

#include "LiquidacionesBenchmark.h"
#include "VentanaBenchmark.h"
#include "cash/TFormTraspasoContablePagos.h"

namespace {

const bench::TipoTraspaso& Pagos()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         {"DOCUMENTOSPAGO", "IDDOCUMENTOSPAGO", "GENIDDOCUMENTOSPAGO", "NUMERODOCUMENTO"},
         {},
         [](test::GestionFixtures& fx, int) { return bench::DocumentoPagoLiquidador(fx, 0); },
         nullptr,
         "CONTABILIZADO",
         bench::FacturasCompraPagadas()},
        bench::PorVentana<TFormTraspasoContablePagos>("FormFacturasTraspasoCompras",
                                                      "Iniciar Traspaso a Fichero"),
        {QStringLiteral("IDDOCUMENTO"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoPagosTevla5", Pagos, {10000, 100000});

} // namespace
