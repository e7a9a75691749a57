#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace os {
class KeptSet;
}

// The set of files standing at a delivery's fixed names (Golden's four, Conta Plus's fixed
// pair), kept whole before the delivery's own set takes those names: moved into a subfolder of
// the link folder named after the run that delivered it ("Traspaso 7"; "Traspaso anterior" when
// no run is recorded on its files), unless it is the set this same run delivered there before.
// Only under the folder's lock. Throws ErrorEntrega naming the file that could not be moved
// (the earlier set is back at its names then).
std::unique_ptr<os::KeptSet> GuardarConjuntoAnterior(const QString& Carpeta, const QStringList& Fijos,
                                                     int IdTraspaso);

// Once the new set stands: an earlier file at a name this run did not deliver leaves it (it is
// kept) and the set's files are recorded as this run's. Returns what the run's closing notice
// adds: where the earlier set was kept (empty when nothing was). Never fails.
QString ConjuntoEntregado(os::KeptSet& Guardado, int IdTraspaso);

// What a crash left of the keeping of an earlier set in the folder, finished (after the
// interrupted sets, before anything else; under the folder's lock): the earlier set back at its
// names when its delivery's own set did not stand, else kept in a subfolder. Returns a notice
// naming that subfolder for each set kept so.
QStringList TerminarConjuntosGuardadosInterrumpidos(const QString& Carpeta);
