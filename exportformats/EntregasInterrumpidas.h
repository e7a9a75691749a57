#pragma once

#include "MarcasTraspaso.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

class EsperaEjecucion;

namespace os {
class DeliveryLock;
class SetNotRestored;
}

// What finishing the interrupted deliveries of a folder found.
struct EntregasAnteriores {
    // The notice of each set found, naming the folder and the set's files, for the caller to
    // show once the folder is let go (no other delivery waits on a person reading it); a run
    // that had marked its documents itself, or that belongs to another database, is not told.
    QStringList Avisos;
    // The marks of the runs of this database finished now: their documents are posted, as
    // those runs'.
    std::vector<MarcasTraspaso> Terminados;
    // The final names of the standing sets of runs of another database, left for their own.
    QStringList Ajenos;
};

// Before anything is delivered into the folder `Bloqueo` holds: what interrupted deliveries of
// ours left there is finished (os::recoverInterruptedDeliveries, then the keeping of an earlier
// set: TerminarConjuntosGuardadosInterrumpidos), whichever user of the folder left it. A run of
// this database that died with its files in place, before its documents were marked, is
// finished too: its set is delivered, so its lines and documents are marked now, as that
// transfer's (TerminarTraspasoAnterior), and no later run delivers them again. Marking them
// waits, in the run's wait (`Espera`, TipoEspera::Marcas; none: no wait shown), for rows another
// transaction holds (a killed program's, until the engine sees it gone; or the caller's own
// claim, which never lets go), for `Paciencia` (none: the wait's own).
// Throws ErrorEntrega when a file of such a set cannot be put back; TraspasoAnteriorSinMarcar
// when the documents of such a run cannot be marked, or when a record stands there that cannot
// be followed (damaged, too large, another user's that this one may not read): its one notice
// says which set and why its documents may go out twice, and nothing more is delivered (the
// record that was read goes once told; the folder stays otherwise as it is); EjecucionDetenida
// when a person stopped the wait.
EntregasAnteriores TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo, EsperaEjecucion* Espera,
                                                 std::optional<std::chrono::milliseconds> Paciencia = std::nullopt);

// A delivery over the fixed names `Fijos` of `Carpeta` would keep aside the standing set of a
// run of another database (`Ajenos`, as TerminarEntregasInterrumpidas found them) as an earlier
// delivery: that run's documents would then go out again. Throws TraspasoAnteriorSinMarcar with
// the notice, when any of those files still stands there.
void ExigirSinConjuntosAjenos(const QString& Carpeta, const QStringList& Fijos, const QStringList& Ajenos);

// A run found in the folder with its files in place whose documents could not be marked: what
// the notice says.
class TraspasoAnteriorSinMarcar : public std::runtime_error {
public:
    explicit TraspasoAnteriorSinMarcar(const QString& Mensaje);
    QString Mensaje() const { return QString::fromStdString(what()); }
};

// The part of a failure's notice that tells a set whose earlier files could not all be put
// back: what each of its names holds now, and where each earlier file lies.
QString TextoConjuntoNoRepuesto(const os::SetNotRestored& Error);
