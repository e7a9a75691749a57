#pragma once

#include <QString>
#include <QStringList>

// How a notice of many documents names them: the first five, each on a line of its own after
// two blanks, then how many more there are ("  y 3 documentos más."), the lines joined by
// `Salto` (a notice's own line break).
QString ListaDocumentosNombrados(const QStringList& Nombres, const QString& Salto);
