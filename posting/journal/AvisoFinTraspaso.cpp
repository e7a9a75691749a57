#include "AvisoFinTraspaso.h"

#include <QStringList>

#include <algorithm>

namespace Asentra {

QString AvisoFinTraspaso(std::vector<int> asientos)
{
    const QString cabecera = QStringLiteral("\r\n\r\nProceso de traspaso terminado.\t\n\r\n");
    if (asientos.empty())
        return cabecera + QStringLiteral("  No se ha generado ningún asiento.");
    std::sort(asientos.begin(), asientos.end());
    QStringList tramos;
    for (std::size_t i = 0; i < asientos.size();) {
        std::size_t j = i;
        while (j + 1 < asientos.size() && asientos[j + 1] == asientos[j] + 1)
            ++j;
        tramos << QStringLiteral("desde el Asiento nº.  ") + QString::number(asientos[i])
                      + QStringLiteral("  al Asiento nº.  ") + QString::number(asientos[j]);
        i = j + 1;
    }
    return cabecera + QStringLiteral("  Asientos generados:  ") + tramos.join(QStringLiteral(";\r\n  "));
}

QString AvisoDetenido(const QStringList& pendientes)
{
    QString aviso = QStringLiteral("\r\n\r\nEl traspaso se ha detenido.");
    if (!pendientes.isEmpty())
        aviso += (pendientes.size() == 1 ? QStringLiteral(" Queda sin contabilizar el documento ")
                                         : QStringLiteral(" Quedan sin contabilizar los documentos "))
                 + pendientes.join(QStringLiteral(", ")) + QLatin1Char('.');
    return aviso + QStringLiteral(" Puede repetir el traspaso para contabilizar lo que queda; "
                                  "lo ya contabilizado no se duplicará.");
}

} // namespace Asentra
