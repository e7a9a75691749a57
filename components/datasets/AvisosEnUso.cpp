/*
 * Builds the Spanish texts shown while a run waits on rows another user holds, and the notice
 * listing documents posted without their mark.
 */
#include "AvisosEnUso.h"

QString TextoEsperaEnUso()
{
    return QStringLiteral("Esperando a que otro usuario termine de usar estos datos…");
}

QString TextoEsperaEnUso(const QString& Primero, std::size_t EnUso)
{
    // EnUso counts the first document too, so the rest is EnUso - 1: 2 gives " y 1 documento más",
    // 4 gives " y 3 documentos más", and 0 or 1 add nothing.
    const QString otros = EnUso == 2  ? QStringLiteral(" y 1 documento más")
                          : EnUso > 2 ? QStringLiteral(" y %1 documentos más").arg(EnUso - 1)
                                      : QString();
    return TextoEsperaEnUso() + QStringLiteral("\nEn uso: ") + Primero + otros + QLatin1Char('.');
}

QString AvisoSinMarcar(const QStringList& Documentos)
{
    // One document picks the singular wording in both sentences; any other count, an empty list
    // included, gets the plural.
    const bool uno = Documentos.size() == 1;
    return (uno ? QStringLiteral("Este documento está contabilizado, pero no se ha podido marcar como "
                                 "contabilizado en la gestión porque otro usuario lo tenía en uso:")
                : QStringLiteral("Estos documentos están contabilizados, pero no se han podido marcar como "
                                 "contabilizados en la gestión porque otro usuario los tenía en uso:"))
           + QStringLiteral("\r\n\r\n  ") + Documentos.join(QStringLiteral("\r\n  "))
           + (uno ? QStringLiteral("\r\n\r\nSe reconocerá como contabilizado en el próximo traspaso.")
                  : QStringLiteral("\r\n\r\nSe reconocerán como contabilizados en el próximo traspaso."));
}
