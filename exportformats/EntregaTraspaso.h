#pragma once

#include "AnfitrionTraspaso.h"

#include <QString>

#include <functional>

namespace os {
class FileError;
}

// The frame every writer runs in: first the folder `Carpeta` is taken for this delivery alone
// (os::DeliveryLock: while another delivery holds it, the progress window says "Esperando a que
// termine otra entrega en la carpeta …" and offers "Detener"; after a minute, or when stopped,
// the run ends with a notice, nothing written or marked); under that lock what interrupted
// deliveries left there is finished and `entregar` writes and delivers, adding the lines it
// delivered; the folder is let go before any notice is shown;
// then, unless the run repeats a transfer, the host marks them, and the host closes its
// datasets. Any exception out of `entregar` ends the progress, becomes one notice ("Aviso")
// naming `Destino` and the cause, and is rethrown as ui::SilentAbort; nothing is marked. A
// ui::SilentAbort from `entregar` (already reported) passes through.
struct OpcionesEntrega {
    QString Destino;               // the file or program, for the notice
    // The folder the files go to, held for the delivery; what interrupted deliveries left there
    // is finished first (TerminarEntregasInterrumpidas). Empty for a program.
    QString Carpeta;
    // First line of the notice of a failure other than a file's ("Error al generar " + Destino
    // when empty).
    QString AvisoFallo;
    bool Repeticion = false;
    bool OcultarAntesDeMarcar = false;
    // A link folder nothing can be written into shows already when it is taken for the
    // delivery: this throws the writer's own error for it, as its first file would have failed.
    // Empty: ErrorEntrega naming `Destino`.
    std::function<void(const os::FileError&)> FalloCarpeta;
};
void EjecutarEntrega(AnfitrionTraspaso& Anfitrion, const OpcionesEntrega& Opciones,
                     const std::function<void(LineasEntregadas&)>& entregar);
