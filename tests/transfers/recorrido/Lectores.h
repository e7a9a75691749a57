#pragma once

#include "EntregaLeida.h"

namespace fb {
class Database;
}

// One reader per delivery layout. Each reads what landed (files in the link folder, the
// accounting journal) into the walk's common form; layout faults go to `errores`.
namespace recorrido {

// The Tevla5 fixed-width journal: 710 characters a record.
EntregaLeida leerTevla5(const QString& ruta);
// The Golden files "I" + short name + ".ASI", ".CUE" and, for invoices, ".FAC" and ".VEN".
EntregaLeida leerGolden(const QString& carpeta, const QString& nombreCorto, bool facturas);
// The Gextor comma-separated journal.
EntregaLeida leerGextor(const QString& ruta);
// The Ls-Conta file: IP, CR, LR, LA, PC and IC records.
EntregaLeida leerLsConta(const QString& ruta);
// The Conta Plus journal and subaccount tables (dBase III).
EntregaLeida leerContaPlus(const QString& diario, const QString& subcuentas);
// The rows of the accounting journal after `desdeId` (IDDIARIO_DIA), with the VAT book and
// portfolio left to the checks.
EntregaLeida leerDiario(fb::Database& ejercicio, int desdeId);

} // namespace recorrido
