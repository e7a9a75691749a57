/*
 * Turns cash-side journal lines into lines of the preview listing. Linea maps one ApunteCaja to
 * named columns on top of what LineaCaja builds. Agregar feeds the preview every line of an
 * ApuntesTraspaso, then every rejection notice.
 */
#include "ListadoCaja.h"

#include "run/LineaCaja.h"
#include "run/VistaPreviaApuntes.h"

namespace ListadoCaja {

LineaApunte Linea(const ApunteCaja& a)
{
    // DebeHaber 0 fills the debit account and amount columns, and any other value fills the credit
    // ones. An empty AmpliacionTotal becomes concept, space, extension: "Cobro" and "FV 12" give
    // "Cobro FV 12".
    return LineaCaja(
        a, {{QStringLiteral("NumeroFactura"), ValorOpcional(a.NumeroFactura)},
            {QStringLiteral("FechaFactura"), a.FechaFactura.toVariant()},
            {QStringLiteral("Contrapartida"), a.Contrapartida},
            {QStringLiteral("FacturaVenta"), a.Asiento},
            {QStringLiteral("DocumentoPago"), a.IdDocumento},
            {QStringLiteral("AmpliacionTotal"), a.AmpliacionTotal.isEmpty()
                                                    ? a.NombreConcepto + QLatin1Char(' ') + a.Ampliacion
                                                    : a.AmpliacionTotal},
            {a.DebeHaber == 0 ? QStringLiteral("CuentaDebe") : QStringLiteral("CuentaHaber"), a.CuentaContable},
            {a.DebeHaber == 0 ? QStringLiteral("ImporteDebe") : QStringLiteral("ImporteHaber"), a.ImporteApunte}});
}

void Agregar(VistaPreviaApuntes& Vista, const ApuntesTraspaso& Apuntes, bool NumeroPorAsiento)
{
    for (const ApunteCaja& a : Apuntes.Apuntes) {
        LineaApunte l = Linea(a);
        // The entry number is used as the line number, so every line of one entry carries the same
        // NumeroLinea.
        if (NumeroPorAsiento)
            l.Campos.emplace_back(QStringLiteral("NumeroLinea"), a.Asiento);
        Vista.Agregar(l);
    }
    // The notices are added only after all the lines.
    for (const QString& rechazo : Apuntes.Rechazos)
        Vista.Rechazar(rechazo);
}

} // namespace ListadoCaja
