/*
 * Reads an Ls-Conta file one record at a time and dispatches on the first two characters. LA
 * records become journal lines, CR records invoices, LR records bases of the invoice before them,
 * PC records due dates, and IC records accounts. Each type has its width checked, and the record
 * is still read when that width is wrong. IP records are passed over, and any other type is
 * reported.
 */
#include "CamposFijos.h"
#include "Lectores.h"

#include <QFileInfo>

namespace recorrido {

// Widths of the records the layout fixes (the IP header carries free-length texts).
// LA is one shorter while no client line has given the regime code.
EntregaLeida leerLsConta(const QString& ruta)
{
    EntregaLeida e;
    const QString nombre = QFileInfo(ruta).fileName();
    int n = 0;
    for (const QString& r : registrosDe(ruta, e.errores)) {
        // Record numbers start at 1 and only serve the error messages.
        ++n;
        const QString tipo = r.left(2);
        // Notes the file, record number, type, actual width and expected width when the record is
        // not exactly the expected size.
        const auto longitud = [&](int esperada) {
            if (r.size() != esperada)
                e.errores << QStringLiteral("%1 registro %2 (%3): %4 caracteres, no %5")
                                 .arg(nombre).arg(n).arg(tipo).arg(r.size()).arg(esperada);
        };
        if (tipo == QLatin1String("LA")) {
            longitud(109);
            ApunteLeido a;
            a.cuenta = campo(r, 11, 22).trimmed();
            // Only an "H" at position 78 makes a credit line; anything else counts as a debit.
            a.haber = campo(r, 78, 78) == QLatin1String("H");
            a.importe = importe(campo(r, 81, 93)).value_or(0);
            e.apuntes << a;
        } else if (tipo == QLatin1String("CR")) {
            longitud(230);
            // A CR starts an invoice with no value in its third field and no bases. The LR records
            // that follow fill in the bases.
            e.facturas << FacturaLeida{campo(r, 32, 43).trimmed(), importe(campo(r, 155, 167)).value_or(0),
                                       std::nullopt, {}};
        } else if (tipo == QLatin1String("LR")) {
            longitud(77);
            // An LR that comes before any CR has no invoice to join, so it is reported and
            // dropped.
            if (e.facturas.isEmpty())
                e.errores << QStringLiteral("%1 registro %2: LR sin CR").arg(nombre).arg(n);
            else
                e.facturas.last().bases << BaseLeida{importe(campo(r, 29, 33)).value_or(-1),
                                                     importe(campo(r, 16, 28)).value_or(-1)};
        } else if (tipo == QLatin1String("PC")) {
            longitud(163);
            e.vencimientos << qMakePair(campo(r, 3, 14).trimmed(),
                                        VencimientoLeido{fecha(campo(r, 44, 51)), importe(campo(r, 52, 64)).value_or(-1)});
        } else if (tipo == QLatin1String("IC")) {
            longitud(278);
            e.cuentas << CuentaLeida{campo(r, 3, 14).trimmed(), campo(r, 75, 89).trimmed()};
        } else if (tipo != QLatin1String("IP")) {
            e.errores << QStringLiteral("%1 registro %2: tipo \"%3\"").arg(nombre).arg(n).arg(tipo);
        }
    }
    return e;
}

} // namespace recorrido
