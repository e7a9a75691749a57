#include "CamposFijos.h"
#include "Lectores.h"

#include <QFileInfo>

namespace recorrido {

namespace {

// Three VAT slots of 56 characters from position 236: blank slots (no base) and the zero
// slots of lines without VAT are skipped.
QList<BaseLeida> basesTevla5(const QString& r)
{
    QList<BaseLeida> bases;
    for (int i = 0; i < 3; ++i) {
        const QString slot = campo(r, 236 + i * 56, 235 + (i + 1) * 56);
        const auto base = importe(campo(slot, 9, 24));
        if (slot.trimmed().isEmpty() || !base || (*base == 0 && campo(slot, 5, 6) == QLatin1String("00")))
            continue;
        bases << BaseLeida{campo(slot, 5, 6).toDouble(), *base};
    }
    return bases;
}

// Twelve due-date slots of 24 characters from position 423; number "00" is an empty slot.
QList<VencimientoLeido> vencimientosTevla5(const QString& r)
{
    QList<VencimientoLeido> vtos;
    for (int i = 0; i < 12; ++i) {
        const QString slot = campo(r, 423 + i * 24, 422 + (i + 1) * 24);
        if (campo(slot, 1, 2) == QLatin1String("00"))
            continue;
        vtos << VencimientoLeido{fecha(campo(slot, 3, 8)), importe(campo(slot, 9, 24)).value_or(-1)};
    }
    return vtos;
}

} // namespace

EntregaLeida leerTevla5(const QString& ruta)
{
    EntregaLeida e;
    const QStringList registros = registrosDe(ruta, e.errores);
    const QString nombre = QFileInfo(ruta).fileName();
    comprobarLongitud(nombre, registros, 710, e.errores);
    for (const QString& r : registros) {
        ApunteLeido a;
        a.cuenta = campo(r, 68, 77).trimmed();
        a.haber = campo(r, 67, 67) == QLatin1String("H");
        a.importe = importe(campo(r, 150, 165)).value_or(0);
        a.numero = campo(r, 52, 57).toInt();
        a.bases = basesTevla5(r);
        a.vencimientos = vencimientosTevla5(r);
        e.apuntes << a;
    }
    return e;
}

} // namespace recorrido
