#pragma once

#include <QDate>
#include <QtGlobal>
#include <QString>

#include <optional>

namespace Asentra {

class TDatos;

struct LineaTraspaso;

// The portfolio row and maturities of the journal row (Linea, Asiento) of an invoice's party
// line; `tipo` "C" receivables, "P" payables.
void InsertarCartera(TDatos& datos, int Linea, int Asiento, int IdDocumento, const QString& tipo,
                     const LineaTraspaso& linea);

// A journal row as the portfolio and the cash book read it back after posting it.
struct FilaDiario {
    int idDiario = 0;
    int asiento = 0;
    int linea = 0;
    QDate fecha;
    QString cuenta;
    QString contrapartida;
    QString documento;
    QString conceptoCodigo;
    QString conceptoNombre;
    double debe = 0.0;
    double haber = 0.0;
};

// The row (Asiento, Linea) of the journal, when the active user may see its account.
std::optional<FilaDiario> LeerDiarioImp(TDatos& datos, int asiento, int linea);
// The journal row idDiario, on the same condition.
std::optional<FilaDiario> LeerDiarioPorId(TDatos& datos, int idDiario);

// A maturity number of portfolio row idCartera not yet used (largest plus 1): maturity numbers
// have no generator.
int SiguientePagareNumero(TDatos& datos, int idCartera);

// An amount in whole cents (rounded half away from zero): portfolio and cash book compare and
// split money in cents.
qint64 Centimos(double importe);

// Attempts at one write of the portfolio before its error is passed on.
constexpr int kIntentosCartera = 3;

} // namespace Asentra
