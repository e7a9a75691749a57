#pragma once

#include <QString>
#include <QStringList>

// How a notice of many documents names them: the first five, each on a line of its own after
// two blanks, then how many more there are ("  y 3 documentos más."), the lines joined by
// `Salto` (a notice's own line break).
QString ListaDocumentosNombrados(const QStringList& Nombres, const QString& Salto);

// A paragraph of a notice about documents: its heading (`Uno` for one document, `Varios` with
// "%1" for how many), a blank line, and the documents named as above.
QString ParrafoDocumentos(const QStringList& Nombres, const QString& Uno, const QString& Varios,
                          const QString& Salto);
