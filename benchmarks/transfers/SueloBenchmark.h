#pragma once

#include "EmpresaBenchmark.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>

namespace bench {

// A run of a window kind: `preparar` readies it for a company (outside the timing) and gives
// the run itself.
using Ejecucion = std::function<void()>;
using PrepararTraspaso = std::function<Ejecucion(Empresa&)>;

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
// document posted and no line stored. A run that marks none of them is an error.
void MedirTraspaso(benchmark::State& state, const TipoTraspaso& tipo);

// Times the floor of that run: its lines (read outside the timing, in blocks) inserted again
// with bare statements and the same commits, and the same bytes written to a file. The rows it
// inserts are removed after each iteration, so that every one starts from the table the run
// left.
void MedirSuelo(benchmark::State& state, const TipoTraspaso& tipo);

// Registers the run `nombre` and its floor, `nombre` followed by "Suelo", of the kind `tipo`
// gives, at each number of documents, one iteration each. Returns true (for a static).
bool Registrar(const char* nombre, const TipoTraspaso& (*tipo)(), std::initializer_list<int> documentos);

} // namespace bench
