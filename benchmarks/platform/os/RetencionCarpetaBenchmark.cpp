// How long a delivery holds its link folder: the files of a Golden set of 100,000 invoices
// (four files, about 100 MB in all) are written and synced under their temporary names first,
// as a delivery does before it takes the folder; what is measured is the hold itself: the lock
// taken, the set's record, the renames, the folder's sync and the lock let go.
// The same for a run's set whose record carries the run's marks (a few hundred kilobytes for a
// run of scattered documents, up to the largest record a recovery reads): what is timed there is
// the folder's hold alone, from the moment the delivery's lock is taken to the moment it goes.
#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"
#include "os/DeferredDeliveryLock.h"
#include "os/DeliveryLock.h"
#include "os/TaggedSets.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kDocumentos = 100000;
// Bytes per invoice in each file of the set: invoice, entry lines, accounts, maturities.
constexpr int kBytesPorDocumento[] = {260, 480, 180, 120};
const char* const kNombres[] = {"IDEMO.FAC", "IDEMO.ASI", "IDEMO.CUE", "IDEMO.VEN"};

void BM_RetencionCarpetaGolden100000(benchmark::State& state)
{
    QTemporaryDir carpeta;
    const QDir enlace(carpeta.path());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<os::AtomicFile>> ficheros;
        std::vector<os::AtomicFile*> conjunto;
        for (int i = 0; i < 4; ++i) {
            ficheros.push_back(std::make_unique<os::AtomicFile>(enlace.filePath(QString::fromLatin1(kNombres[i]))));
            const QByteArray bloque(kBytesPorDocumento[i] * 1000, 'x');
            for (int d = 0; d < kDocumentos / 1000; ++d)
                ficheros.back()->write(bloque);
            ficheros.back()->finish();
            conjunto.push_back(ficheros.back().get());
        }
        state.ResumeTiming();
        os::commitAll(conjunto);
    }
}
BENCHMARK(BM_RetencionCarpetaGolden100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A one-file set of a run whose record is `state.range(0)` kilobytes, nearly all of it the run's
// marks (written in hexadecimal: half as many bytes of marks).
void BM_RetencionCarpetaConMarcas(benchmark::State& state)
{
    QTemporaryDir carpeta;
    const QDir enlace(carpeta.path());
    const QByteArray marcas(state.range(0) * 512, '7');
    for (auto _ : state) {
        os::AtomicFile fichero(enlace.filePath(QStringLiteral("VENTAS.1")));
        fichero.write(QByteArray(64 * 1024, 'x'));
        fichero.finish();
        os::TaggedSets traspaso(enlace.path(), [&marcas] { return marcas; });
        std::chrono::steady_clock::time_point tomada;
        {
            const os::DeferredDeliveryLock entrega(enlace.path(), [&] {
                auto bloqueo = std::make_unique<os::DeliveryLock>(enlace.path(), std::chrono::seconds(1));
                tomada = std::chrono::steady_clock::now();
                return bloqueo;
            });
            os::commitAll({&fichero});
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - tomada).count());
        traspaso.finished();
        QFile::remove(enlace.filePath(QStringLiteral("VENTAS.1")));
    }
}
// 53 KB: a sales run of 100,000 invoices; 1.6 MB of marks; the largest record a recovery reads.
BENCHMARK(BM_RetencionCarpetaConMarcas)->Arg(53)->Arg(1600)->Arg(16 * 1024 - 64)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
