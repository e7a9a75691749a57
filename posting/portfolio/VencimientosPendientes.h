#pragma once

#include "Cartera.h"
#include "LineaTraspaso.h"
#include "VencimientosCartera.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace Asentra {

class TDatos;

// One maturity listed in the pending-maturities window.
struct FilaPendiente {
    VencimientoCartera vencimiento;
    int linea = 0;                 // row number as loaded
    bool cobrar = false;           // CobrarSN: settled by this collection or payment
    double importeACobrar = 0.0;   // amount settled now
};

// What the rows of a maturities grid can be sorted by.
enum class CampoVencimiento {
    Linea, CodigoCartera, NombreCartera, Banco, Descripcion, FechaVto, Numero, Importe, Estado, Cobrar,
    ImporteACobrar
};
// Sorts `filas` by `campo` (texts ignoring case); rows that tie keep their order. Ticks and
// settled amounts travel with their rows.
void OrdenarFilas(std::vector<FilaPendiente>& filas, CampoVencimiento campo, bool ascendente);

// The portfolio row the window heads with (the account's first).
struct CabeceraCartera {
    int idCartera = 0;
    QString cuenta;
    QString nombre;
    QString documento;
    QString nif;
    QDate fechaEmision;
    int idCuentaAuxiliar = 0;
    double importeFactura = 0.0;
};

// The first portfolio row of `cuenta` (by number), with the name and tax id of its auxiliary
// account; idCartera 0 when the account has none.
CabeceraCartera LeerCabeceraCartera(TDatos& datos, const QString& cuenta);
// Deletes portfolio row idCartera and its maturities in one transaction.
void BorrarCartera(TDatos& datos, int idCartera);
// The maturities `condicion` selects (a WHERE clause on VTOSCARTERA VC joined to CARTERA CA),
// in `orden`, with their portfolio type's code and name, numbered from 1 as loaded and ticked
// when settled (neither pending "I" nor returned "D").
std::vector<FilaPendiente> LeerFilasVencimientos(TDatos& datos, const QString& condicion,
                                                 const QString& orden,
                                                 const std::vector<std::pair<QString, QVariant>>& parametros);

// What the pending-maturities window does, without widgets: the open maturities of a party's
// account, which of them a collection or payment line settles and by how much, and the writing
// of that choice. The window only chooses: the choice is written later, with the line's entry
// (Escribir), so leaving without Aceptar settles nothing. Methods that refuse return the notice
// to show (empty when done); database failures throw fb::Error.
class VencimientosPendientes {
public:
    // `tipo` "C" collections or "P" payments; `importe` what the line leaves to settle; `diario`
    // the journal row a split maturity's rest is dated and linked by.
    VencimientosPendientes(TDatos& datos, const QString& tipo, double importe, const LineaTraspaso& linea,
                           std::optional<FilaDiario> diario);

    // Reads the open maturities ("I", "D") of every portfolio row of the account, by number.
    void Cargar(const QString& cuenta);

    const std::vector<FilaPendiente>& Filas() const { return m_filas; }
    const LineaTraspaso& Linea() const { return m_linea; }
    const QString& Cuenta() const { return m_cuenta; }
    const CabeceraCartera& Cabecera() const { return m_cabecera; }
    bool Cobros() const { return m_tipo == u"C"; }
    QString CobroPago() const;   // "Cobrar" or "Pagar"

    double ImporteATratar() const { return m_importeATratar; }
    double ImporteTotalMarcado() const;   // full amounts of the ticked maturities
    double ImporteACobrar() const;        // amounts settled now
    double TotalVencimientos() const;     // amounts of all listed maturities

    QString Marcar(int fila, bool cobrar);
    // A settled amount beyond the maturity is refused and set back to the maturity's amount;
    // none unticks the row.
    QString FijarImporteACobrar(int fila, double importe);
    // Takes the row off the list (the maturity stays in the database).
    void Quitar(int fila);
    void Ordenar(CampoVencimiento campo, bool ascendente) { OrdenarFilas(m_filas, campo, ascendente); }

    // Takes the choice; refused while the amounts settled differ from the amount to settle.
    QString Aceptar();
    bool Aceptada() const { return m_aceptada; }
    // Takes the choice made over another loading of the same line's maturities (an earlier
    // attempt of its entry), ticks and settled amounts included; false, changing nothing, when
    // it no longer holds: the amount to settle differs, or a ticked maturity is no longer listed
    // open with the amount it had.
    bool Aplicar(const VencimientosPendientes& eleccion);
    // Writes the accepted choice as one write: ticked maturities settled, each partly settled
    // one split into its settled part and a pending rest.
    void Escribir();
    // Deletes the heading portfolio row with its maturities in one transaction and reloads.
    void EliminarCartera();

private:
    void EscribirFilas();

    TDatos& m_datos;
    QString m_tipo;
    double m_importeATratar = 0.0;
    LineaTraspaso m_linea;
    std::optional<FilaDiario> m_diario;
    QString m_cuenta;
    CabeceraCartera m_cabecera;
    std::vector<FilaPendiente> m_filas;
    bool m_aceptada = false;
};

} // namespace Asentra
