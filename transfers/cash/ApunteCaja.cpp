/*
 * Checks and balances the entries of a cash document, and words the notice shown when a document
 * is refused.
 */
#include "ApunteCaja.h"

#include "ReglasCaja.h"

#include "fmt/Numbers.h"

#include <cmath>

namespace ReglasCaja {

namespace {

// DebeHaber 0 is debit and 1 is credit; an entry with any other value counts in neither total.
double Total(const std::vector<ApunteCaja>& Apuntes, int DebeHaber)
{
    double total = 0.0;
    for (const ApunteCaja& a : Apuntes)
        if (a.DebeHaber == DebeHaber)
            total += a.ImporteApunte;
    return total;
}

// Two decimals with thousands grouping, for the notice.
QString Importe(double valor) { return fmt::FormatFloat(QStringLiteral("#,##0.00"), valor); }

} // namespace

double TotalDebe(const std::vector<ApunteCaja>& Apuntes) { return Total(Apuntes, 0); }
double TotalHaber(const std::vector<ApunteCaja>& Apuntes) { return Total(Apuntes, 1); }

std::optional<QString> ComprobarApuntes(std::vector<ApunteCaja>& Apuntes, bool Cuadrar)
{
    for (const ApunteCaja& a : Apuntes) {
        // Returns the first fault found, in entry order. An entry without an account passes if its
        // amount rounds to zero.
        if (a.CuentaContable.isEmpty() && RedondearImporte(a.ImporteApunte) != 0.0)
            return QStringLiteral("el apunte de \"%1\" no tiene cuenta contable")
                .arg(a.NombreCuentaContable);
        for (const QString& cuenta : {a.CuentaContable, a.Contrapartida})
            if (cuenta.size() > AnchoCuenta)
                return QStringLiteral("la cuenta \"%1\" no cabe en %2 caracteres")
                    .arg(cuenta)
                    .arg(AnchoCuenta);
    }
    if (!Cuadrar || Apuntes.empty())
        return std::nullopt;
    const double diferencia = RedondearImporte(TotalDebe(Apuntes) - TotalHaber(Apuntes));
    if (diferencia == 0.0)
        return std::nullopt;
    // Up to 0.01 per entry is absorbed, and the tiny epsilon allows for the double sum. With two
    // entries, a debit of 100.00 and a credit of 99.98, the difference of 0.02 is within 0.02, so
    // the last entry, the credit, becomes 100.00.
    if (std::abs(diferencia) > 0.01 * static_cast<double>(Apuntes.size()) + 1e-9)
        return QStringLiteral("el debe (%1) y el haber (%2) no cuadran")
            .arg(Importe(TotalDebe(Apuntes)), Importe(TotalHaber(Apuntes)));
    // The caller's vector is changed in place.
    ApunteCaja& ultimo = Apuntes.back();
    ultimo.ImporteApunte = RedondearImporte(ultimo.DebeHaber == 0 ? ultimo.ImporteApunte - diferencia
                                                                  : ultimo.ImporteApunte + diferencia);
    return std::nullopt;
}

QString NombreDocumento(const QString& Serie, qint64 Numero, const QString& Tercero)
{
    const QString documento = QStringLiteral("El documento %1/%2").arg(Serie).arg(Numero);
    const QString tercero = Tercero.trimmed();
    // For series FC, number 3 and a blank party, this gives "El documento FC/3" with no brackets.
    return tercero.isEmpty() ? documento : documento + QStringLiteral(" (") + tercero + QLatin1Char(')');
}

QString AvisoRechazo(const QString& Documento, const QString& Motivo)
{
    return QStringLiteral("%1 no se traspasa: %2.").arg(Documento, Motivo);
}

} // namespace ReglasCaja
