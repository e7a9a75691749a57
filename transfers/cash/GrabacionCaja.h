#pragma once

#include <QString>

#include <optional>

// The header row of a cash-side transfer run (TRASPASOCONTABLE).
struct CabeceraCaja {
    QString TipoTraspaso;               // "Pago-Facturas", "Cobros-Directos"
    QString NombreFichero;
    QString ProgramaEnlace;
    QString SerieFacturaInicio;
    QString SerieFacturaFin;
    int NumeroFacturaInicio = 0;
    int NumeroFacturaFin = 0;
    QString ReferenciaTraspaso;
    std::optional<int> RepeticionTraspaso;  // the transfer this run repeats
    std::optional<int> Remesa;              // the remittance or collection part transferred
    QString RutaEnlaceContable;
    QString Notas;
    int GrupoEmpresas = 0;
};

namespace GrabacionCaja {

// A number edit's text as the header's 32-bit number columns hold it: an end beyond their range
// ("9999999999", no upper bound) is stored as 2147483647; anything but digits as 0.
int NumeroCabecera(const QString& Texto);

} // namespace GrabacionCaja
