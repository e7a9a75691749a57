/*
 * Builds the fixed-width Golden records by joining fields fitted by Texto, PasarNumeroEnteroCadena
 * and the date formatters. Every amount goes through ImporteGolden, so an amount too long for its
 * field throws ErrorFormato instead of being cut. The invoice record repeats the line's
 * counterpart account in each of its VAT slots.
 */
#include "GoldenRegistros.h"

#include "Formateadores.h"

#include "fmt/Numbers.h"

#include <cmath>

namespace {

// The first four characters of the FechaDDMMAA text of the date.
QString ddmm(const QDate& fecha)
{
    return FechaDDMMAA(fecha).left(4);
}

// The digits of a percentage's text in four positions (21 "21  ", 10.5 "105 ").
QString digitos4(double porcentaje)
{
    return Texto(LimpiarFormatoNumeroSinComa(fmt::FloatToStr(porcentaje)), 4);
}

// One VAT slot of the invoice record: base, VAT percentage, VAT amount, surcharge percentage,
// surcharge amount, the fixed "S1" and the line's counterpart account, in that order.
QString ranura(const BaseGolden& b, const QString& contrapartida)
{
    return ImporteGolden(b.BaseImponible, 14) + digitos4(b.PorcentajeIva) +
           ImporteGolden(b.ImporteIva, 14) + digitos4(b.PorcentajeRecargo) +
           ImporteGolden(b.ImporteRecargo, 14) + QStringLiteral("S1") + Texto(contrapartida, 12);
}

} // namespace

QString ImporteGolden(double importe, int ancho)
{
    // NaN, infinities and magnitudes of 1e15 or more are rejected before formatting. The width
    // check below then rejects any shorter value whose text is longer than ancho.
    if (!std::isfinite(importe) || std::fabs(importe) >= 1e15)
        throw ErrorFormato(QStringLiteral("El importe %1 no cabe en %2 posiciones.")
                               .arg(TextoImporte(importe, 2))
                               .arg(ancho));
    const QString texto = fmt::FloatToStrFixed(importe, 2);
    // A text longer than the field throws rather than being cut. For example, -1234.5 gives
    // "-1234,50", which is 8 characters and fits a width of 14.
    if (texto.size() > ancho)
        throw ErrorFormato(QStringLiteral("El importe %1 no cabe en %2 posiciones.")
                               .arg(TextoImporte(importe, 2))
                               .arg(ancho));
    return texto.leftJustified(ancho, QLatin1Char(' '));
}

QString RegistroFacturaGolden(const LineaGolden& l, bool asientosDesdeFacturas, const QString& nif,
                              const std::vector<BaseGolden>& bases)
{
    // The second character is "S" when entries come from invoices and "N" otherwise. The date is
    // written twice: first as day and month only, then in full.
    QString r = QStringLiteral("E") + (asientosDesdeFacturas ? QLatin1Char('S') : QLatin1Char('N')) +
                PasarNumeroEnteroCadena(l.Asiento, 6) + ddmm(l.Fecha) + FechaDDMMAA(l.Fecha) +
                Texto(l.Ampliacion, 11) + QStringLiteral("  ") + Texto(l.Cuenta, 12) +
                Texto(l.NombreCuenta, 40) + Texto(nif, 14) + QStringLiteral("  ") +
                ImporteGolden(l.Importe, 14) + QString(19, QLatin1Char('0'));
    // There are always exactly three slots. Bases after the third are not written, and each
    // missing slot is filled with blanks.
    for (std::size_t i = 0; i < 3; ++i)
        r += i < bases.size() ? ranura(bases[i], l.Contrapartida) : QString(66, QLatin1Char(' '));
    return r;
}

QString RegistroAsientoGolden(const LineaGolden& l, bool documentoEnAmpliacion)
{
    const QString blancos(14, QLatin1Char(' '));
    const QString importe = ImporteGolden(l.Importe, 14);
    // Haber decides the column: a debit amount comes first and is followed by 14 blanks, while a
    // credit amount follows the blanks.
    return PasarNumeroEnteroCadena(l.Asiento, 6) + ddmm(l.Fecha) + Texto(l.Cuenta, 12) +
           Texto(l.Concepto, 20) +
           (documentoEnAmpliacion ? PasarNumeroEnteroCadena(l.Documento, 6) + blancos
                                  : Texto(l.Ampliacion, 20)) +
           (l.Haber ? blancos + importe : importe + blancos) + Texto(l.Contrapartida, 12);
}

QString RegistroCuentaGolden(const LineaGolden& l, const QString& nif)
{
    return Texto(l.Cuenta, 12) + Texto(l.NombreCuenta, 40) + QStringLiteral("S") + Texto(nif, 14);
}

QString RegistroVencimientoGolden(const LineaGolden& l, const QDate& vencimiento, double importe)
{
    // An empty portfolio type becomes "01". A longer type keeps only its first two characters.
    const QString cartera = l.TipoCartera.isEmpty() ? QStringLiteral("01") : l.TipoCartera;
    return PasarNumeroEnteroCadena(l.Asiento, 6) + QStringLiteral("C") + Texto(l.Cuenta, 12) +
           FechaDDMMAAAA(vencimiento) + Texto(cartera.left(2), 2) + ImporteGolden(importe, 12) +
           QString(18, QLatin1Char(' ')) +
           Texto(QStringLiteral("Factura Nº.") + PasarNumeroEnteroCadena(l.Documento, 6), 50);
}
