#pragma once

#include "db/IBTransaction.h"

namespace db {
class IBQuery;
}

// One reading of a selection as the database was when it began: a read-only snapshot
// transaction of its own on the management connection of TDatos (Datos), started when made and
// ended with this object. The rows a selection reads later (past a grid's first screen, or as a
// run walks to them) are those of the moment the list was opened: what another workstation
// adds, changes or posts meanwhile is not among them. The claim of the run decides about
// documents posted meanwhile.
//
// Kept only while the selection is being read: a snapshot held open holds back the engine's
// clean-up of old row versions. Datos must outlive it.
class LecturaInstantanea {
public:
    LecturaInstantanea();
    ~LecturaInstantanea();
    LecturaInstantanea(const LecturaInstantanea&) = delete;
    LecturaInstantanea& operator=(const LecturaInstantanea&) = delete;

    // Puts Consulta on this reading (instead of the program's transaction).
    void Poner(db::IBQuery& Consulta);

private:
    db::IBTransaction m_transaccion;
};
