#pragma once

#include <QByteArray>

namespace Asentra {

class TDatos;

// An entry that writes in both fiscal years (a collection of last year's invoice under the
// cash-basis regime brings that year's VAT bases up to date) commits them in two phases: the
// previous year's transaction is prepared with a description naming a journal row of the entry,
// the current year commits, then the previous year. A process that ends in between leaves the
// previous year's half prepared ("in limbo", holding its rows) in that year's database; the next
// run finishes it the way the current year's half went.

// The description of the previous year's half of the entry that writes journal row `idDiario`.
QByteArray DescripcionEjercicioAnterior(int idDiario);

// Finishes the halves the library left in limbo in the previous year's database: committed when
// their journal row is in the current year's journal, rolled back when it is not. The row of an
// entry still being written by another process is waited for. Returns how many it finished.
// Throws fb::Error.
int TerminarEjercicioAnterior(TDatos& datos);

} // namespace Asentra
