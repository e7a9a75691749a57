#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Small readers of the pieces the delivery layouts are made of, written from the layouts alone:
// records ended by CR LF in cp1252, zero-padded amounts with a decimal comma, dates without
// separators.
namespace recorrido {

// The records of a text file, without their CR LF. A record that holds a lone CR or LF, or a
// file that does not end with CR LF, is reported in `errores` with the file's name.
QStringList registrosDe(const QString& ruta, QStringList& errores);

// Characters `desde` (counted from 1) to `hasta` of a record; blanks are kept.
QString campo(const QString& registro, int desde, int hasta);

// "-000000001234,50", "0000000001234,500", "1234.50", "-1234,50    ": the amount; nullopt when
// the text is not a number.
std::optional<double> importe(const QString& texto);

// "050320" (ddmmyy), "05032020" (ddmmyyyy), "5/3/2020" or "05/03/20".
QDate fecha(const QString& texto);

// Records whose length is not `longitud` are reported as "<fichero> registro <n>: <longitud>".
void comprobarLongitud(const QString& fichero, const QStringList& registros, int longitud,
                       QStringList& errores);

} // namespace recorrido
