#include "RangoNumerosFactura.h"

#include "SeleccionVentas.h"
#include "Varios.h"

#include "seam/SilentAbort.h"

#include <QString>

void ExigirRangoNumerosFactura(bool Todas, const QString& Desde, const QString& Hasta)
{
    const std::optional<int> desde = NumeroFactura(Desde);
    const std::optional<int> hasta = NumeroFactura(Hasta);
    if (!desde || !hasta) {
        Varios::Aviso(QStringLiteral("Los números de factura desde y hasta deben ser números "
                                     "enteros."));
        throw ui::SilentAbort();
    }
    if (!Todas && *hasta < *desde) {
        Varios::Aviso(QStringLiteral("El número de factura hasta (%1) es menor que el número de "
                                     "factura desde (%2).\r\nCorrija el intervalo de facturas.")
                          .arg(*hasta)
                          .arg(*desde));
        throw ui::SilentAbort();
    }
}
