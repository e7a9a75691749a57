#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace fb {
class Database;
}

namespace Asentra {

class TDatos;

// An entry that writes in both fiscal years (a collection of last year's invoice under the
// cash-basis regime brings that year's VAT bases up to date) commits them in two phases: the
// previous year's transaction is prepared with a description naming a journal row of the entry,
// the current year commits, then the previous year. A half whose commit fails is finished at once
// on a new attachment; a process that ends in between leaves the previous year's half prepared
// ("in limbo", holding its rows) in that year's database, and the next call finishes it the way
// the current year's half went.

// How long the journal row of a half is waited for when another process is still writing it. A
// live writer commits right after its prepare; one that is stopped there must not hold up every
// other workstation's start: its half is left for a later call.
constexpr int kEsperaEscritorSegundos = 5;

// The previous year's half of an entry: its transaction and the journal row it names.
struct MitadPendiente {
    qint64 transaccion = 0;
    int idDiario = 0;
};

// The description of the previous year's half of the entry that writes journal row `idDiario`.
QByteArray DescripcionEjercicioAnterior(int idDiario);

// Finishes `mitad`, waiting in `anterior`, the way its entry went in `actual`: committed when its
// journal row is there, rolled back when not (by whoever finishes it first: it may have been
// finished meanwhile). Returns whether the row is there, or nothing when its writer did not end
// within the wait: the half is then left in limbo. Throws fb::Error.
std::optional<bool> TerminarMitad(fb::Database& actual, fb::Database& anterior, const MitadPendiente& mitad);

// Finishes, at a call's start, the halves the library left in limbo in the databases it opened:
// the previous year's (its entries are in the current year's journal) and the current year's,
// when a call posting into the following year left them there (that year's database, named as
// the previous year's is, is then opened to read its journal). Throws fb::Error.
void TerminarMitadesPendientes(TDatos& datos);

// Takes the previous year's entry counter row, as a call posting straight into that year takes
// it for each of its entries, before an entry of this year reads or writes that year's VAT
// bases: the two then take turns at those bases. It is taken after the current year's (years
// from the latest down, so that two calls never wait for each other) and held to the entry's
// commit. Throws fb::Error.
void BloquearEjercicioAnterior(TDatos& datos);

} // namespace Asentra
