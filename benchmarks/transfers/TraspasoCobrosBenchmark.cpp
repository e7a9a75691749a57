// A collections run to the Tevla5 file through its window ("Todos"): n collection documents,
// each with its collection movement and each settling both due dates of a sales invoice (one
// in four under the cash-basis regime), selected, their lines stored, the file written and the
// documents marked. Its floor inserts the same lines with bare statements, one commit per
// document, and writes the same bytes. Goals (scripts/bench-ratios): the run within 2x of its
// floor at 10,000, 100,000 within 10.5x of 10,000, the first screen within 2 s at 10,000, and
// the run's peak memory ("memoria pico") at 100,000 within 125 MB: the claim of its documents
// adds nothing that grows with them beyond what the run holds anyway.

#include "LiquidacionesBenchmark.h"
#include "VentanaBenchmark.h"
#include "cash/TFormTraspasoContableCobrosDirectos.h"

#include <QRadioButton>

namespace {

const bench::TipoTraspaso& Cobros()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         {"DOCUMENTOSCOBRO", "IDDOCUMENTOSCOBRO", "GENIDDOCUMENTOSCOBRO", "NUMERODOCUMENTO"},
         {{"MOVIMIENTOSCOBRO", "IDMOVIMIENTOSCOBRO", "GENIDMOVIMIENTOSCOBRO", "DOCUMENTOORIGENCOBRO"}},
         [](test::GestionFixtures& fx, int) {
             return bench::DocumentoCobroLiquidador(fx, {.movimiento = true});
         },
         nullptr,
         "CONTABILIZADO",
         bench::FacturasVentaCobradas()},
        bench::PorVentana<TFormTraspasoContableCobrosDirectos>(
            "FormFacturasTraspasoVentas", "Iniciar Traspaso a Fichero",
            [](TFormTraspasoContableCobrosDirectos& v, const bench::Empresa&) {
                v.RadioButtonTodos->click();
            }),
        {QStringLiteral("IDDOCUMENTO"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoCobrosTevla5", Cobros, {10000, 100000});

} // namespace
