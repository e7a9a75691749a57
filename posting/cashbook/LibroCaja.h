#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace Asentra {

class TDatos;
struct LineaTraspaso;

// The cash-book rows of a collection ("CO"), advance ("AN") or payment ("PA") line written as
// the journal row (Linea, Asiento): the part of each invoice's VAT bases the money settled,
// in this year's book or, for an invoice of the previous year, in that one's.
void InsertarLibroCaja(TDatos& datos, int Linea, int Asiento, int IdDocumento, const QString& origen,
                       const QString& concepto, const QString& nombreCuenta, double importe);
// What the collection IdDocumentoCobro settled of invoices under the cash-basis regime; sets
// TDatos::ConceptoDelCobroRECC.
double CalcularCobroRECC(TDatos& datos, int IdDocumentoCobro);

// What the collection and payment documents of some lines had settled (TDatos::LiquidadoCaja)
// before an attempt of their entry: an attempt that is undone gives back what it settled, or the
// next one would find nothing left to settle and write no cash-book row.
using LiquidadoCajaGuardado = QHash<QString, std::optional<QHash<int, qint64>>>;
LiquidadoCajaGuardado GuardarLiquidadoCaja(const TDatos& datos, const std::vector<const LineaTraspaso*>& lineas);
void RestaurarLiquidadoCaja(TDatos& datos, const LiquidadoCajaGuardado& guardado);

} // namespace Asentra
