/*
 * Turns amounts, integers, percentages, texts and dates into the fixed-width pieces of the export
 * records. Each amount is first checked to be a finite number and then split by
 * fmt::toDecimalDigits into its sign and digits. The digits are written straight into a
 * zero-filled buffer from its right end. Integer and percentage fields go through alinearDerecha,
 * which pads on the left with zeros or keeps only the rightmost characters. Dates are built digit
 * by digit from the day, month and year, so the regional date format plays no part.
 */
#include "Formateadores.h"

#include "Varios.h"
#include "fmt/DecimalDigits.h"
#include "fmt/Numbers.h"

#include <cmath>

ErrorFormato::ErrorFormato(const QString& mensaje) : std::runtime_error(mensaje.toStdString()) {}

QString ErrorFormato::Mensaje() const { return QString::fromStdString(what()); }

namespace {

// The shortest text of the value, used only inside error messages.
QString texto(double valor)
{
    return fmt::FloatToStr(valor);
}

// NaN and the infinities throw here, before any conversion, so they never turn into digits or into
// a partly written field.
void comprobarNumero(double valor)
{
    if (!std::isfinite(valor))
        throw ErrorFormato(QStringLiteral("El valor %1 no es un número").arg(texto(valor)));
}

// How many characters cifras writes for `d`.
qsizetype anchoCifras(const fmt::DecimalDigits& d, int decimales)
{
    // A value with one or no integer digits still gets one integer position, so 0.5 with 2
    // decimals is written as "0,50" and not ",50".
    const int enteras = d.exponent > 1 ? d.exponent : 1;
    // 1234.5 with 2 decimals: 4 integer digits plus the comma and 2 decimals gives 7 characters.
    return enteras + (decimales > 0 ? decimales + 1 : 0);
}

// The integer digits and the decimals of |valor| rounded to `decimales`, without sign, written
// to the anchoCifras characters that end at `fin`.
void cifras(const fmt::DecimalDigits& d, int decimales, QChar* fin)
{
    // Writing starts anchoCifras characters before `fin`, so the caller must have checked that
    // this much room exists; whatever lies to the left of that point is left as the caller filled
    // it.
    QChar* c = fin - anchoCifras(d, decimales);
    const int enteras = d.exponent > 1 ? d.exponent : 1;
    for (int posicion = 1 - enteras; posicion <= 0; ++posicion)
        *c++ = QLatin1Char(d.isZero() ? '0' : d.digitAt(posicion));
    if (decimales > 0) {
        *c++ = QLatin1Char(',');
        for (int posicion = 1; posicion <= decimales; ++posicion)
            *c++ = QLatin1Char(d.isZero() ? '0' : d.digitAt(posicion));
    }
}

QString alinearDerecha(const QString& t, int longitud)
{
    // A width of zero or less gives an empty string.
    if (longitud <= 0)
        return {};
    // A text that is too long keeps its rightmost characters, so 1234567 in width 6 gives
    // "234567".
    if (t.size() >= longitud)
        return t.right(longitud);
    return QString(longitud - t.size(), QLatin1Char('0')) + t;
}

} // namespace

QString TextoImporte(double Valor, int Decimales)
{
    // With 2 decimals the mask is "#,##0.00", and with none it is "#,##0".
    const QString mascara = QStringLiteral("#,##0")
                            + (Decimales > 0 ? QLatin1Char('.') + QString(Decimales, QLatin1Char('0')) : QString());
    return fmt::FormatFloat(mascara, Valor);
}

QString PasarNumeroDecimalACadena(double CantidadEntera, int LongitudCadena, int NumeroDecimales)
{
    comprobarNumero(CantidadEntera);
    const fmt::DecimalDigits d = fmt::toDecimalDigits(CantidadEntera, NumeroDecimales);
    // A negative amount needs one padding position for its sign.
    const qsizetype necesarios = anchoCifras(d, NumeroDecimales) + (d.negative ? 1 : 0);
    // -1234.5 in width 16 with 2 decimals needs 7 + 1 = 8 positions and fits; in width 7 it
    // throws.
    if (necesarios > LongitudCadena)
        throw ErrorFormato(QStringLiteral("El importe %1 no cabe en %2 posiciones")
                               .arg(TextoImporte(CantidadEntera, NumeroDecimales))
                               .arg(LongitudCadena));
    // Built in place: every amount of every record comes through here.
    QString resultado(LongitudCadena, QLatin1Char('0'));
    // Only the rightmost positions are overwritten, so the positions to their left keep their '0'
    // padding.
    cifras(d, NumeroDecimales, resultado.data() + resultado.size());
    if (d.negative)
        resultado[0] = QLatin1Char('-');
    return resultado;
}

QString PasarImporteQuinceMasCero(double Importe)
{
    // 15 characters plus the appended "0" gives 16.
    return PasarNumeroDecimalACadena(Importe, 15, 2) + QLatin1Char('0');
}

QString PasarNumeroEnteroCadena(qint64 CantidadEntera, int LongitudCadena)
{
    return alinearDerecha(QString::number(CantidadEntera), LongitudCadena);
}

QString PasarPorcentajeACadena(double CantidadDecimal, int LongitudCadena)
{
    comprobarNumero(CantidadDecimal);
    QString t = fmt::FloatToStr(CantidadDecimal);
    // Both separators are removed, so 5.2 becomes "52" whichever separator the text uses.
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char(','));
    return alinearDerecha(t, LongitudCadena);
}

qint64 EnteroRedondeado(double Valor)
{
    comprobarNumero(Valor);
    const fmt::DecimalDigits d = fmt::toDecimalDigits(Valor, 0);
    // 18 digits always fit in a qint64; a 19th digit could overflow it.
    if (d.exponent > 18)
        throw ErrorFormato(QStringLiteral("El valor %1 es demasiado grande").arg(texto(Valor)));
    qint64 resultado = 0;
    for (int posicion = 1 - d.exponent; posicion <= 0; ++posicion)
        resultado = resultado * 10 + (d.digitAt(posicion) - '0');
    return d.negative ? -resultado : resultado;
}

QString LimpiarFormatoNumeroSinComa(const QString& Numero)
{
    QString resultado;
    for (const QChar c : Numero)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            resultado += c;
    // An input with no digits still gives "0", so the field is never empty.
    return resultado.isEmpty() ? QStringLiteral("0") : resultado;
}

QString QuitarIntro(const QString& cadena)
{
    QString resultado = cadena;
    resultado.remove(QLatin1Char('\r'));
    resultado.remove(QLatin1Char('\n'));
    return resultado;
}

QString Texto(const QString& Valor, int Longitud)
{
    QString resultado = Valor;
    Varios::RellenarCadena(Longitud, resultado);
    return resultado;
}

QString RellernarCerosIzda(const QString& Texto, int L)
{
    return alinearDerecha(Texto, L);
}

// Every record carries two or three dates: one conversion of the day number, no format string.
QString FechaDDMMAA(const QDate& Fecha)
{
    if (!Fecha.isValid())
        return QStringLiteral("000000");
    int anio = 0;
    int mes = 0;
    int dia = 0;
    Fecha.getDate(&anio, &mes, &dia);
    // The extra +100 keeps the two year digits non-negative even for a negative year: -1 gives
    // ((-1) + 100) % 100 = 99.
    const int aa = ((anio % 100) + 100) % 100;
    const char16_t cifras[] = {char16_t(u'0' + dia / 10),   char16_t(u'0' + dia % 10),
                               char16_t(u'0' + mes / 10),   char16_t(u'0' + mes % 10),
                               char16_t(u'0' + aa / 10),    char16_t(u'0' + aa % 10)};
    // The six UTF-16 code units are read as six QChars; 5 March 2020 gives "05", "03" and "20".
    return QString(reinterpret_cast<const QChar*>(cifras), 6);
}

QString FechaDDMMAAAA(const QDate& Fecha)
{
    if (!Fecha.isValid())
        return QStringLiteral("00000000");
    // The year is zero-padded to 4 digits, so year 987 becomes "0987".
    return QStringLiteral("%1%2%3")
        .arg(Fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(Fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(Fecha.year(), 4, 10, QLatin1Char('0'));
}
