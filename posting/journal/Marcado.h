#pragma once

namespace Asentra {

class TDatos;
struct DocumentoTraspaso;

// Marks, in the management database, a posted document: its lines, the pending lines of its
// source documents in other transfers, and the source documents; and commits them together.
// Runs of other workstations marking the same document meanwhile are waited for.
void MarcarDocumentoContabilizado(TDatos& datos, const DocumentoTraspaso& documento);
// The remittance or collection part of the transfer, once all its documents were posted.
void MarcarRemesaContabilizada(TDatos& datos);

} // namespace Asentra
