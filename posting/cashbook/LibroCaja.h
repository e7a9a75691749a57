#pragma once

#include <QString>

namespace Asentra {

class TDatos;

// The cash-book rows of a collection ("CO"), advance ("AN") or payment ("PA") line written as
// the journal row (Linea, Asiento): the part of each invoice's VAT bases the money settled,
// in this year's book or, for an invoice of the previous year, in that one's.
void InsertarLibroCaja(TDatos& datos, int Linea, int Asiento, int IdDocumento, const QString& origen,
                       const QString& concepto, const QString& nombreCuenta, double importe);
// What the collection IdDocumentoCobro settled of invoices under the cash-basis regime; sets
// TDatos::ConceptoDelCobroRECC.
double CalcularCobroRECC(TDatos& datos, int IdDocumentoCobro);

} // namespace Asentra
