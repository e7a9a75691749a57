#pragma once

#include "TFormListadoApuntes.h"

// The listing of the purchases window's previews (purchase and expense invoices): the lines
// grouped by invoice type ("Total Trapaso A" for purchases, whose lines are all type 0) and by
// invoice ("FacturaCompra"), under the fixed title "Traspaso Contable de Compras" and the
// closing "Total General ".
class TFormListadoApuntesCompras : public TFormListadoApuntes {
public:
    TFormListadoApuntesCompras();
};
