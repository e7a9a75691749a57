/*
 * Measures each accounting transfer kind against a floor that redoes only its storage and file
 * work, and registers these measurements with the benchmark library. MedirTraspaso times full runs
 * from an unmarked company and records the marked rows and the peak memory. MedirSuelo re-inserts
 * the lines the last full run left in LINEASTRASPASOCONTABLE with bare statements, writes as many
 * records to a file, then deletes what it added. MedirPrimeraPantalla times, manually, only the
 * stretch up to the first screen. MedirSuelo depends on e.transferida, which MedirTraspaso sets.
 */
#include "SueloBenchmark.h"

#include "ConsultasBenchmark.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QVariant>

#include <algorithm>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace bench {

namespace {

// The rows the last run marked as posted.
int Marcados(const Empresa& e)
{
    // Counts rows whose mark column equals 1. This is the documentos counter, and zero turns the
    // measurement into an error.
    return Entero(e.ruta, QStringLiteral("select count(*) from %1 where %2 = 1").arg(e.tablaMarcas, e.columnaMarca));
}

// The process's peak resident memory (VmHWM) is reset to what it holds now, so that the next
// reading is the peak of what follows (Linux: writing 5 to clear_refs).
void ReiniciarMemoriaPico()
{
    // If the file can't be opened, nothing is reset, and the next reading is the peak since an
    // earlier reset or the process start.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The peak resident memory since the last reset, in MB.
double MemoriaPicoMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:   204800 kB" yields 204800 after the six-character tag. That value is
    // in kB, so 204800 / 1024 = 200 MB. With no such line, or no file, the result is 0.
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Switches callgrind's instrumentation on or off (nothing outside callgrind).
void InstrumentarEnCallgrind(bool encendida)
{
#if __has_include(<valgrind/callgrind.h>)
    if (encendida)
        CALLGRIND_START_INSTRUMENTATION;
    else
        CALLGRIND_STOP_INSTRUMENTATION;
#else
    (void)encendida;
#endif
}

// Removes the lines a floor inserted again: those keyed above the run's last line.
void BorrarLineasDesde(fb::Database& db, int ultima)
{
    // Runs in its own transaction. Only rows whose ids exceed ultima are removed, and those are
    // the ids the generator gave the floor's inserts.
    fb::Transaction tr(db);
    tr.start();
    fb::Statement borrar(db, tr,
                         "delete from LINEASTRASPASOCONTABLE where IDLINEASTRASPASOCONTABLE > :Ultima");
    borrar.setParameter(QStringLiteral("Ultima"), ultima);
    borrar.execute(tr);
    tr.commit();
    Barrer(db, {QStringLiteral("LINEASTRASPASOCONTABLE")});
}

} // namespace

void MedirTraspaso(benchmark::State& state, const TipoTraspaso& tipo, Indices indices)
{
    Empresa& e = EmpresaCon(tipo.modelo, static_cast<int>(state.range(0)), indices);
    int marcados = 0;
    double memoria = 0;
    for (auto _ : state) {
        // Resetting the marks and preparing the run stay outside the timing. The memory peak is
        // reset last, so the reading after the run covers only the run.
        state.PauseTiming();
        Desmarcar(e);
        Ejecucion ejecutar = tipo.preparar(e, Alcance::Completo);
        ReiniciarMemoriaPico();
        state.ResumeTiming();
        ejecutar();
        state.PauseTiming();
        // The maximum over all iterations is kept. Dropping ejecutar releases whatever the
        // prepared run captured before the marks are counted. transferida tells MedirSuelo that
        // the table now holds this run's lines.
        memoria = std::max(memoria, MemoriaPicoMB());
        ejecutar = nullptr;
        e.transferida = true;
        marcados = Marcados(e);
        state.ResumeTiming();
    }
    // marcados comes from the last iteration.
    if (marcados == 0)
        state.SkipWithError("el traspaso no ha marcado ningún documento");
    state.counters["documentos"] = static_cast<double>(marcados);
    state.counters["memoria_pico_MB"] = memoria;
    // Items are documents, e.g. one iteration at 10,000 documents gives 10,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MedirSuelo(benchmark::State& state, const TipoTraspaso& tipo)
{
    Empresa& e = EmpresaCon(tipo.modelo, static_cast<int>(state.range(0)));
    // The lines it inserts are those of the last full run; a first screen in between
    // cleared the company, so the run is made again.
    if (!e.transferida) {
        Desmarcar(e);
        tipo.preparar(e, Alcance::Completo)();
        e.transferida = true;
    }
    test::TempFolder enlace;
    fb::Database db = fb::Database::attach(e.ruta, test::embeddedParams());
    // The highest line id before any floor insert. It bounds every read, so inserted rows are
    // never read back, and it is the cleanup's cutoff.
    const int ultima = Entero(e.ruta, QStringLiteral("select max(IDLINEASTRASPASOCONTABLE) from LINEASTRASPASOCONTABLE"));
    QStringList columnas;
    {
        fb::Transaction tr(db);
        tr.start();
        // The id is left out because the insert takes it from the generator instead.
        columnas = ColumnasCopiadas(db, tr, QStringLiteral("LINEASTRASPASOCONTABLE"),
                                    {QStringLiteral("IDLINEASTRASPASOCONTABLE")});
        tr.commit();
    }
    // Rows are stored without the id (read columns 1..n become 0..n-1), so this index addresses
    // them directly.
    const auto documento = static_cast<std::size_t>(columnas.indexOf(tipo.suelo.columnaDocumento));
    QStringList marcas;
    // One placeholder per copied column, bound below by position c.
    for (qsizetype c = 0; c < columnas.size(); ++c)
        marcas << QStringLiteral(":P%1").arg(c);
    std::size_t lineas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fb::Transaction tr(db);
        tr.start();
        // Keyset paging in blocks of 5000: each pass reads the ids above the last one read
        // (desde), so only one block is held in memory at a time.
        fb::Statement leer(db, tr,
                           QStringLiteral("select first 5000 IDLINEASTRASPASOCONTABLE, %1\n"
                                          "from LINEASTRASPASOCONTABLE\n"
                                          "where IDLINEASTRASPASOCONTABLE > :Desde and "
                                          "IDLINEASTRASPASOCONTABLE <= :Ultima\n"
                                          "order by IDLINEASTRASPASOCONTABLE")
                               .arg(columnas.join(QStringLiteral(", "))));
        leer.setParameter(QStringLiteral("Ultima"), ultima);
        fb::Statement insertar(
            db, tr,
            QStringLiteral("insert into LINEASTRASPASOCONTABLE (IDLINEASTRASPASOCONTABLE, %1)\n"
                           "values (gen_id(GENIDLINEASTRASPASOCONTABLE, 1), %2)")
                .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
        std::vector<std::vector<QVariant>> filas;
        // anterior lives across blocks, so a document whose lines span two blocks still gets a
        // single commit.
        int desde = 0;
        QVariant anterior;
        lineas = 0;
        // Reading is untimed and only each block's inserts are timed. The loop ends on the first
        // empty read.
        for (;;) {
            filas.clear();
            leer.setParameter(QStringLiteral("Desde"), desde);
            for (leer.execute(tr); leer.fetch();) {
                desde = leer.value(0).toInt();
                std::vector<QVariant> fila;
                for (int c = 1; c <= columnas.size(); ++c)
                    fila.push_back(leer.isNull(c) ? QVariant() : leer.value(c));
                filas.push_back(std::move(fila));
            }
            if (filas.empty())
                break;
            lineas += filas.size();
            state.ResumeTiming();
            for (const auto& f : filas) {
                // A document change commits what came before. E.g. documents 7, 7, 8 commit once,
                // before the first 8. The last document's rows are committed by tr.commit() after
                // the loop.
                if (anterior.isValid() && f[documento] != anterior)
                    tr.commitRetaining();
                anterior = f[documento];
                for (std::size_t c = 0; c < f.size(); ++c)
                    insertar.setParameter(static_cast<int>(c), f[c]);
                insertar.execute(tr);
            }
            state.PauseTiming();
        }
        // The final commit and the file are timed. The file gets lineas records of bytesPorLinea
        // bytes, e.g. 1000 lines × 712 = 712,000 bytes.
        state.ResumeTiming();
        tr.commit();
        QFile fichero(enlace.file("SUELO.TXT"));
        // WriteOnly truncates, so each iteration rewrites the file from empty.
        fichero.open(QIODevice::WriteOnly);
        const QByteArray registro(tipo.suelo.bytesPorLinea, 'x');
        for (std::size_t i = 0; i < lineas; ++i)
            fichero.write(registro);
        fichero.close();
        state.PauseTiming();
        // Untimed cleanup, so the next iteration reads the same rows up to ultima.
        BorrarLineasDesde(db, ultima);
        state.ResumeTiming();
        if (lineas == 0) {
            // A floor with nothing to insert takes a millisecond: as a figure it would make
            // every ratio to it meaningless.
            state.SkipWithError("el suelo no ha insertado ninguna línea");
            break;
        }
    }
    // The count is from the last iteration.
    state.counters["lineas"] = static_cast<double>(lineas);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void MedirPrimeraPantalla(benchmark::State& state, const TipoTraspaso& tipo, Indices indices)
{
    Empresa& e = EmpresaCon(tipo.modelo, static_cast<int>(state.range(0)), indices);
    for (auto _ : state) {
        Desmarcar(e);
        Ejecucion ejecutar = tipo.preparar(e, Alcance::PrimeraPantalla);
        // inicio is taken after preparation, and the run returns when its first screen appeared.
        // Anything the run does after that screen is left out of the manual time.
        const Instante inicio = std::chrono::steady_clock::now();
        InstrumentarEnCallgrind(true);
        const std::optional<Instante> pantalla = ejecutar();
        InstrumentarEnCallgrind(false);
        ejecutar = nullptr;
        if (!pantalla) {
            state.SkipWithError("el traspaso no ha mostrado ninguna pantalla");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*pantalla - inicio).count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RegistrarPrimeraPantalla(const std::string& nombre, const TipoTraspaso& (*tipo)(),
                              std::initializer_list<int> documentos, Indices indices)
{
    // The lambda keeps the function pointer and calls tipo() only when the benchmark runs, so no
    // TipoTraspaso is built during registration.
    auto* pantalla = benchmark::RegisterBenchmark(
        nombre.c_str(), [tipo, indices](benchmark::State& s) { MedirPrimeraPantalla(s, tipo(), indices); });
    for (const int n : documentos)
        pantalla->Arg(n);
    // A single iteration whose time comes from SetIterationTime, reported in milliseconds.
    pantalla->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

bool Registrar(const char* nombre, const TipoTraspaso& (*tipo)(), std::initializer_list<int> documentos,
               std::initializer_list<int> pantallas)
{
    const std::string traspaso(nombre);
    RegistrarPrimeraPantalla(traspaso + "PrimeraPantalla", tipo, pantallas);
    // Run and floor take the same document counts. If no full run has happened on that company,
    // MedirSuelo does one itself.
    for (auto* b : {benchmark::RegisterBenchmark(traspaso.c_str(),
                                                 [tipo](benchmark::State& s) { MedirTraspaso(s, tipo()); }),
                    benchmark::RegisterBenchmark((traspaso + "Suelo").c_str(),
                                                 [tipo](benchmark::State& s) { MedirSuelo(s, tipo()); })}) {
        for (const int n : documentos)
            b->Arg(n);
        b->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    // The index-less run is measured only at 10,000 documents.
    benchmark::RegisterBenchmark((traspaso + "SinIndices").c_str(),
                                 [tipo](benchmark::State& s) { MedirTraspaso(s, tipo(), Indices::Ninguno); })
        ->Arg(10000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    // The result initializes a namespace-scope static, so registration happens during static
    // initialization.
    return true;
}

} // namespace bench
