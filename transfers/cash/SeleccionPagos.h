#pragma once

#include "IntervaloDocumentos.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

class SeleccionDiferida;

namespace db {
class DataSet;
class IBQuery;
}

// A range of codes chosen in two lookups; unset: "Todas"/"Todos".
using RangoCodigos = std::optional<std::pair<QString, QString>>;

// How a select of documents is read: the pick list of the range ends shows them by series and
// number; the selection reads them by document id, the order it keeps, so that the engine
// hands over the first documents as it walks the documents' key instead of sorting the year.
enum class OrdenDocumentos { SerieNumero, Documento };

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
void DeclararSeleccion(db::DataSet& Seleccion);

// The query of the documents of these criteria, in the given order. Read by series and
// number it gives a document once per supplier of its invoices; by document, once per
// maturity it pays, with that maturity's invoice.
void PrepararConsulta(db::IBQuery& Consulta, const CriteriosPagos& Criterios,
                      OrdenDocumentos Orden = OrdenDocumentos::SerieNumero);

// Opens Seleccion on the documents of these criteria, read as they are shown (on the
// management connection of Datos): one row per document or, with the breakdown, per paid
// maturity, sorted by document id, date, series and invoice number. A document loaded whole
// takes its supplier, currency and invoice from one of its selected maturities: that of its
// first invoice by series and number (then by forecast), wherever the engine stores it.
void Abrir(SeleccionDiferida& Seleccion, const CriteriosPagos& Criterios);

// SQL of the maturities a payment document pays (parameter IdDocumento).
QString SqlVencimientos();

} // namespace SeleccionPagos
