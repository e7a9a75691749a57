#pragma once

#include "ContaPlusVariante.h"

// Which invoices a window's Golden files describe: the invoice windows write all four files
// (.FAC, .ASI, .CUE, .VEN), the cash windows only the entries and accounts.
enum class FacturasGolden { Ventas, Compras, Ninguna };

struct VarianteGolden {
    FacturasGolden Facturas = FacturasGolden::Ninguna;
    // The party whose tax id an account record carries: invoice windows, the line's invoice's
    // party on every account (no prefixes); cash windows, the line's document's party on the
    // accounts that begin with one of its prefixes (blank otherwise).
    TerceroContaPlus Tercero;
};
