/*
 * Pure helpers for the values of a VAT-book record: padding a number, splitting a supplier's
 * invoice number, the filing period, the operation, regime and invoice-type keys of a base, and
 * its exemption cause. None reads the database or the clock; the caller passes today's date into
 * PeriodoLiquidacion.
 */
#include "ValoresLibroIva.h"

namespace Asentra {

QString RellenarCerosSeisDigitos(const QString& texto)
{
    // isDigit accepts any Unicode digit, and the unicode() > '9' test narrows the first character
    // to ASCII 0 to 9. E.g. "12A" becomes "00012A", while "123456" is left as it is.
    if (texto.isEmpty() || texto.size() > 5 || !texto.front().isDigit()
        || texto.front().unicode() > '9')
        return texto;
    return texto.rightJustified(6, QLatin1Char('0'));
}

NumeroFacturaProveedor DividirNumeroFacturaProveedor(const QString& texto)
{
    const qsizetype barra = texto.indexOf(QLatin1Char('/'));
    NumeroFacturaProveedor r;
    // A slash at the very end is not a split, so "A/" stays whole as the number. E.g. "ABCDEF/77"
    // gives series "CDEF" (the last 4 of "ABCDEF") and number "77".
    if (barra >= 0 && barra + 1 < texto.size()) {
        r.serie = texto.left(barra);
        r.numero = texto.mid(barra + 1);
    } else {
        r.numero = texto;
    }
    if (r.serie.size() > 4)
        r.serie = r.serie.right(4);
    // left(15) also cuts a number taken whole, slash included.
    r.numero = r.numero.left(15);
    return r;
}

int PeriodoLiquidacion(const QString& soporRepercutido, const QDate& fechaAsiento, const QDate& hoy,
                       bool mensual)
{
    int mes = 0;
    if (soporRepercutido == u"R") {
        mes = fechaAsiento.month();
    } else {
        mes = hoy.month();
        // A monthly filer's supported record made on 20 March files in April; in December qMin
        // keeps the month at 12.
        if (mensual && hoy.day() > 15)
            mes = qMin(mes + 1, 12);
    }
    // The quarter comes from the month, e.g. (5 + 2) / 3 = 2 and (12 + 2) / 3 = 4.
    return mensual ? mes : (mes + 2) / 3;
}

ClavesBase ClavesDeBase(const QString& soporRepercutido, int claseIva, int basesAceptadas,
                        bool abono, bool rebu, bool rectificativa, bool sinIdentificacion,
                        bool arrendamiento, const QString& regimenAnterior)
{
    const bool soportado = soporRepercutido == u"S";
    ClavesBase c;
    c.claseOperacion = abono ? QStringLiteral("D") : claseIva == 6 ? QStringLiteral("I")
                                                                    : QStringLiteral("M");
    // A credit note stays "D" whatever the number of its bases.
    if (basesAceptadas > 1 && c.claseOperacion == u"M")
        c.claseOperacion = QStringLiteral("C");
    // These supported-VAT overrides run after the many-bases rule, so a supported base of class 6
    // or 5 gets "I" or "P" even on a credit note.
    if (soportado && claseIva == 6)
        c.claseOperacion = QStringLiteral("I");
    else if (soportado && claseIva == 5)
        c.claseOperacion = QStringLiteral("P");

    c.regimenEspecial = regimenAnterior;
    bool agrario = false;
    if (!soportado) {
        switch (claseIva) {
        case 1: case 5: case 6: c.regimenEspecial = QStringLiteral("01"); break;
        case 2: case 3: c.regimenEspecial = QStringLiteral("03"); break;
        case 4: c.regimenEspecial = QStringLiteral("05"); break;
        case 7: c.regimenEspecial = QStringLiteral("02"); break;
        default: break;
        }
    } else if (rebu) {
        c.regimenEspecial = QStringLiteral("03");
    } else {
        switch (claseIva) {
        case 1: case 4: case 6: case 7: c.regimenEspecial = QStringLiteral("01"); break;
        case 5: c.regimenEspecial = QStringLiteral("09"); break;
        case 2: c.regimenEspecial = QStringLiteral("13"); agrario = true; break;
        case 3: c.regimenEspecial = QStringLiteral("02"); break;
        default: break;
        }
    }
    // Classes 8 and 9 take "08" in either direction, over both the earlier choice and rebu.
    if (claseIva == 8 || claseIva == 9)
        c.regimenEspecial = QStringLiteral("08");
    // A lease overrides both the regime and the operation class chosen above.
    if (arrendamiento) {
        c.regimenEspecial = QStringLiteral("11");
        c.claseOperacion = QStringLiteral("R");
    }
    // Precedence is corrective first, then unidentified party, then the agrarian case, which only
    // a supported base of class 2 without rebu sets.
    c.tipoFactura = rectificativa       ? QStringLiteral("R1")
                    : sinIdentificacion ? QStringLiteral("F2")
                    : agrario           ? QStringLiteral("F5")
                                        : QStringLiteral("F1");
    return c;
}

QString CausaExencion(const QString& soporRepercutido, int claseIva, double porcentaje, double cuota)
{
    // Any nonzero rate or fee means a taxed base and no cause; both tests compare exactly with
    // 0.0. A zero-rate charged base of class 6 also gets none.
    if (porcentaje != 0.0 || cuota != 0.0)
        return {};
    if (soporRepercutido == u"R" && claseIva == 5)
        return QStringLiteral("E5");
    if (soporRepercutido == u"R" && claseIva == 6)
        return {};
    if (claseIva == 7)
        return QStringLiteral("E2");
    return QStringLiteral("E1");
}

} // namespace Asentra
