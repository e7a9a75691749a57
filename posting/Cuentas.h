#pragma once

#include "Asiento.h"

#include <QString>

namespace Asentra {

class TDatos;

// The line's account completed to the company's digits (the account window asks for a code of
// the wrong length). False, after the notice, when no code of the right length was given: the
// document is not posted.
bool CompletarCuenta(TDatos& datos, Apunte& apunte, const QString& etiquetaDocumento);
// The counter-account ("Abono": none) completed the same way; a code left too long or the
// window cancelled refuses the document.
bool CompletarContrapartida(TDatos& datos, Apunte& apunte, const QString& etiquetaDocumento);

// Finds or creates the auxiliary account of the row and refreshes the party data of client,
// debtor and supplier accounts from the management database. Failures are notices; the
// posting goes on.
void PrepararCuentaAuxiliar(TDatos& datos, Apunte& apunte);

// Delivery-note reference of the invoice of a sales ("V") or purchase ("C") line.
QString ReferenciaAlbaran(TDatos& datos, const LineaTraspaso& linea);

// The party code inside an account code: the company's prefix removed from its start only
// (ignoring case); a code that does not start with it is returned as it is.
QString CodigoSinPrefijo(const QString& cuenta, const QString& prefijo);

} // namespace Asentra
