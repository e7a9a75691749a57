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

QString AvisoSinMarcar(const QStringList& documentos)
{
    const bool uno = documentos.size() == 1;
    return (uno ? QStringLiteral("Este documento está contabilizado, pero no se ha podido marcar como "
                                 "contabilizado en la gestión porque otro usuario lo tenía en uso:")
                : QStringLiteral("Estos documentos están contabilizados, pero no se han podido marcar como "
                                 "contabilizados en la gestión porque otro usuario los tenía en uso:"))
           + QStringLiteral("\r\n\r\n  ") + documentos.join(QStringLiteral("\r\n  "))
           + (uno ? QStringLiteral("\r\n\r\nSe reconocerá como contabilizado en el próximo traspaso.")
                  : QStringLiteral("\r\n\r\nSe reconocerán como contabilizados en el próximo traspaso."));
}

QString NombreRemesa(const QString& tipoTraspaso)
{
    if (tipoTraspaso == u"RP")
        return QStringLiteral("la remesa de pagos del traspaso");
    if (tipoTraspaso == u"PC")
        return QStringLiteral("el parte de cobro del traspaso");
    return QStringLiteral("la remesa de cobros del traspaso");
}

} // namespace Asentra
