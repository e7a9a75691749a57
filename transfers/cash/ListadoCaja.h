#pragma once

#include "ApunteCaja.h"

#include "run/DocumentoTraspaso.h"

class VistaPreviaApuntes;

// The preview of a cash-side run: the lines a run would store, in a journal-line listing,
// before anything is written.
namespace ListadoCaja {

// A line as the listing shows it: its columns, the source document as the group of the
// collections listing (FacturaVenta) and of the payments listing (DocumentoPago), and the long
// text (the concept and the extension when the line has none of its own).
LineaApunte Linea(const ApunteCaja& Apunte);

// Adds the lines to the preview, and the documents a run would leave out by their notices.
void Agregar(VistaPreviaApuntes& Vista, const ApuntesTraspaso& Apuntes);

} // namespace ListadoCaja
