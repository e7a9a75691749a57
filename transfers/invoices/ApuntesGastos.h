#pragma once

#include "ApuntesCompras.h"

#include <QDateTime>

#include <optional>

struct FacturaGastosTraspaso;

// The entry of one expense invoice of a shipment: the supplier on the credit side with the
// total, then per category (freight with and without VAT, duty, import VAT, two sundries) its
// VAT line and its base line, each category pair choosing by its flag whether the VAT and the
// base are apart (flag 1) or the whole amount goes to one line. Intra-community and import
// invoices self-assess the VAT (input debit, output credit). Every line carries origin "I".
// FechaFija, when given, is the date of every line. The settings are the purchases window's.
//
// Refused with a notice (nothing stored): a category with amounts and no VAT type, an import
// invoice whose pair flag 0 leaves the entry unbalanced, a non-zero amount whose account is
// empty, a supplier without a valid account and no account for various suppliers, and any
// difference beyond rounding (CuadrarAsiento).
AsientoFactura ApuntesFacturaGastos(const FacturaGastosTraspaso& Factura,
                                    const AjustesTraspasoCompras& Ajustes,
                                    const std::optional<QDateTime>& FechaFija,
                                    DestinoApuntes Destino);
