#pragma once

#include <QString>
#include <QStringList>

namespace Asentra {

// What the notice of a run that the company's entry counter ended says after the cause (the
// counter refuses every entry alike, so the run stops at the first): what it posted before, as
// AvisoInterrumpido tells it (`contabilizados`, `sinMarcar`), the documents it leaves unposted
// (`pendientes`), counted with the first few named, and that the run can be repeated once the
// cause is mended. Names as the window gives them.
QString AvisoSinNumeroAsiento(const QStringList& contabilizados, const QStringList& sinMarcar,
                              const QStringList& pendientes);

} // namespace Asentra
