#include "CamposFijos.h"
#include "Lectores.h"

#include <QFileInfo>

namespace recorrido {

namespace {

// The debit tail after field 33: "IV" or "IC" with the first due date, then "I", "1", "1", two
// empty fields and three VAT groups of five (base, rate, VAT, surcharge rate, surcharge).
void colaDebe(const QStringList& f, ApunteLeido& a)
{
    // An "IC" tail whose group is empty gives a due date without date, for the checks to judge.
    if (f.value(33) == QLatin1String("IC"))
        a.vencimientos << (f.value(37).isEmpty() ? VencimientoLeido{}
                                                 : VencimientoLeido{fecha(f.value(37)), importe(f.value(40)).value_or(-1)});
    for (qsizetype k = 34; k + 2 < f.size(); ++k) {
        if (f[k] != QLatin1String("I") || f[k + 1] != QLatin1String("1") || f[k + 2] != QLatin1String("1"))
            continue;
        for (qsizetype b = k + 5; b + 4 < k + 20 && b < f.size(); b += 5)
            if (!f[b].isEmpty())
                a.bases << BaseLeida{importe(f[b + 1]).value_or(-1), importe(f[b]).value_or(-1)};
        return;
    }
}

} // namespace

EntregaLeida leerGextor(const QString& ruta)
{
    EntregaLeida e;
    const QString nombre = QFileInfo(ruta).fileName();
    int n = 0;
    for (const QString& r : registrosDe(ruta, e.errores)) {
        ++n;
        const QStringList f = r.split(QLatin1Char(','));
        // Every field is followed by a comma; a credit record has 80 fields.
        if (!r.endsWith(QLatin1Char(',')) || f.size() < 34
            || (f[0] == QLatin1String("F") && f.size() != 81)) {
            e.errores << QStringLiteral("%1 registro %2: %3 campos").arg(nombre).arg(n).arg(f.size() - 1);
            continue;
        }
        ApunteLeido a;
        a.cuenta = f[2];
        a.haber = f[31] == QLatin1String("H");
        a.importe = importe(f[32]).value_or(0);
        if (!a.haber) {
            a.numero = f[3].section(QLatin1Char('/'), -1).toInt();   // the reference "series/number"
            a.nif = f[5];
            colaDebe(f, a);
        }
        e.apuntes << a;
    }
    return e;
}

} // namespace recorrido
