#pragma once

#include "ApunteCaja.h"

#include "run/DocumentoTraspaso.h"

class VistaPreviaApuntes;

// The preview of a cash-side run: the lines a run would store, in a journal-line listing,
// before anything is written.
namespace ListadoCaja {

// A line as the listing shows it: its columns, its entry as the group of the collections
// listing (FacturaVenta: an entry's lines total together, also when a bank line gathers several
// documents), the source document as the group of the payments listing (DocumentoPago), and
// the long text (the concept and the extension when the line has none of its own).
LineaApunte Linea(const ApunteCaja& Apunte);

// Adds the lines to the preview, and the documents a run would leave out by their notices.
// NumeroPorAsiento: each line takes its entry's number as NumeroLinea, so that sorting on it
// keeps a bank line gathering several documents with their credits.
void Agregar(VistaPreviaApuntes& Vista, const ApuntesTraspaso& Apuntes, bool NumeroPorAsiento = false);

} // namespace ListadoCaja
