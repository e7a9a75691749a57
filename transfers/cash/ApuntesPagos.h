#pragma once

#include "ApunteCaja.h"

#include <QDateTime>
#include <QString>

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
};

// The journal lines of the payments window from its selection table (SeleccionPagos): per
// document a credit on the bank (or "572" cash) and a debit on the supplier; with a fixed
// counterpart one credit on it for the whole transfer; with the breakdown one credit for the
// document and a debit per paid maturity. Every entry balances; a document whose lines would
// not (or whose account is empty or too wide) is left out with a notice.
ApuntesTraspaso GenerarApuntesPagos(db::DataSet& Seleccion, const OpcionesApuntesPagos& Opciones);
