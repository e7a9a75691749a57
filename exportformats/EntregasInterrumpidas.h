#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace os {
class DeliveryLock;
class SetNotRestored;
}

// Before anything is delivered into the folder `Bloqueo` holds: what interrupted deliveries of
// ours left there is finished (os::recoverInterruptedDeliveries, then the keeping of an earlier
// set: TerminarConjuntosGuardadosInterrumpidos). A run of this database that
// died with its files in place, before its documents were marked, is finished too: its set is
// delivered, so its lines and documents are marked now, as that transfer's
// (TerminarTraspasoAnterior), and no later run delivers them again. Returns the notice of each
// set found, naming the folder and the set's files, for the caller to show once the folder is
// let go (no other delivery waits on a person reading it); a run that had marked its documents
// itself, or that belongs to another database, is not told. Marking them waits up to
// `EsperaFilas` seconds for rows another transaction holds (a killed program's, until the
// engine sees it gone; or the caller's own claim, which never lets go). Throws ErrorEntrega when a file of
// such a set cannot be put back, or TraspasoAnteriorSinMarcar when the documents of such a run
// cannot be marked (the folder then stays as it is, for the next attempt).
QStringList TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo, int EsperaFilas);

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
