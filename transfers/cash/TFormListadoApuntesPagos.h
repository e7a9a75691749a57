#pragma once

#include "TFormListadoApuntes.h"

// The listing of the payments window's preview, under the fixed title "Traspaso Contable de
// Pagos": the lines grouped by invoice type ("Total Trapaso A"; payment lines are all type 0)
// and, inside it, by payment document ("DocumentoPago") with its "Total Apunte" sums. With a
// fixed counterpart the whole selection is one entry: there is no document group.
class TFormListadoApuntesPagos : public TFormListadoApuntes {
public:
    explicit TFormListadoApuntesPagos(bool ConContrapartidaFija);
};
