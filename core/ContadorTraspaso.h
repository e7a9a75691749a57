#pragma once

#include <functional>
#include <stdexcept>

class EsperaEjecucion;
namespace db {
class IBDatabase;
class IBTransaction;
}

// The counter (CONTADOR) of a new transfer header: one more than the highest stored, taken so
// that two runs never take one number, on one workstation or on two. Before the highest counter
// is read again, the header that holds it is locked in `Transaccion`; while there is no header
// yet, a placeholder header of no run (inserted and removed again in `Transaccion`, never
// committed) stands for the first one. No row a person edits is locked. A run that finds them
// held by another run waits, through `Espera` (TipoEspera::Contador: shown after a moment, with
// "Detener"; null: a wait with no window), until that run's header is committed, then reads
// again; a holder whose program died lets go within seconds of its death (db::HeldRowProbe).
// The lock lasts until `Transaccion` ends: the caller writes the header with the counter
// and commits, and the next run takes the next number.
// Throws ContadorEnUso when the wait ran out, EjecucionDetenida when a person stopped it, and
// fb::Error on any other failure of the database.
// `TrasLeer` (tests) runs after each first read of the highest counter, before its lock.
int TomarContadorTraspaso(db::IBDatabase& Base, db::IBTransaction& Transaccion,
                          EsperaEjecucion* Espera = nullptr,
                          const std::function<void()>& TrasLeer = {});

// Another run (or a stuck program) kept the transfer counter for the whole patience: what()
// says so in Spanish, with nothing of the engine's own text.
class ContadorEnUso : public std::runtime_error {
public:
    ContadorEnUso();
};
