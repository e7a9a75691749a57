// A remittance of n collections to the Tevla5 file through its window: the remittance chosen,
// its lines stored, the file written and the remittance marked. Its floor inserts the same
// lines with bare statements and one commit (the remittance is the run's one document) and
// writes the same bytes. Goal: the run within 2x of its floor at 10,000 (scripts/bench-ratios).

#include "VentanaBenchmark.h"
#include "remittances/TFormTraspasoContableRemesas.h"

#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCheckBox>

namespace {

// The company's one remittance.
int Remesa(const bench::Empresa& e)
{
    fb::Database db = fb::Database::attach(e.ruta, test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    fb::Statement q(db, tr, "select max(IDREMESAS) from REMESAS");
    q.execute(tr);
    q.fetch();
    const int id = q.value(0).toInt();
    q.closeCursor();
    tr.commit();
    return id;
}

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
                v.ElegirRemesa(Remesa(e));
            }),
        {QStringLiteral("TRASPASOCONTABLE"), 712}};
    return tipo;
}

void BM_TraspasoRemesaTevla5(benchmark::State& state)
{
    bench::MedirTraspaso(state, Remesas());
}

void BM_TraspasoRemesaTevla5Suelo(benchmark::State& state)
{
    bench::MedirSuelo(state, Remesas());
}

} // namespace

BENCHMARK(BM_TraspasoRemesaTevla5)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraspasoRemesaTevla5Suelo)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
