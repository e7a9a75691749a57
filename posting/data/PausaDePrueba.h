#pragma once

#include <QString>

namespace Asentra {

// Tests of two posting processes at once set one of these to <path> to stop a process at one
// point while the other works: there it creates <path>.esperando and waits until <path> exists
// (two minutes at most). Unset, each costs one check.
//   TRAVESAN_PAUSE_BEFORE_ENTRY: after checking an entry, before taking its turn to write it.
//   TRAVESAN_PAUSE_AFTER_NUMBER: holding an entry's number (and with it the company's counter
//   row, the turn of the posting processes), before looking again for its documents.
//   TRAVESAN_PAUSE_BETWEEN_LOOKUPS: between the lookups of a document's sources in the journal.
//   TRAVESAN_PAUSE_AT_HALF_LISTED: at a call's start, with a half left in limbo listed, before
//   its description is read.
void PausaDePrueba(const QString& ruta);

} // namespace Asentra
