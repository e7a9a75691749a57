#pragma once

#include <optional>

struct IntervaloDocumentos;
class QString;

// An invoice-number text as the header stores it (a 32-bit whole number); nothing when the text
// is not one.
std::optional<int> NumeroFactura(const QString& Texto);

// The typed invoice range of a selection page, checked by both of its buttons before anything is
// selected or stored: a number typed must be a whole 32-bit number (an empty edit leaves its end
// open), and the "to" invoice may not come before the "from" one. A refusal is told with a
// notice and ends the click with ui::SilentAbort.
void ExigirRangoFacturas(const QString& Desde, const QString& Hasta, const IntervaloDocumentos& Intervalo);
