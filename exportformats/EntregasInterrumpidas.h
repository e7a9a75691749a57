#pragma once

#include <QString>

namespace os {
class SetNotRestored;
}

// Before anything is delivered into `carpeta`: what interrupted deliveries of ours left there is
// finished (os::recoverInterruptedDeliveries), and each set found is told in one notice, naming
// the folder and the set's files. Throws ErrorEntrega when a file of such a set cannot be put
// back (the folder then stays as it is, for the next attempt).
void TerminarEntregasInterrumpidas(const QString& carpeta);

// The part of a failure's notice that tells a set whose earlier files could not all be put
// back: what each of its names holds now, and where each earlier file lies.
QString TextoConjuntoNoRepuesto(const os::SetNotRestored& Error);
