/*
 * Builds the text of a notice about several documents: up to five names indented by two blanks, a
 * line counting the rest, and for the paragraph form a heading with a blank line above the names.
 */
#include "ListaDocumentos.h"

#include <algorithm>

namespace {

// A notice of many documents names this many of them and counts the rest.
constexpr qsizetype kNombrados = 5;

} // namespace

QString ListaDocumentosNombrados(const QStringList& Nombres, const QString& Salto)
{
    QStringList lista;
    for (qsizetype i = 0; i < std::min(Nombres.size(), kNombrados); ++i)
        lista << QStringLiteral("  ") + Nombres[i];
    // Example: with 8 names, 5 are listed and resto is 3, giving the plural line; with 6 names
    // resto is 1 and the singular line is used; with 5 or fewer nothing is added.
    const qsizetype resto = Nombres.size() - lista.size();
    if (resto == 1)
        lista << QStringLiteral("  y 1 documento más.");
    else if (resto > 1)
        lista << QStringLiteral("  y %1 documentos más.").arg(resto);
    return lista.join(Salto);
}

QString ParrafoDocumentos(const QStringList& Nombres, const QString& Uno, const QString& Varios,
                          const QString& Salto)
{
    // An empty list also takes Varios, with 0 as its count.
    const QString cabeza = Nombres.size() == 1 ? Uno : Varios.arg(Nombres.size());
    return cabeza + Salto + Salto + ListaDocumentosNombrados(Nombres, Salto);
}
