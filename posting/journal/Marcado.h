#pragma once

#include <QString>

namespace Asentra {

class TDatos;
struct DocumentoTraspaso;

// Marks, in the management database, a posted document: its lines, the pending lines of its
// source documents in other transfers, and the source documents; and commits them together.
// A row another transaction holds (another workstation marking the same document, the
// management program's user editing it) is waited for, told in the run's progress window and
// bounded as an entry's wait; the row found marked meanwhile counts as marked. False when a
// row stayed held past the wait or the user stopped it: the document's marks are undone, and
// the next run finds it in the journal and marks it. Other database errors throw.
bool MarcarDocumentoContabilizado(TDatos& datos, const DocumentoTraspaso& documento);
// The remittance or collection part of the transfer, once all its documents were posted (true
// when there is none); waits and gives up as the marks of a document.
bool MarcarRemesaContabilizada(TDatos& datos);
// The remittance, collection part or payment remittance of the transfer as the notices name it,
// with its number.
QString NombreRemesa(TDatos& datos);

} // namespace Asentra
