#pragma once

#include "TFormTraspasoContable.h"

#include <functional>
#include <map>

class QWidget;

// How the main window reaches the transfer windows without knowing their classes: per window,
// its header pair, its global reference and the creation of its one instance inside the container (which owns it
// and which the creation stores into the global reference).
struct FabricaVentanaTraspaso {
    // The header pair the window writes through, positioned before it is shown.
    ParTraspaso Par;
    std::function<TFormTraspasoContable*()> Instancia;
    std::function<TFormTraspasoContable*(QWidget* Contenedor)> Crear;
};
using FabricasVentanasTraspaso = std::map<TipoVentanaTraspaso, FabricaVentanaTraspaso>;
