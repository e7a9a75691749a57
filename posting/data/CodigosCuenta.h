#pragma once

#include <QString>

#include <optional>

namespace Asentra {

class TDatos;

// How a user types an account code in short: a ledger account and the number of the auxiliary
// account ("43001" → "4300001"), or a ledger account and a dot for the first ("430.") or two for
// the last ("430..") of its auxiliary accounts. Every text reaches the database as a parameter.

// The code with its ledger part (of 4, 3 or 2 characters, the longest that is a ledger account,
// with the next character when that is a digit from 1 to 9) and the number the remaining digits
// make, zeros between, to the company's digits. Without such a part, or when it cannot fit the
// company's digits, the code as it is.
QString CompletarCuenta(TDatos& datos, const QString& codigo);
// Nothing when neither the code nor a shorter start of it is a ledger account; else the code,
// or for a code ending in "." (".."), the first (last) auxiliary account starting with it.
std::optional<QString> ExpandirCuenta(TDatos& datos, const QString& codigo);
// The first auxiliary account starting with the typed text completed by CompletarCuenta (the
// first double quote dropped); empty when there is none.
QString BuscarCodigo(TDatos& datos, const QString& texto);

} // namespace Asentra
