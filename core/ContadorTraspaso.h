#pragma once

#include <functional>

namespace db {
class IBDatabase;
class IBTransaction;
}

// The counter (CONTADOR) of a new transfer header: one more than the highest stored, taken so
// that two runs never take one number, on one workstation or on two. Before the highest counter
// is read, the rows that hold it (while there is no header yet, the companies' rows) are locked
// in `Transaccion`; a run that finds them locked by another run waits until that run's header
// is committed, then reads again. The lock lasts until `Transaccion` ends: the caller writes the
// header with the counter and commits, and the next run takes the next number.
// Throws fb::Error when the rows stayed locked for longer than any header takes to be written
// (a lock conflict), or on any other failure of the database.
int TomarContadorTraspaso(db::IBDatabase& Base, db::IBTransaction& Transaccion);

// Tests only: called each time the counter's rows were found locked by another transaction,
// before the counter is tried again. Empty in the program.
void SetEsperaContadorParaPruebas(std::function<void()> Espera);
