#pragma once

#include <QHash>

#include <memory>

namespace Asentra {

class VencimientosPendientes;

// The pending-maturities window waits for a person, so it is never shown while an entry is being
// written: the company's entry counter and the entry's rows would stay locked meanwhile for every
// other workstation. The step that needs it throws this with the maturities it loaded, as the
// entry sees them; the posting undoes the entry, asks with nothing held and writes the entry
// again, and the step then writes what the person chose. Not a std::exception: no step's guard
// may take it for a failure of its own.
struct PreguntaPendiente {
    std::shared_ptr<VencimientosPendientes> pendientes;
    // What the person chose before no longer holds: the maturities changed meanwhile.
    bool cambiada = false;
};

// What the person chose in the window, by transfer line, for one posting run: an answer outlives
// the attempts of its entry that are undone.
using RespuestasVencimientos = QHash<int, std::shared_ptr<const VencimientosPendientes>>;

} // namespace Asentra
