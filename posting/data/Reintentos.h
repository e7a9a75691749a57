#pragma once

#include "ModuloDatos.h"

#include "fb/Error.h"

#include <chrono>

namespace Asentra {

// How long an entry, or the marks of a document, wait at most for rows another workstation
// holds (its own entry being written, its marks of the same documents, the management program's
// user editing one) before they are given up: long enough for another workstation's entries and
// marks, which hold their rows for a moment each, short enough for a bookkeeper to sit through
// while the progress window says why, and its stop button ends it sooner.
constexpr std::chrono::seconds kEsperaOtroPuesto{45};

// Firebird's codes of a lock conflict with another user's transaction (also when a wait for it
// ran out): the work is undone and attempted again.
inline bool EsConflicto(long codigo)
{
    return fb::isLockConflict(codigo);
}

// Firebird's codes of a unique-key violation (constraint, unique index): another user wrote the
// same key first.
inline bool EsClaveDuplicada(long codigo)
{
    return codigo == 335544665 || codigo == 335544349;
}

// Runs one statement of a transaction that waits on locks (TDatos::EsperarBloqueos) again when
// it met a row that another transaction changed and committed while it waited: the engine
// undid the statement alone, and run again it reads the row as now committed (an entry counter
// further on, a line marked already). Other failures, and conflicts that outlast a few
// attempts, pass on.
template <typename Sentencia>
auto TrasEsperar(Sentencia sentencia) -> decltype(sentencia())
{
    constexpr int kIntentos = 5;
    for (int intento = 1;; ++intento) {
        try {
            return sentencia();
        } catch (const fb::Error& e) {
            if (!EsConflicto(e.code()) || intento >= kIntentos)
                throw;
        }
    }
}

// Runs one write of the accounting database and commits it (retaining); a failure is rolled
// back and the write attempted again, up to `intentos` times, after which its error passes on.
// Inside a repair's own transaction the write is not committed here and a failure passes on
// at once: rolling back there would throw away the repair's earlier writes.
template <typename Escritura>
void Reintentar(TDatos& datos, int intentos, Escritura escritura)
{
    for (int intento = 1;; ++intento) {
        try {
            datos.IBTContabilidad.ensureStarted();
            escritura();
            datos.ConfirmarContabilidad();
            return;
        } catch (...) {
            if (datos.RetenerConfirmaciones > 0)
                throw;
            if (datos.IBTContabilidad.Active())
                datos.IBTContabilidad.RollbackRetaining();
            if (intento >= intentos)
                throw;
        }
    }
}

} // namespace Asentra
