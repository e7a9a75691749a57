#pragma once

class QString;

// The typed invoice-number range of a selection page, checked before anything is selected or
// stored: both texts must be whole 32-bit numbers and, when the range is in force (its "Todas"
// unticked), the end may not lie below the start. A refusal is told with a notice and ends the
// click with ui::SilentAbort.
void ExigirRangoNumerosFactura(bool Todas, const QString& Desde, const QString& Hasta);
