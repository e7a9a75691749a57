#pragma once

#include "cash/ApunteCaja.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace test {

// A line as the tables of expected lines write it: side, account, name and amount
// ("H 5720001 BANCO DEMO 100.00").
QString Resumen(const ApunteCaja& Apunte);
QStringList Resumenes(const std::vector<ApunteCaja>& Apuntes);

// The stored lines of a transfer, in id order, one text each with every column the cash-side
// windows write: NUMEROLINEA, DEBEHABER, CUENTACONTABLE, NOMBRECUENTACONTABLE, IMPORTEAPUNTE,
// CONTRAPARTIDA, ORIGENDATOS, IDDOCUMENTO, DOCUMENTO, NUMEROFACTURA, CODIGOSERIEFACTURA,
// CODIGOCONCEPTO, NOMBRECONCEPTO, AMPLIACION, NUMERODIARIO, MONEDAFACTURA, STATUS,
// REGIMENCRITERIOCAJA_SN, joined by "|". Reads through the data module's connection.
QStringList LineasGuardadas(int IdTraspaso);

} // namespace test
