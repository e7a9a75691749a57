#pragma once

#include "EmpresaBenchmark.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace bench {

// How far a run goes: to its end, or to its first screen (what the user sees first after
// "Traspasar": the selection to confirm, or a remittance's documents once it is chosen), which
// is then closed without going on.
enum class Alcance { Completo, PrimeraPantalla };
using Instante = std::chrono::steady_clock::time_point;

// A run of a window kind: `preparar` readies it for a company (outside the timing) and gives
// the run itself, which returns when it is over with the moment its first screen was shown
// (none when it showed none).
using Ejecucion = std::function<std::optional<Instante>()>;
using PrepararTraspaso = std::function<Ejecucion(Empresa&, Alcance)>;

// What a run's floor writes: the lines the run stored, one commit each time `columnaDocumento`
// changes, and `bytesPorLinea` bytes of the file per line.
struct SueloTraspaso {
    QString columnaDocumento;
    int bytesPorLinea;
};

// A kind of run measured against its floor: its documents, its run and its floor.
struct TipoTraspaso {
    ModeloDocumentos modelo;
    PrepararTraspaso preparar;
    SueloTraspaso suelo;
};

// Times the run of state.range(0) documents of `tipo`, each iteration from a company with no
// document posted and no line stored, with or without the indexes the program relies on. A run
// that marks none of them is an error.
void MedirTraspaso(benchmark::State& state, const TipoTraspaso& tipo, Indices indices = Indices::Todos);

// Times the floor of that run: its lines (read outside the timing, in blocks) inserted again
// with bare statements and the same commits, and the same bytes written to a file. The rows it
// inserts are removed after each iteration, so that every one starts from the table the run
// left. A floor that inserts no line is an error, never a figure.
void MedirSuelo(benchmark::State& state, const TipoTraspaso& tipo);

// Times "Traspasar" to the first screen of state.range(0) documents of `tipo` (manual time:
// from the start of the run to that screen), on a company with or without the indexes the
// program relies on. Under callgrind started with --instr-atstart=no, only that stretch is
// instrumented: its instructions, without those that built the company.
void MedirPrimeraPantalla(benchmark::State& state, const TipoTraspaso& tipo, Indices indices = Indices::Todos);

// Registers `nombre`, the first screen of the kind `tipo` gives at each number of `documentos`,
// on a company with or without the indexes the program relies on; one iteration each.
void RegistrarPrimeraPantalla(const std::string& nombre, const TipoTraspaso& (*tipo)(),
                              std::initializer_list<int> documentos, Indices indices = Indices::Todos);

// Registers the run `nombre` and its floor, `nombre` followed by "Suelo", of the kind `tipo`
// gives, at each number of `documentos`, and its first screen, `nombre` followed by
// "PrimeraPantalla", at each number of `pantallas`, and the run on a company without the
// indexes it relies on, `nombre` followed by "SinIndices", at 10,000; one iteration each.
// Returns true (for a static).
bool Registrar(const char* nombre, const TipoTraspaso& (*tipo)(), std::initializer_list<int> documentos,
               std::initializer_list<int> pantallas = {1000, 10000, 100000});

} // namespace bench
