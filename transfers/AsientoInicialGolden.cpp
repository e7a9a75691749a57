/*
 * Validates the Golden first-entry edit before a transfer. A hidden edit passes, as does non-empty
 * text that AsientoInicialGolden accepts. Anything else shows a notice, focuses the edit and
 * aborts silently.
 */
#include "AsientoInicialGolden.h"

#include "GoldenEscritor.h"
#include "Varios.h"

#include "seam/SilentAbort.h"

#include <QLineEdit>

void ExigirAsientoInicialGolden(QLineEdit& Edit)
{
    if (!Edit.isVisible())
        return;
    const QString texto = Edit.text().trimmed();
    if (!texto.isEmpty() && AsientoInicialGolden(texto))
        return;
    Varios::Aviso(texto.isEmpty()
                      ? QStringLiteral("Debe indicar el Nº de Asiento en el que debe empezar la "
                                       "numeración en Golden")
                      : AvisoAsientoInicialGolden());
    Edit.setFocus();
    throw ui::SilentAbort();
}
