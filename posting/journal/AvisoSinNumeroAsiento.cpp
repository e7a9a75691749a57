/*
 * Assembles the notice of a run that the entry counter ended as paragraphs separated by blank
 * lines, always closing with the advice to repeat the run.
 */
#include "AvisoSinNumeroAsiento.h"

#include "AvisoFinTraspaso.h"
#include "ListaDocumentos.h"

namespace Asentra {

QString AvisoSinNumeroAsiento(const QStringList& contabilizados, const QStringList& sinMarcar,
                              const QStringList& pendientes)
{
    const QString salto = QStringLiteral("\r\n");
    QStringList parrafos;
    // quedan is passed as false, so AvisoInterrumpido adds no repeat sentence; the last paragraph
    // gives that advice once.
    if (!contabilizados.isEmpty() || !sinMarcar.isEmpty())
        parrafos << AvisoInterrumpido(contabilizados, sinMarcar, false);
    if (!pendientes.isEmpty())
        parrafos << ParrafoDocumentos(pendientes, QStringLiteral("No se ha contabilizado el documento:"),
                                      QStringLiteral("No se han contabilizado estos %1 documentos:"), salto);
    parrafos << QStringLiteral("Cuando lo haya resuelto, repita el traspaso; lo ya contabilizado no se duplicará.");
    return parrafos.join(salto + salto);
}

} // namespace Asentra
