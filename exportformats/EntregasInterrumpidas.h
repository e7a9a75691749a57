#pragma once

#include "MarcasTraspaso.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

class AnfitrionTraspaso;

namespace os {
class DeliveryLock;
class SetNotRestored;
}

// What finishing the interrupted deliveries of a folder found.
struct EntregasAnteriores {
    // The notice of each set found that was no run's to finish (or was put back), naming the
    // folder and the set's files, for the caller to show once the folder is let go.
    QStringList Avisos;
    // The final names of the standing sets of runs of another database, left for their own.
    QStringList Ajenos;
    // The final names of each set whose earlier files were put back (it never stood whole).
    std::vector<QStringList> Repuestos;
};

// Before anything is delivered into the folder `Bloqueo` holds: what interrupted deliveries of
// ours left there is put right (os::recoverInterruptedDeliveries, then the keeping of an earlier
// set: TerminarConjuntosGuardadosInterrumpidos), whichever user of the folder left it. What a
// dead run's documents become is no business of the folder's: the company's database keeps it
// (EntregaEnCurso, TerminarEntregasEnCurso). A record of a run left in the folder stays while
// that run's delivery is recorded in the database, and goes silently once it is not; a record of
// a run of another database stays for its own. Throws ErrorEntrega when a file of such a set
// cannot be put back.
EntregasAnteriores TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo);

// Before a run claims its documents (nothing held): every delivery to files recorded in the
// company's database whose run is dead (its row of the deliveries under way free) is finished
// or undone, whatever window, workstation or user left it. Its files standing whole at their names: its marks are
// applied (waiting, in the run's wait, for rows others hold) and told; delivered and none
// standing: the bookkeeper is asked whether they were imported ("Sí" marks, "No" undoes,
// "Cancelar" stops this run: ui::SilentAbort); never delivered: undone silently; only part of it
// standing: the run is refused (TraspasoAnteriorSinMarcar, naming what stands and what is
// missing). Returns the marks of the runs finished. Failures are told, then ui::SilentAbort.
std::vector<MarcasTraspaso> TerminarEntregasEnCurso(AnfitrionTraspaso& Anfitrion);

// A delivery over the fixed names `Fijos` of `Carpeta` would keep aside the standing set of a
// run of another database (`Ajenos`, as TerminarEntregasInterrumpidas found them) as an earlier
// delivery: that run's documents would then go out again. Throws TraspasoAnteriorSinMarcar with
// the notice, when any of those files still stands there.
void ExigirSinConjuntosAjenos(const QString& Carpeta, const QStringList& Fijos, const QStringList& Ajenos);

// A run found with its files in place whose documents could not be marked, or whose files stand
// only in part: what the notice says.
class TraspasoAnteriorSinMarcar : public std::runtime_error {
public:
    explicit TraspasoAnteriorSinMarcar(const QString& Mensaje);
    QString Mensaje() const { return QString::fromStdString(what()); }
};

// The part of a failure's notice that tells a set whose earlier files could not all be put
// back: what each of its names holds now, and where each earlier file lies.
QString TextoConjuntoNoRepuesto(const os::SetNotRestored& Error);
