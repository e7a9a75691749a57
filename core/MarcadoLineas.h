#pragma once

#include "LineasEntregadas.h"

#include <utility>
#include <vector>

namespace db {
class IBDatabase;
class IBSQL;
class IBTransaction;
}

// Sets STATUS 1 on the journal lines of transfer `IdTraspaso` that a delivery handed over and
// are still pending: all its pending lines, or those `Lineas` names. Leaves the commit to the
// caller; database errors throw. Returns how many lines it marked.
int MarcarLineasEntregadas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                            const LineasEntregadas& Lineas);

// The keys of the lines `Lineas` names as runs of consecutive keys: every pending line of transfer
// `IdTraspaso` (one run from the lowest to the highest key), or the lines it names.
std::vector<std::pair<int, int>> TramosDeLineas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                                               const LineasEntregadas& Lineas);
// Sets STATUS 1 on the pending lines of transfer `IdTraspaso` whose keys lie in `Tramos`. Leaves
// the commit to the caller; database errors throw. Returns how many lines it marked.
int MarcarTramosDeLineas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                         const std::vector<std::pair<int, int>>& Tramos);

// Runs `Sentencia` (prepared, with :Desde, :Hasta and :IdTraspaso) once per range of line keys
// in `Tramos`, for transfer `IdTraspaso`. Returns how many rows it touched; database errors throw.
int EjecutarPorTramos(db::IBSQL& Sentencia, const std::vector<std::pair<int, int>>& Tramos, int IdTraspaso);

// Whether transfer `IdTraspaso` has journal lines and every one of them is marked (STATUS 1):
// its documents were marked with them. Database errors throw.
bool TraspasoMarcado(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso);
