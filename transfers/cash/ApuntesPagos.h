#pragma once

#include "ApunteCaja.h"
#include "AsientosCaja.h"

#include <QDateTime>
#include <QString>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class DataSet;
}

// The settings of a payments run that shape its journal lines.
struct OpcionesApuntesPagos {
    QString ProgramaContable;
    QString CodigoConcepto;
    QString NombreConcepto;
    QString ContrapartidaFija;              // empty: each document its own bank line
    std::optional<QDateTime> FechaFija;     // unset: each document's date
    bool Desglose = false;                  // a credit line per document, a debit per maturity
    int MonedaEmpresa = 0;                  // for rows without currency
    // The preview's texts: the whole series code, the concept as configured, the extension
    // from the document's reference and the supplier, and (without breakdown) the long text
    // naming the invoices the document pays, from FacturasPagadas.
    bool VistaPrevia = false;
    std::function<QStringList(int IdDocumento)> FacturasPagadas;
};

// The journal lines of the payments window from its selection table (SeleccionPagos): per
// document a credit on the bank (or "572" cash) and a debit on the supplier; with a fixed
// counterpart one credit on it for the whole transfer; with the breakdown one credit for the
// document and a debit per paid maturity. Every entry balances; a document whose lines would
// not (or whose account is empty or too wide) is left out with a notice. The entries are built
// one at a time as the run stores them (AsientosCaja); the fixed counterpart's entry gives its
// lines one at a time. Opciones are copied.
std::unique_ptr<AsientosCaja> AsientosPagos(db::DataSet& Seleccion, const OpcionesApuntesPagos& Opciones);

// Every line at once, as the preview lists them.
ApuntesTraspaso GenerarApuntesPagos(db::DataSet& Seleccion, const OpcionesApuntesPagos& Opciones);

// The references of the invoices a payment document pays (the supplier's number, else
// "series/number"), in the order their maturities were stored; reads on the management
// connection of Datos.
std::function<QStringList(int IdDocumento)> LectorFacturasPagadas();

// The preview's long text of a line without breakdown: the concept, then per invoice its
// reference and the supplier's name while they fit in 40 characters; the first reference that
// does not fit still gets the name (cut to 40) and ends the text.
QString TextoFacturasPagadas(const QString& Concepto, const QStringList& Referencias,
                             const QString& Proveedor);
