#pragma once

#include "ApunteCaja.h"

#include <vector>

// Marks as posted the sources of the cash-side lines once they were delivered, on the
// management transaction (the caller commits). A run of consecutive ids is marked by one
// statement, so that a transfer of many documents costs a few statements.
namespace MarcadoCaja {

// DOCUMENTOSPAGO.CONTABILIZADO = 1.
void MarcarPagos(const std::vector<DocumentoTraspasado>& Documentos);
// A collection document (Procedencia 0): DOCUMENTOSCOBRO.CONTABILIZADO = 1 and "C" on every
// movement that collected it; a free advance (Procedencia 1): "C" on that movement.
void MarcarCobros(const std::vector<DocumentoTraspasado>& Documentos);

} // namespace MarcadoCaja
