#pragma once

#include "IntervaloDocumentos.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace db {
class DataSet;
class IBQuery;
class MemoryData;
}

// A range of codes chosen in two lookups; unset: "Todas"/"Todos".
using RangoCodigos = std::optional<std::pair<QString, QString>>;

// What the payments window selects: the criteria of its selection page and the company values
// the loading needs. Every value reaches the SQL as a parameter.
struct CriteriosPagos {
    int IdEmpresa = 0;
    // Item of "Sin Contabilizar" (0), "Contabilizados" (1), "Todos" (2).
    int Contabilizados = 0;
    // From (series, number) to (series, number).
    IntervaloDocumentos Documentos;
    RangoCodigos Carteras;
    RangoCodigos Proveedores;
    std::optional<std::pair<QDate, QDate>> Fechas;
    // "Desglose en contabilidad de los pagos agrupados".
    bool Desglose = false;
    QString PrefijoBancos;
    QString PrefijoProveedores;
};

// The selection of the payments window: the payment documents (DOCUMENTOSPAGO in state "C" of
// the company's purchase invoices) into the in-memory table the confirmation dialog shows and
// the journal lines read, one row per document or, with the breakdown, per paid maturity.
namespace SeleccionPagos {

// Declares the columns of the selection table (before it is opened).
void DeclararSeleccion(db::MemoryData& Seleccion);

// The selection query for these criteria (ordered by series code and document number).
void PrepararConsulta(db::IBQuery& Consulta, const CriteriosPagos& Criterios);

// Empties Seleccion and fills it from the open Consulta (PrepararConsulta); Vencimientos is run once per document for the breakdown. Sorted by document id, date,
// series and invoice number. Returns the sum of the amounts loaded.
double Cargar(db::MemoryData& Seleccion, db::IBQuery& Consulta, db::IBQuery& Vencimientos,
              const CriteriosPagos& Criterios);

// SQL of the maturities a payment document pays (parameter IdDocumento).
QString SqlVencimientos();

} // namespace SeleccionPagos
