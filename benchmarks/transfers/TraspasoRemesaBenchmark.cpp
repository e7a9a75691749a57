// A remittance of n collections to the Tevla5 file through its window: the remittance chosen,
// its lines stored, the file written and the remittance marked. Its floor inserts the same
// lines with bare statements and one commit (the remittance is the run's one document) and
// writes the same bytes. Goal: the run within 2x of its floor at 10,000 (scripts/bench-ratios).

#include "VentanaBenchmark.h"
#include "remittances/TFormTraspasoContableRemesas.h"

#include "ConsultasBenchmark.h"

#include <QCheckBox>

namespace {

const bench::TipoTraspaso& Remesas()
{
    static const bench::TipoTraspaso tipo{
        {QStringLiteral("Tevla5"),
         {"DOCUMENTOSCOBRO", "IDDOCUMENTOSCOBRO", "GENIDDOCUMENTOSCOBRO", "NUMERODOCUMENTO"},
         {},
         [](test::GestionFixtures& fx, int documentos) {
             test::RemesaData r;
             r.total = 100.0 * documentos;
             test::DocumentoCobroData d;
             d.importe = 100.0;
             d.remesa = fx.remesa(r);
             return fx.documentoCobro(d);
         },
         "REMESAS",
         "TRASPASADACONTABILIDAD"},
        bench::PorVentana<TFormTraspasoContableRemesas>(
            nullptr, nullptr, [](TFormTraspasoContableRemesas& v, const bench::Empresa& e) {
                v.CheckBoxTraspasoDirecto->setChecked(false);
                v.ElegirRemesa(bench::Entero(e.ruta, QStringLiteral("select max(IDREMESAS) from REMESAS")));
            }),
        {QStringLiteral("TRASPASOCONTABLE"), 712}};
    return tipo;
}

const bool registrado = bench::Registrar("BM_TraspasoRemesaTevla5", Remesas, {1000, 10000});

} // namespace
