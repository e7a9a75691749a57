// How long a delivery holds its link folder: the files of a Golden set of 100,000 invoices
// (four files, about 100 MB in all) are written and synced under their temporary names first,
// as a delivery does before it takes the folder; what is measured is the hold itself: the lock
// taken, the set's record, the renames, the folder's sync and the lock let go.
#include "os/AtomicFile.h"
#include "os/AtomicFileSet.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace
