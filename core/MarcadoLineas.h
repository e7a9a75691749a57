#pragma once

#include "LineasEntregadas.h"

namespace db {
class IBDatabase;
class IBTransaction;
}

// Sets STATUS 1 on the journal lines of transfer `IdTraspaso` that a delivery handed over and
// are still pending: all its pending lines, or those `Lineas` names. Leaves the commit to the
// caller; database errors throw. Returns how many lines it marked.
int MarcarLineasEntregadas(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso,
                            const LineasEntregadas& Lineas);

// Whether transfer `IdTraspaso` has journal lines and every one of them is marked (STATUS 1):
// its documents were marked with them. Database errors throw.
bool TraspasoMarcado(db::IBDatabase& Base, db::IBTransaction& Transaccion, int IdTraspaso);
