#pragma once

#include "db/IBStoredProc.h"

// A stored-procedure call that commits its transaction (commit-retaining) right after it runs.
// Callers set the input parameters, then call Preparar and Ejecutar.
class TvxIBStoredProc : public db::IBStoredProc {
public:
    TvxIBStoredProc();

    // Commit-retaining of an active transaction, then the prepare, which runs even when the
    // commit failed; the commit's error then reaches the caller.
    void Preparar();
    // Runs the procedure under the wait cursor and commits; any error reaches the caller
    // without the commit. The procedure is unprepared afterwards in every case.
    void Ejecutar();
};
