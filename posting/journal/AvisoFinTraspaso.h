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
// left unposted (`pendientes`, as the window names them: one named, several counted with the
// first five), and that it can be repeated.
QString AvisoDetenido(const QStringList& pendientes);
// What the notice of a run that a failure ended (a database gone) says after the failure: the
// documents the run posted and marked before it (`contabilizados`), those it posted but could
// not mark (`sinMarcar`, recognised by the next run), whether documents of the transfer are left
// unposted (`quedan`), and that it can be repeated. Names as the window gives them.
QString AvisoInterrumpido(const QStringList& contabilizados, const QStringList& sinMarcar, bool quedan);
} // namespace Asentra
