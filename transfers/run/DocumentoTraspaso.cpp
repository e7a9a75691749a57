#include "DocumentoTraspaso.h"

#include "Varios.h"

#include "fmt/Numbers.h"

#include <cmath>

namespace {

QString Importe(double valor) { return fmt::FormatFloat(QStringLiteral("#,##0.00"), valor); }

} // namespace

void MarcarFinAsiento(DocumentoTraspaso& Documento)
{
    if (!Documento.Lineas.empty())
        MarcarFinAsiento(Documento.Lineas.back());
}

void MarcarFinAsiento(LineaApunte& Ultima)
{
    Ultima.Campos.emplace_back(QStringLiteral("ULTIMA_LINEA_APUNTE"), QStringLiteral("S"));
}

void EntregarAsientoPorLineas(const std::function<void(const DestinoLinea&)>& Lineas,
                              const DestinoLinea& Destino)
{
    std::optional<LineaApunte> anterior;
    Lineas([&](const LineaApunte& l) {
        if (anterior)
            Destino(*anterior);
        anterior = l;
    });
    if (anterior) {
        MarcarFinAsiento(*anterior);
        Destino(*anterior);
    }
}

std::optional<QString> CuadrarDocumento(DocumentoTraspaso& Documento)
{
    double debe = 0;
    double haber = 0;
    for (const LineaApunte& linea : Documento.Lineas) {
        if (linea.Importe != 0 && linea.CuentaContable.trimmed().isEmpty()) {
            QString causa = QStringLiteral("el apunte de ") + Importe(linea.Importe)
                            + QStringLiteral(" no tiene cuenta contable");
            if (!linea.OrigenCuenta.isEmpty())
                causa += QStringLiteral(" (") + linea.OrigenCuenta
                         + QStringLiteral(" está vacía)");
            return causa;
        }
        (linea.DebeHaber == 0 ? debe : haber) += linea.Importe;
    }
    const double diferencia = Varios::RedondearValor(debe - haber, 0.001);
    if (diferencia == 0)
        return std::nullopt;
    const auto lineas = static_cast<double>(Documento.Lineas.size());
    // The small margin keeps a difference of exactly one cent per line inside the limit.
    if (std::fabs(diferencia) > 0.01 * lineas + 1e-9)
        return QStringLiteral("el debe y el haber no cuadran (diferencia ") + Importe(diferencia)
               + QStringLiteral(")");
    LineaApunte& ultima = Documento.Lineas.back();
    const double ajustado =
        ultima.DebeHaber == 0 ? ultima.Importe - diferencia : ultima.Importe + diferencia;
    ultima.Importe = Varios::RedondearValor(ajustado, 0.01);
    return std::nullopt;
}
