#pragma once

#include <QString>

namespace Asentra {

class TDatos;

// True when a cash-book row points at the VAT-book record: rewriting the record or its bases
// would leave those rows pointing at nothing and reopen the collected bases.
bool TieneLibroCaja(TDatos& datos, int idLibroIva);

enum class ResultadoReparacion {
    Reparado,
    SinRegistro,    // no record to repair
    ConLibroCaja,   // left alone: the cash book holds rows of it
    SinBases,       // no base could be written: the record keeps its rows and sums
};

// Rebuilds the base rows of VAT-book record IdLibroIva from the bases of management invoice
// IdDocumento ("V" sales, anything else purchases, whose intra-community bases are read when it
// has no ordinary ones), then its sums and its total (TotalFactura), in one transaction.
// Database errors pass on after the rollback.
ResultadoReparacion CuadrarBasesLibroIva(TDatos& datos, int IdDocumento, int IdLibroIva, double TotalFactura,
                                         const QString& CuentaContraPartida, const QString& OrigenDeDatos,
                                         const QString& Tipo);

enum class ResultadoVerificacion {
    Reescrito,
    SinAsiento,      // the invoice has no journal row to hang a record on
    ConLibroCaja,    // left alone: the cash book holds rows of its record
    SinRegistro,     // the rewrite wrote no record or no base: the old record stays
};

// Rewrites the VAT-book record of an invoice of origin TDatos::OrigenDeDatos from the
// management data: the old record of its journal row is deleted and a new one (with a new
// number) written, in one transaction. `serie` and `numero` are the invoice's own, for the
// internal number of a purchase record. Database errors pass on after the rollback.
ResultadoVerificacion ReescribirLibroIva(TDatos& datos, int idDocumento, const QString& serie,
                                         const QString& numero);

} // namespace Asentra
