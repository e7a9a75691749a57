// A collections run to the Tevla5 file through its window ("Todos"): n collection documents,
// each with its collection movement, selected, their lines stored, the file written and the
// documents marked. Its floor inserts the same lines with bare statements, one commit per
// document, and writes the same bytes. Goal: the run within 2x of its floor at 10,000
// (scripts/bench-ratios).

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
             test::DocumentoCobroData d;
             d.importe = 100.0;
             test::MovimientoCobroData m;
             m.documentoOrigen = fx.documentoCobro(d);
             m.importe = 100.0;
             fx.movimientoCobro(m);
             return m.documentoOrigen;
         }},
        bench::PorVentana<TFormTraspasoContableCobrosDirectos>(
            "FormFacturasTraspasoVentas", "Iniciar Traspaso a Fichero",
            [](TFormTraspasoContableCobrosDirectos& v, const bench::Empresa&) {
                v.RadioButtonTodos->click();
            }),
        {QStringLiteral("IDDOCUMENTO"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoCobrosTevla5", Cobros, {1000, 10000});

} // namespace
