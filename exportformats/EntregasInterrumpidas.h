#pragma once

#include <QString>
#include <QStringList>

namespace os {
class DeliveryLock;
class SetNotRestored;
}

// Before anything is delivered into the folder `Bloqueo` holds: what interrupted deliveries of
// ours left there is finished (os::recoverInterruptedDeliveries, then the keeping of an earlier
// set: TerminarConjuntosGuardadosInterrumpidos). Returns the notice of each set found, naming the
// folder and the set's files (and where an earlier set was kept), for the caller to show once the folder is let go
// (no other delivery waits on a person reading it). Throws ErrorEntrega when a file of such a set
// cannot be put back (the folder then stays as it is, for the next attempt).
QStringList TerminarEntregasInterrumpidas(const os::DeliveryLock& Bloqueo);

// The part of a failure's notice that tells a set whose earlier files could not all be put
// back: what each of its names holds now, and where each earlier file lies.
QString TextoConjuntoNoRepuesto(const os::SetNotRestored& Error);
