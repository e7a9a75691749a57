#pragma once

#include "ApunteCaja.h"
#include "MarcasTraspaso.h"
#include "run/ReclamoDocumentos.h"

#include <vector>

namespace db {
class IBTransaction;
}

// Marks as posted the sources of the cash-side lines once they were delivered, in the run's
// marking transaction (the caller commits). A run of consecutive ids is marked by one
// statement, so that a transfer of many documents costs a few statements.
namespace MarcadoCaja {

// The marks of the sources, as data (what MarcarPagos and MarcarCobros do).
std::vector<DocumentosAMarcar> MarcasPagos(const std::vector<DocumentoTraspasado>& Documentos);
std::vector<DocumentosAMarcar> MarcasCobros(const std::vector<DocumentoTraspasado>& Documentos);

// DOCUMENTOSPAGO.CONTABILIZADO = 1.
void MarcarPagos(const std::vector<DocumentoTraspasado>& Documentos, db::IBTransaction& Transaccion);
// A collection document (Procedencia 0): DOCUMENTOSCOBRO.CONTABILIZADO = 1 and "C" on every
// movement that collected it; a free advance (Procedencia 1): "C" on that movement.
void MarcarCobros(const std::vector<DocumentoTraspasado>& Documentos, db::IBTransaction& Transaccion);

// The row a delivery to files claims for a source before it delivers it: the payment
// document; the collection document (its movements follow it), or the free advance movement.
FuenteReclamo ReclamoPago(const DocumentoTraspasado& Documento);
FuenteReclamo ReclamoCobro(const DocumentoTraspasado& Documento);
// The same row, read as it is without claiming it: whether the source is posted now.
FuenteReclamo LecturaPago(const DocumentoTraspasado& Documento);
FuenteReclamo LecturaCobro(const DocumentoTraspasado& Documento);

} // namespace MarcadoCaja
