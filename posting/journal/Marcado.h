#pragma once

#include <QString>

#include <vector>

namespace Asentra {

class TDatos;

// Marks, in the management database, the lines of one posted document and the document; the
// caller commits.
void MarcarDocumentoContabilizado(TDatos& datos, const QString& origen, int idDocumento, int numero,
                                  const std::vector<int>& idsLineas);
// The remittance or collection part of the transfer, once all its documents were posted.
void MarcarRemesaContabilizada(TDatos& datos);

} // namespace Asentra
