#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Asentra {

// The closing notice of a posting run: the entries it wrote, as ranges of consecutive numbers
// (another program posting at the same time takes the numbers in between, which are not this
// run's), or that it wrote none.
QString AvisoFinTraspaso(std::vector<int> asientos);
// What the closing notice adds when the user stopped the run: that it stopped, the documents it
// left unposted (`pendientes`, as the window names them), and that it can be repeated.
QString AvisoDetenido(const QStringList& pendientes);
// The one notice of the documents a run posted but could not mark in the management database
// (another user held them past the wait): they are posted, and the next run recognises them.
QString AvisoSinMarcar(const QStringList& documentos);
// The remittance, collection part or payment remittance of a transfer of that kind, as that
// notice names it.
QString NombreRemesa(const QString& tipoTraspaso);

} // namespace Asentra
