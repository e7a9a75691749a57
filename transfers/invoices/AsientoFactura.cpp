/*
 * Checks, balances and converts an invoice's journal entry. DescuadreAsiento sums debit minus
 * credit. CuadrarAsiento refuses over-long accounts and sends a small rounding difference to the
 * last base line. DocumentoDeAsiento turns the entry into the stored document, or throws its
 * refusal.
 */
#include "AsientoFactura.h"

#include "Varios.h"

#include "fmt/Numbers.h"

#include <QStringList>

#include <cmath>

namespace {

// Width of the account columns of a journal line.
constexpr int AnchoCuenta = 10;

// Thousands separators and two decimals, used in the refusal notice.
QString Importe(double Valor)
{
    return fmt::FormatFloat(QStringLiteral("#,##0.00"), Valor);
}

} // namespace

void AsientoFactura::Rechazar(const QString& Motivo)
{
    if (Rechazo.isEmpty())
        Rechazo = Motivo;
}

double DescuadreAsiento(const AsientoFactura& Asiento)
{
    double Descuadre = 0;
    for (const ApunteFactura& Apunte : Asiento.Apuntes)
        Descuadre += Apunte.DebeHaber == 0 ? Apunte.ImporteApunte : -Apunte.ImporteApunte;
    return Varios::Redondear(Descuadre, 2);
}

void CuadrarAsiento(AsientoFactura& Asiento)
{
    if (Asiento.Rechazado())
        return;
    for (const ApunteFactura& Apunte : Asiento.Apuntes) {
        for (const QString& Cuenta : {Apunte.CuentaContable, Apunte.Contrapartida}) {
            if (Cuenta.size() > AnchoCuenta) {
                Asiento.Rechazar(
                    QStringLiteral("la cuenta %1 tiene más de %2 caracteres").arg(Cuenta).arg(AnchoCuenta));
                return;
            }
        }
    }
    const double Descuadre = DescuadreAsiento(Asiento);
    if (Descuadre == 0)
        return;
    // One cent per line, plus a tiny margin so exactly that much still passes despite float error:
    // 4 lines allow 0.04.
    const double Tolerancia = 0.01 * static_cast<double>(Asiento.Apuntes.size()) + 1e-9;
    auto Base = Asiento.Apuntes.end();
    // Keeps overwriting, so Base ends at the last base line.
    for (auto it = Asiento.Apuntes.begin(); it != Asiento.Apuntes.end(); ++it)
        if (it->Clase == ClaseApunte::Base)
            Base = it;
    if (std::fabs(Descuadre) > Tolerancia || Base == Asiento.Apuntes.end()) {
        Asiento.Rechazar(QStringLiteral("el asiento no cuadra (Debe - Haber = %1)")
                             .arg(Importe(Descuadre)));
        return;
    }
    // With Descuadre 0.02, a debit base drops by 0.02 and a credit base gains 0.02; either way the
    // entry then balances.
    Base->ImporteApunte = Varios::Redondear(
        Base->DebeHaber == 0 ? Base->ImporteApunte - Descuadre : Base->ImporteApunte + Descuadre, 2);
}

DocumentoTraspaso DocumentoDeAsiento(const AsientoFactura& Asiento)
{
    if (Asiento.Rechazado())
        throw RechazoDocumento{Asiento.Rechazo, Asiento.Documento};
    DocumentoTraspaso Documento;
    Documento.Nombre = Asiento.Documento;
    for (const ApunteFactura& Apunte : Asiento.Apuntes) {
        LineaApunte Linea;
        Linea.CuentaContable = Apunte.CuentaContable;
        Linea.DebeHaber = Apunte.DebeHaber;
        Linea.Importe = Apunte.ImporteApunte;
        Linea.OrigenCuenta = Apunte.OrigenCuenta;
        Linea.Campos = Apunte.Columnas;
        // The counterpart goes after the line's own columns, and only when set.
        if (!Apunte.Contrapartida.isEmpty())
            Linea.Campos.emplace_back(QStringLiteral("CONTRAPARTIDA"), Apunte.Contrapartida);
        Documento.Lineas.push_back(std::move(Linea));
    }
    return Documento;
}
