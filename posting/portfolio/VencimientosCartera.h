#pragma once

#include "PreguntaVencimientos.h"

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class IBSQL;
}

namespace Asentra {

class TDatos;
struct LineaTraspaso;

// Settles the maturities that the collection or payment `linea` (journal row idDiario) paid.
// When they match no maturity, the person chooses in the pending-maturities window: with the
// choice made for the line in `respuestas`, that choice is written; without one, or when it no
// longer holds, throws PreguntaPendiente for the posting to ask with the entry undone.
void InsertarVencimientosCartera(TDatos& datos, int idDiario, const LineaTraspaso& linea,
                                 const RespuestasVencimientos& respuestas);

// A maturity of the accounting portfolio with what settling it needs of its portfolio row.
struct VencimientoCartera {
    int idCartera = 0;
    int idDiarioCartera = 0;   // journal row of the portfolio row; 0: none
    QString cuenta;            // CUENTA_CAR
    QString documento;         // DOCUMENTO_CAR
    int idVencimiento = 0;     // 0: a portfolio row without maturities
    int idTipoCartera = 0;
    int idDiario = 0;          // ID_DIARIO_VTO
    int numero = 0;            // PAGARENUMERO_VTO
    QDate fecha;
    double importe = 0.0;
    QString estado;
    QString banco;
    QString conceptoCodigo;
    QString conceptoDescripcion;
    QString codigoCartera;     // of its type
    QString nombreCartera;

    // Pending or returned: a collection or payment may still settle it.
    bool abierto() const { return estado == u"I" || estado == u"D"; }
};

// The maturity on the current row of a query over CARTERA and VTOSCARTERA that selects their
// columns under their own names (the portfolio type's code and name are left to the caller).
VencimientoCartera LeerVencimientoCartera(const db::IBSQL& fila);

// The concept a collection or payment line writes on the maturities it settles: its concept
// name followed by its extension, cut to the column.
QString ConceptoLiquidacion(const LineaTraspaso& linea);

// Settles `v` by `importe` on `fecha` with the concept of `linea` ("C" collected or "P" paid by
// `tipo`); a smaller amount settles that much and leaves the rest as a new pending maturity of
// the same portfolio row. Commits (retaining).
void SaldarVencimiento(TDatos& datos, const VencimientoCartera& v, double importe, const QDate& fecha,
                       const QString& tipo, const LineaTraspaso& linea);

} // namespace Asentra
