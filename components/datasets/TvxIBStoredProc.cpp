/*
 * Wraps a stored-procedure call. Preparar commits pending shared work and prepares the call;
 * Ejecutar then runs the procedure under a wait cursor, commits, and unprepares.
 */
#include "TvxIBStoredProc.h"

#include "VxServicios.h"

#include "db/IBTransaction.h"
#include "seam/WaitCursor.h"

#include <exception>

TvxIBStoredProc::TvxIBStoredProc()
{
    SetBufferChunks(100);
}

void TvxIBStoredProc::Preparar()
{
    std::exception_ptr errorCommit;
    db::IBTransaction* transaccion = Transaction();
    if (transaccion && transaccion->InTransaction()) {
        try {
            transaccion->CommitRetaining();
        } catch (...) {
            // Kept so that Prepare still runs; it is thrown afterwards.
            errorCommit = std::current_exception();
        }
    }
    Prepare();
    if (errorCommit)
        std::rethrow_exception(errorCommit);
}

void TvxIBStoredProc::Ejecutar()
{
    // The cursor ends when the method returns or throws.
    ui::WaitCursor cursor;
    try {
        ExecProc();
        db::IBTransaction* transaccion = Transaction();
        if (transaccion && transaccion->InTransaction())
            transaccion->CommitRetaining();
        vx::RecortarMemoria();
    } catch (...) {
        UnPrepare();
        throw;
    }
    UnPrepare();
}
