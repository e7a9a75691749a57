#pragma once

#include "DosEjercicios.h"

namespace Asentra {

class TDatos;

// One transaction for the writes of one unit of work (a document's posting, a repair): what was
// written before it is committed first; its writes are held (TDatos::ConfirmarContabilidad does
// not commit them, and a failing write passes on instead of being rolled back and tried again)
// and are committed by Confirmar, or rolled back when the scope ends without it (an error, or
// nothing worth keeping was written). The previous year's writes (the cash book brings its bases
// up to date) are held and committed with them: in two phases (DosEjercicios.h) when the unit
// wrote there, so that both years commit or neither, a crash between the commits included.
// What the unit changed of the call's memory (TDatos::AlDeshacer) is undone with its writes.
class TransaccionUnica {
public:
    explicit TransaccionUnica(TDatos& datos);
    ~TransaccionUnica();
    TransaccionUnica(const TransaccionUnica&) = delete;
    TransaccionUnica& operator=(const TransaccionUnica&) = delete;

    // Retener keeps the transaction open after the commit (a repair's caller goes on reading in
    // it); Terminar ends it, so that the engine can let go of the record versions it kept for it:
    // a posting commits one entry after another, and rewrites the entry counter for each.
    enum class Cierre { Retener, Terminar };
    // Throws fb::Error when the commit fails; the writes are then rolled back by the destructor.
    // A commit whose reply was lost but which the engine made counts as made: the previous
    // year's half goes the way the current year's journal says, decided at once on new
    // attachments, as the next call's start would decide it; when the previous year's own commit
    // fails, it is committed at once on a new attachment.
    void Confirmar(Cierre cierre = Cierre::Retener);

private:
    // After a failed commit of the current year, whether the entry stands after all: the
    // previous year's half is then committed; when it does not, rolled back; when that cannot be
    // told, left in limbo for the next call's start.
    bool ConfirmadaTrasFallo(const MitadPendiente& mitad);
    void ConfirmarEjercicioAnterior(const MitadPendiente& mitad);

    TDatos& m_datos;
    bool m_abierta = true;
};

} // namespace Asentra
