#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A reader of dBase III tables written from the file format alone (not the program's table
// class): the header gives the record count and lengths, the field descriptors the names and
// widths; every value is read as its text, blanks trimmed. Deleted records are skipped.
namespace recorrido {

struct TablaDbf {
    QStringList campos;                     // upper-case names, in file order
    QList<QMap<QString, QString>> registros;
    quint32 registrosCabecera = 0;          // the count the header declares
};

// Fails into `errores` (file not readable, header and size that disagree).
TablaDbf leerDbf(const QString& ruta, QStringList& errores);

} // namespace recorrido
