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

// A dead run's set whose record could not be followed, its files gone from the folder since:
// imported, or removed without, which only the bookkeeper knows (ResolverConjuntoRetirado).
struct ConjuntoRetirado {
    QString Registro;
    QStringList Ficheros;
    QByteArray Clave;   // the run's key (MarcasTraspaso::Clave)
};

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
    // Sets whose files left the folder while their records could not be followed: nothing is
    // to be delivered there until the bookkeeper said what became of them.
    std::vector<ConjuntoRetirado> Retirados;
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
// A run that died with its files in place whose record cannot be followed (damaged, too large,
// another user's that this one may not read, no file) is known by its files while they stand
// (os::pendingRunsIn) and finished from what it stored (TerminarTraspasoPorClave). Where that
// cannot be told, nothing is delivered into the folder while files of its set stand, each time
// with the notice that names them and the ways out; once they are gone, the record's run is
// returned in Retirados, for the bookkeeper to say whether they were imported.
// Throws ErrorEntrega when a file of such a set cannot be put back; TraspasoAnteriorSinMarcar
// when the documents of such a run cannot be marked, or when nothing may be delivered: its one
// notice names the files and says why and what to do; EjecucionDetenida when a person stopped
// the wait.
EntregasAnteriores TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo, EsperaEjecucion* Espera,
                                                 std::optional<std::chrono::milliseconds> Paciencia = std::nullopt);

// The bookkeeper said what became of the files of `Conjunto` (under the lock `Bloqueo`):
// `Importados`: its run is finished from what it stored, as the records' runs are (its marks
// returned); else its documents are to go out again. Either way its record goes. Throws as
// TerminarEntregasInterrumpidas.
std::optional<MarcasTraspaso> ResolverConjuntoRetirado(const os::DeliveryLock& Bloqueo, const ConjuntoRetirado& Conjunto,
                                                       bool Importados, EsperaEjecucion* Espera);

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
