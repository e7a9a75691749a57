#pragma once

#include "run/FilasConsulta.h"

#include <QString>

#include <memory>

// The selects a sales invoice's lines and side rows share, for the invoices whose ids lie
// between the parameters Desde and Hasta (a ConsultaBloque).

// The invoices with their client, portfolio, series and VAT regime (an invoice lacking one of
// them gives no row). ConCobro: once per collection address of the client, by address id
// (once, without bank, when it has none), with the client's columns of the side rows
// (EMAIL1, EMAIL2, FAX, TELEFONO2, REGIMEN_INV_SUJETO_PASIVO_SN, REGIMENCRITERIOCAJA_CLIENTE,
// CODIGOBANCO, NOMBREBANCO).
// Keyed by IDFACTURASVENTA.
std::unique_ptr<ConsultaBloque> ConsultaFacturasVenta(bool ConCobro);

// The invoices' VAT bases, each invoice's by id; FACTURA is the invoice, IVA its VAT type.
// Read with TiposIvaVenta joined, they carry their VAT type's columns (IDTABLAIVA NULL when
// it is missing).
QString SqlBasesIvaVenta();
TablaUnida TiposIvaVenta();
