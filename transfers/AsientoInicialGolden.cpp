#include "AsientoInicialGolden.h"

#include "GoldenEscritor.h"
#include "Varios.h"

#include <QLineEdit>

bool AsientoInicialGoldenAceptado(QLineEdit& Edit)
{
    const QString texto = Edit.text().trimmed();
    if (!texto.isEmpty() && AsientoInicialGolden(texto))
        return true;
    Varios::Aviso(texto.isEmpty()
                      ? QStringLiteral("Debe indicar el Nº de Asiento en el que debe empezar la "
                                       "numeración en Golden")
                      : AvisoAsientoInicialGolden());
    Edit.setFocus();
    return false;
}
