/*
 * Reads fixed-width delivery files. registrosDe turns a cp1252 file into its CR LF records and
 * adds layout faults to the caller's error list. comprobarLongitud checks each record's length.
 * campo cuts a field out of a record, and importe and fecha turn a field's text into an amount or
 * a date.
 */
#include "CamposFijos.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace recorrido {

QStringList registrosDe(const QString& ruta, QStringList& errores)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        errores << QStringLiteral("%1: no se puede leer").arg(QFileInfo(ruta).fileName());
        return {};
    }
    // The whole file is decoded at once. An empty file gives no records and no error, not even the
    // missing CR LF.
    const QString texto = QStringDecoder("windows-1252")(f.readAll());
    if (texto.isEmpty())
        return {};
    const QString nombre = QFileInfo(ruta).fileName();
    if (!texto.endsWith(QLatin1String("\r\n")))
        errores << QStringLiteral("%1: no acaba en CR LF").arg(nombre);
    QStringList registros = texto.split(QLatin1String("\r\n"));
    // A file that ends in CR LF leaves an empty last piece: "A\r\nB\r\n" splits into "A", "B" and
    // "", and only the first two are kept.
    if (registros.last().isEmpty())
        registros.removeLast();
    for (qsizetype i = 0; i < registros.size(); ++i)
        if (registros[i].contains(QLatin1Char('\r')) || registros[i].contains(QLatin1Char('\n')))
            errores << QStringLiteral("%1 registro %2: salto de línea dentro del registro").arg(nombre).arg(i + 1);
    return registros;
}

QString campo(const QString& registro, int desde, int hasta)
{
    // Both ends are included: campo(r, 5, 10) is mid(4, 6), six characters. A short record gives
    // fewer.
    return registro.mid(desde - 1, hasta - desde + 1);
}

std::optional<double> importe(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QDate fecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.contains(QLatin1Char('/'))) {
        const QStringList p = t.split(QLatin1Char('/'));
        if (p.size() != 3)
            return {};
        const int anio = p[2].toInt();
        // A year under 100 is read as 20yy, so "05/03/20" is 5 March 2020. A part that is not a
        // number reads as 0 and leaves the date invalid.
        return QDate(anio < 100 ? 2000 + anio : anio, p[1].toInt(), p[0].toInt());
    }
    // Without slashes, only ddmmyy and ddmmyyyy are read. Any other length gives an invalid date.
    if (t.size() == 6)
        return QDate(2000 + t.mid(4, 2).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
    if (t.size() == 8)
        return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
    return {};
}

void comprobarLongitud(const QString& fichero, const QStringList& registros, int longitud,
                       QStringList& errores)
{
    for (qsizetype i = 0; i < registros.size(); ++i)
        if (registros[i].size() != longitud)
            errores << QStringLiteral("%1 registro %2: %3 caracteres, no %4")
                           .arg(fichero).arg(i + 1).arg(registros[i].size()).arg(longitud);
}

} // namespace recorrido
