/*
 * Builds the closing texts of a posting run: the entry numbers written, collapsed into ranges;
 * what a stopped run left unposted; and what a run that a failure ended had posted. Each function
 * returns text for its caller to append and shows nothing itself.
 */
#include "AvisoFinTraspaso.h"

#include "ListaDocumentos.h"

#include <QStringList>

#include <algorithm>

namespace Asentra {

// The numbers are taken by value, so the sort below works on a copy and leaves the caller's order
// untouched.
QString AvisoFinTraspaso(std::vector<int> asientos)
{
    const QString cabecera = QStringLiteral("\r\n\r\nProceso de traspaso terminado.\t\n\r\n");
    if (asientos.empty())
        return cabecera + QStringLiteral("  No se ha generado ningún asiento.");
    std::sort(asientos.begin(), asientos.end());
    QStringList tramos;
    for (std::size_t i = 0; i < asientos.size();) {
        std::size_t j = i;
        // j advances while the next number is exactly one more. For example, 3, 4, 5, 7, 9 gives 3
        // to 5, 7 to 7 and 9 to 9, so a lone entry is shown as a range of one.
        while (j + 1 < asientos.size() && asientos[j + 1] == asientos[j] + 1)
            ++j;
        tramos << QStringLiteral("desde el Asiento nº.  ") + QString::number(asientos[i])
                      + QStringLiteral("  al Asiento nº.  ") + QString::number(asientos[j]);
        i = j + 1;
    }
    return cabecera + QStringLiteral("  Asientos generados:  ") + tramos.join(QStringLiteral(";\r\n  "));
}

namespace {

const QString PuedeRepetirse = QStringLiteral(
    "Puede repetir el traspaso para contabilizar lo que queda; lo ya contabilizado no se duplicará.");

// "el documento A" or "los 3 documentos: A, B, C".
QString Documentos(const QStringList& nombres)
{
    if (nombres.size() == 1)
        return QStringLiteral("el documento ") + nombres.front();
    return QStringLiteral("los %1 documentos: ").arg(nombres.size()) + nombres.join(QStringLiteral(", "));
}

} // namespace

QString AvisoDetenido(const QStringList& pendientes)
{
    const QString salto = QStringLiteral("\r\n");
    QString aviso = salto + salto + QStringLiteral("El traspaso se ha detenido.");
    // One pending document is named in the sentence itself, and none leaves only the repeat
    // advice. Several put the advice first and then a paragraph from ParrafoDocumentos, whose
    // one-document text can stay empty because that case has already returned.
    if (pendientes.size() == 1)
        return aviso + QStringLiteral(" Queda sin contabilizar el documento ") + pendientes.front()
               + QStringLiteral(". ") + PuedeRepetirse;
    if (pendientes.isEmpty())
        return aviso + QLatin1Char(' ') + PuedeRepetirse;
    return aviso + QLatin1Char(' ') + PuedeRepetirse + salto + salto
           + ParrafoDocumentos(pendientes, QString(),
                               QStringLiteral("Quedan sin contabilizar estos %1 documentos:"), salto);
}

QString AvisoInterrumpido(const QStringList& contabilizados, const QStringList& sinMarcar, bool quedan)
{
    QStringList frases;
    if (!contabilizados.isEmpty())
        frases << QStringLiteral("Antes de interrumpirse, el traspaso contabilizó y marcó ") + Documentos(contabilizados)
                      + QLatin1Char('.');
    if (sinMarcar.size() == 1)
        frases << QStringLiteral("Quedó contabilizado, pero sin marcar en la gestión, ") + Documentos(sinMarcar)
                      + QStringLiteral("; el próximo traspaso lo reconocerá como contabilizado.");
    else if (!sinMarcar.isEmpty())
        frases << QStringLiteral("Quedaron contabilizados, pero sin marcar en la gestión, ") + Documentos(sinMarcar)
                      + QStringLiteral("; el próximo traspaso los reconocerá como contabilizados.");
    // When nothing was posted or left unmarked, that is said instead of what remains. The repeat
    // advice follows only when documents are left.
    if (contabilizados.isEmpty() && sinMarcar.isEmpty())
        frases << QStringLiteral("El traspaso se ha interrumpido sin contabilizar ningún documento.");
    else if (quedan)
        frases << QStringLiteral("Los demás documentos del traspaso quedan sin contabilizar.");
    if (quedan)
        frases << PuedeRepetirse;
    return frases.join(QLatin1Char(' '));
}

} // namespace Asentra
