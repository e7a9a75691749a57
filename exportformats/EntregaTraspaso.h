#pragma once

#include "AnfitrionTraspaso.h"

#include <QString>

#include <functional>

// The frame every writer runs in: first what interrupted deliveries left in `Carpeta` is
// finished; `entregar` writes and delivers, adding the lines it delivered;
// then, unless the run repeats a transfer, the host marks them, and the host closes its
// datasets. Any exception out of `entregar` ends the progress, becomes one notice ("Aviso")
// naming `Destino` and the cause, and is rethrown as ui::SilentAbort; nothing is marked. A
// ui::SilentAbort from `entregar` (already reported) passes through.
struct OpcionesEntrega {
    QString Destino;               // the file or program, for the notice
    // The folder the files go to: what interrupted deliveries left there is finished first
    // (TerminarEntregasInterrumpidas). Empty for a program.
    QString Carpeta;
    // First line of the notice of a failure other than a file's ("Error al generar " + Destino
    // when empty).
    QString AvisoFallo;
    bool Repeticion = false;
    bool OcultarAntesDeMarcar = false;
};
void EjecutarEntrega(AnfitrionTraspaso& Anfitrion, const OpcionesEntrega& Opciones,
                     const std::function<void(LineasEntregadas&)>& entregar);
