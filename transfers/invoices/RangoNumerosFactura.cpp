/*
 * Parses invoice-number texts and checks a typed range, showing a notice and aborting silently on
 * the first bad end before the order of the two ends is checked.
 */
#include "RangoNumerosFactura.h"

#include "IntervaloDocumentos.h"
#include "Varios.h"

#include "seam/SilentAbort.h"

#include <QString>

#include <limits>

std::optional<int> NumeroFactura(const QString& Texto)
{
    bool ok = false;
    const qlonglong n = Texto.trimmed().toLongLong(&ok);
    // The text parses as 64-bit first so that overflow is caught: "3000000000" parses but exceeds
    // 2147483647, so it yields nothing, and so does empty text.
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

void ExigirRangoFacturas(const QString& Desde, const QString& Hasta, const IntervaloDocumentos& Intervalo)
{
    for (const QString& texto : {Desde, Hasta})
        if (!texto.trimmed().isEmpty() && !NumeroFactura(texto)) {
            Varios::Aviso(QStringLiteral("Los números de factura desde y hasta deben ser números "
                                         "enteros."));
            throw ui::SilentAbort();
        }
    ExigirIntervaloOrdenado(Intervalo, QStringLiteral("La factura hasta (%1) es anterior a la factura "
                                                      "desde (%2).\r\nCorrija el intervalo de facturas."));
}
