/*
 * Parses a dBase III file held fully in memory: the fixed header gives record count, header length
 * and record length, each 32-byte field descriptor after it adds a field at the next offset, and
 * records are then cut by those offsets.
 */
#include "LectorDbf.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace recorrido {

namespace {

// Reads an unsigned little-endian integer: bytes 0x10 0x01 give 0x0110, so 272.
quint32 entero(const QByteArray& b, int desde, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b[desde + i]);
    return v;
}

} // namespace

TablaDbf leerDbf(const QString& ruta, QStringList& errores)
{
    TablaDbf t;
    const QString nombre = QFileInfo(ruta).fileName();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        errores << nombre + QStringLiteral(": no se puede leer");
        return t;
    }
    const QByteArray datos = f.readAll();
    // Fewer than 33 bytes cannot hold the 32-byte header and a terminator.
    if (datos.size() < 33) {
        errores << nombre + QStringLiteral(": sin cabecera");
        return t;
    }
    t.registrosCabecera = entero(datos, 4, 4);
    const quint32 cabecera = entero(datos, 8, 2);
    const quint32 longitud = entero(datos, 10, 2);
    struct Campo {
        QString nombre;
        int desde;
        int ancho;
    };
    QList<Campo> campos;
    int desde = 1;   // byte 0 of a record is its delete mark
    // Descriptors run every 32 bytes from offset 32 until the header ends or the 0x0D terminator
    // is reached.
    for (int d = 32; d + 32 <= int(cabecera) && datos[d] != '\r'; d += 32) {
        const QByteArray n = datos.mid(d, 11);
        const int ancho = quint8(datos[d + 16]);
        // A field name is the up to 11 bytes before its first NUL.
        campos << Campo{QString::fromLatin1(n.left(n.indexOf('\0') < 0 ? 11 : n.indexOf('\0'))).toUpper(), desde, ancho};
        t.campos << campos.last().nombre;
        desde += ancho;
    }
    // A width mismatch is reported but records are still cut by the summed offsets.
    if (quint32(desde) != longitud)
        errores << nombre + QStringLiteral(": los campos suman %1 bytes y el registro %2").arg(desde).arg(longitud);
    if (qint64(cabecera) + qint64(t.registrosCabecera) * longitud > datos.size())
        errores << nombre + QStringLiteral(": el fichero es más corto que sus %1 registros").arg(t.registrosCabecera);
    QStringDecoder cp1252("windows-1252");
    for (quint32 i = 0; i < t.registrosCabecera; ++i) {
        const qint64 r = qint64(cabecera) + qint64(i) * longitud;
        // Reading stops at the first record that would run past the end of the data, already
        // reported above.
        if (r + longitud > datos.size())
            break;
        // Records whose delete mark is '*' are skipped.
        if (datos[r] == '*')
            continue;
        QMap<QString, QString> valores;
        for (const Campo& c : campos)
            valores[c.nombre] = QString(cp1252(datos.mid(r + c.desde, c.ancho))).trimmed();
        t.registros << valores;
    }
    return t;
}

} // namespace recorrido
