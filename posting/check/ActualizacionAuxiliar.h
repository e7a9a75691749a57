#pragma once

#include <QString>

namespace Asentra {

class TDatos;

// Brings the auxiliary accounts of the accounting database up to date with the management
// parties: clients for Tipo "430", suppliers otherwise, in the code range CuentaDesde to
// CuentaHasta (each bound when not empty; neither with Todas_SN). Each account is named after
// the party as a new one would be (the razón social when the company asks for it and there is
// one, else the name; 50 characters), its auxiliary data rewritten or created, and a missing
// account created. A party's failure is a notice and the next follows; each party is committed
// on its own. Ends with the notice "Proceso Actualización de Datos Auxiliares Terminado.".
void ActualizarDatosAuxiliares(TDatos& datos, const QString& Tipo, const QString& CuentaDesde,
                               const QString& CuentaHasta, bool Todas_SN);

} // namespace Asentra
