#pragma once

#include "MarcasTraspaso.h"

#include <QByteArray>

namespace db {
class IBDatabase;
}
namespace ui {
class LockWait;
}

// How finishing a run known only by its key ended, and the marks it did (when Marcado).
struct FinPorClave {
    FinTraspasoAnterior Fin = FinTraspasoAnterior::Ilegible;
    MarcasTraspaso Marcas;
};

// Finishes a run that died with its files in place, known only by its key (MarcasTraspaso::Clave:
// its record lost or damaged): its marks are read back from what it stored. The run delivered
// every line its header holds, and the documents those lines name. Ajeno when the key names no
// header of this database; YaMarcado when a line of it is marked (the run, or a finish of it,
// did its marks); Ilegible when the key is no key of ours, or when a line comes from a kind of
// document its lines do not name (the documents it marks cannot be told). Otherwise as
// TerminarTraspasoAnterior, whose errors it throws.
FinPorClave TerminarTraspasoPorClave(db::IBDatabase& Base, const QByteArray& Clave, ui::LockWait& Espera);
