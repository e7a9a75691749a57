#pragma once

#include "Asiento.h"
#include "ModuloDatos.h"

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
// Client, debtor and supplier accounts: their party data follows the management database.
bool CuentaDeTercero(const QString& cuenta);

// Delivery-note reference of the invoice of a sales ("V") or purchase ("C") line.
QString ReferenciaAlbaran(TDatos& datos, const LineaTraspaso& linea);

// Inserts an auxiliary account (name cut to 50 characters, zero balances; a group or subgroup
// below 1 stays empty) and commits it; returns its id.
int CrearCuenta(TDatos& datos, const QString& cuenta, const QString& nombre, int idGrupo,
                int idSubgrupo, int criterioCaja);
// The auxiliary-data values of the party on the row of `tercero` (its NOMBRE, RAZONSOCIAL,
// address, NIF… columns): the razón social (else the name), address and e-mail cut to 50,
// locality to 35 and province to 25 characters.
Parametros ValoresDatosAuxiliares(db::IBSQL& tercero);
// Updates the auxiliary-data row idDatos, or inserts one for account idCuenta when idDatos is 0.
void EscribirDatosAuxiliares(TDatos& datos, int idCuenta, int idDatos, Parametros valores);

// The party code inside an account code: the company's prefix removed from its start only
// (ignoring case); a code that does not start with it is returned as it is.
QString CodigoSinPrefijo(const QString& cuenta, const QString& prefijo);

} // namespace Asentra
