#pragma once

#include "FabricaVentanasTraspaso.h"

// What tells each of the seven transfer windows apart in the frame they share.
const DescripcionVentanaTraspaso& DescripcionVentana(TipoVentanaTraspaso Tipo);

// The seven windows as the main window opens them.
FabricasVentanasTraspaso VentanasTraspaso();
