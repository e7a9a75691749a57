/*
 * Implements the shared cash-side rules as stateless functions over strings and amounts.
 * LadoBancoCobro and LadoBancoAnticipo build on CuentaTesoreria and RellenarCuenta.
 */
#include "ReglasCaja.h"

#include "fmt/Conversion.h"
#include "fmt/Numbers.h"

#include <QStringList>

namespace ReglasCaja {

QString NumeroFacturaVto(const QString& FacturaVto)
{
    QString numero = FacturaVto;
    // Only one prefix is dropped: "++**X" keeps "**X".
    if (numero.startsWith(QLatin1String("++")) || numero.startsWith(QLatin1String("**")))
        numero.remove(0, 2);
    qsizetype corte = numero.indexOf(QLatin1Char('/'));
    if (corte < 0)
        corte = numero.indexOf(QLatin1Char('-'));
    // A "/" wins even when a "-" comes before it: "A-1/2" gives "A-1".
    return corte < 0 ? numero : numero.left(corte);
}

QString LimpiarNumeroFactura(const QString& NumFact)
{
    QString digitos;
    for (const QChar c : NumFact)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}

double RedondearImporte(double Importe)
{
    // The amount goes through its two-decimal text and back; when that text does not parse, the
    // amount is returned unchanged.
    return fmt::TryStrToFloat(fmt::FloatToStrFixed(Importe, 2)).value_or(Importe);
}

QString SerieApunte(const QString& Serie, const QString& ProgramaContable)
{
    if (ProgramaContable == QLatin1String("Tevla5 SQL") || Serie.size() <= 2)
        return Serie;
    return Serie.right(2);
}

ConceptoAmpliacion RepartirAmpliacion(const QString& NombreConcepto, const QString& Extension)
{
    constexpr int Columna = 20;
    ConceptoAmpliacion r{NombreConcepto.left(Columna), Extension};
    // Example: concept "Cobro" and extension "Factura A-12 cliente 300" give a gap of 15, so the
    // result is "CobroFactura A-12 cl" and "iente 300". A concept of 20 or more characters is only
    // cut and takes nothing.
    if (NombreConcepto.size() < Columna) {
        const qsizetype hueco = Columna - NombreConcepto.size();
        r.NombreConcepto += r.Ampliacion.left(hueco);
        r.Ampliacion.remove(0, hueco);
    }
    r.Ampliacion = r.Ampliacion.left(Columna);
    return r;
}

QString CuentaTesoreria(const QString& Cuenta)
{
    static const QStringList aceptadas = {QStringLiteral("572"), QStringLiteral("570"),
                                          QStringLiteral("520"), QStringLiteral("431"),
                                          QStringLiteral("432"), QStringLiteral("552")};
    // An account shorter than three characters, or an empty one, never matches and becomes "572".
    return aceptadas.contains(Cuenta.left(3)) ? Cuenta : QStringLiteral("572");
}

QString RellenarCuenta(const QString& Cuenta, bool ConBanco, int Digitos)
{
    if (ConBanco || Cuenta.size() >= Digitos)
        return Cuenta;
    return Cuenta.leftJustified(Digitos, QLatin1Char('0'));
}

LadoBanco LadoBancoCobro(const LadoBanco& BancoDocumento, const LadoBanco& BancoMovimiento,
                         const QString& CuentaCartera, const QString& CuentaContadoVentas,
                         int Digitos)
{
    LadoBanco lado;
    // The fallback to the portfolio or cash-sales account leaves Codigo empty, so padding applies:
    // with Digitos 8, "4310" becomes "43100000".
    if (!BancoDocumento.Cuenta.isEmpty())
        lado = BancoDocumento;
    else if (!BancoMovimiento.Cuenta.isEmpty())
        lado = BancoMovimiento;
    else
        lado.Cuenta = CuentaCartera.isEmpty() ? CuentaContadoVentas : CuentaCartera;
    lado.Cuenta = RellenarCuenta(CuentaTesoreria(lado.Cuenta), !lado.Codigo.isEmpty(), Digitos);
    return lado;
}

LadoBanco LadoBancoAnticipo(const LadoBanco& BancoMovimiento, const QString& PrefijoBancos,
                            int Digitos)
{
    LadoBanco lado = BancoMovimiento;
    // Example: prefix "572" and code "01" give "57201", which stays unpadded because the code is
    // set.
    if (lado.Cuenta.isEmpty())
        lado.Cuenta = PrefijoBancos + lado.Codigo;
    lado.Cuenta = RellenarCuenta(lado.Cuenta, !lado.Codigo.isEmpty(), Digitos);
    return lado;
}

} // namespace ReglasCaja
