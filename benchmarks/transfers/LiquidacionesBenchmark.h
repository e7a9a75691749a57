#pragma once

#include "EmpresaBenchmark.h"

namespace test {
class GestionFixtures;
}

namespace bench {

// Sales invoices whose due dates collection documents settle, and purchase invoices whose
// payment forecasts payment documents settle: their tables (the sales and purchases windows'
// companies copy the same ones).
const FacturasLiquidadas& FacturasVentaCobradas();
const FacturasLiquidadas& FacturasCompraPagadas();

// Where a template document goes: a remittance (0: none) and, for a collection, a collection
// part its movement belongs to (0: no movement).
struct DestinoDocumento {
    int remesa = 0;
    int parteCobro = 0;
    bool movimiento = false;
};

// A collection document of 121.00 settling both due dates of a new sales invoice; returns its id.
int DocumentoCobroLiquidador(test::GestionFixtures& fx, const DestinoDocumento& destino);
// A payment document of 121.00 settling both forecasts of a new purchase invoice; returns its id.
int DocumentoPagoLiquidador(test::GestionFixtures& fx, int remesa);

} // namespace bench
