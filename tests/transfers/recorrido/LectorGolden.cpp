/*
 * Reads the files of a Golden delivery into the walk's common form: the journal (.ASI) and
 * accounts (.CUE) always, and the invoices (.FAC) and due dates (.VEN) only when asked. Each
 * file's records come from registrosDe, which notes its faults in e.errores. Fields are then cut
 * out by position. A wrong width is noted as an error, but the record is still read.
 */
#include "CamposFijos.h"
#include "Lectores.h"

namespace recorrido {

namespace {

// Three slots from position 133: a base is 64 characters, a missing one 66 blanks. The rate is
// written as its digits only (10,5 gives "105 "), so the reader gives those digits as a number.
QList<BaseLeida> basesGolden(const QString& r)
{
    QList<BaseLeida> bases;
    int desde = 133;
    for (int i = 0; i < 3; ++i) {
        const QString slot = r.mid(desde - 1, 66);
        // A slot with nothing but blanks moves the position by 66, not 64.
        if (slot.trimmed().isEmpty()) {
            desde += 66;
            continue;
        }
        // The rate comes from slot positions 15–18 and the base from 1–14. A base that cannot be
        // read becomes -1.
        bases << BaseLeida{campo(slot, 15, 18).trimmed().toDouble(), importe(campo(slot, 1, 14)).value_or(-1)};
        desde += 64;
    }
    return bases;
}

} // namespace

EntregaLeida leerGolden(const QString& carpeta, const QString& nombreCorto, bool facturas)
{
    EntregaLeida e;
    // The files share one stem. For example, folder "/d" and short name "EMP" give "/d/IEMP.ASI",
    // "/d/IEMP.CUE", and so on.
    const QString base = carpeta + QStringLiteral("/I") + nombreCorto;
    const QStringList asientos = registrosDe(base + QStringLiteral(".ASI"), e.errores);
    comprobarLongitud(QStringLiteral(".ASI"), asientos, 102, e.errores);
    for (const QString& r : asientos) {
        ApunteLeido a;
        a.asiento = campo(r, 1, 6).toInt();
        a.cuenta = campo(r, 11, 22).trimmed();
        // A line is a credit when its debit column (63–76) is blank. Its amount is then read from
        // 77–90.
        a.haber = campo(r, 63, 76).trimmed().isEmpty();
        a.importe = importe(a.haber ? campo(r, 77, 90) : campo(r, 63, 76)).value_or(0);
        e.apuntes << a;
    }
    const QStringList cuentas = registrosDe(base + QStringLiteral(".CUE"), e.errores);
    comprobarLongitud(QStringLiteral(".CUE"), cuentas, 67, e.errores);
    for (const QString& r : cuentas)
        e.cuentas << CuentaLeida{campo(r, 1, 12).trimmed(), campo(r, 54, 67).trimmed()};
    // Without invoices, the .FAC and .VEN files are never opened.
    if (!facturas)
        return e;
    for (const QString& r : registrosDe(base + QStringLiteral(".FAC"), e.errores)) {
        // .FAC records may be 324, 326, 328 or 330 characters long. Any other length, odd or out
        // of range, is noted, and the record is still read.
        if (r.size() < 324 || r.size() > 330 || (r.size() - 324) % 2 != 0)
            e.errores << QStringLiteral(".FAC: registro de %1 caracteres").arg(r.size());
        e.facturas << FacturaLeida{campo(r, 32, 43).trimmed(), importe(campo(r, 100, 113)).value_or(0),
                                   campo(r, 84, 97).trimmed(), basesGolden(r)};
    }
    const QStringList vencimientos = registrosDe(base + QStringLiteral(".VEN"), e.errores);
    comprobarLongitud(QStringLiteral(".VEN"), vencimientos, 109, e.errores);
    for (const QString& r : vencimientos)
        e.vencimientos << qMakePair(campo(r, 8, 19).trimmed(),
                                    VencimientoLeido{fecha(campo(r, 20, 27)), importe(campo(r, 30, 41)).value_or(-1)});
    return e;
}

} // namespace recorrido
