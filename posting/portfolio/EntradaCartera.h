#pragma once

#include "Cartera.h"
#include "VencimientosPendientes.h"

#include <QDate>
#include <QString>

#include <vector>

namespace Asentra {

class TDatos;

// The portfolio type the party's maturities are planned with.
struct TipoCarteraPlan {
    int id = 0;
    QString codigo;
    QString nombre;
};

// What the pending-maturities window does in its entry mode, without widgets: the maturities of
// one portfolio row (the account's first, or a new one for the journal row when the account has
// none), planned from the party's auxiliary data or typed by the user, and their writing.
// Nothing is written before Aceptar. Methods that refuse return the notice to show (empty when
// done); database failures throw fb::Error.
class EntradaCartera {
public:
    // `tipo` "C" receivables or "P" payables; `diario` the party's journal row, whose debit (or
    // else credit) is the invoice amount; `cuentaBanco` the bank of planned maturities.
    EntradaCartera(TDatos& datos, const QString& tipo, const FilaDiario& diario, const QString& cuentaBanco);

    // Reads the portfolio row of the journal row's account and its maturities by due date.
    void Cargar();
    // Plans the party's number of maturities of its portfolio type (its auxiliary data), the
    // invoice amount shared equally and the last taking the cents left; nothing when the party
    // has no type or no number of maturities.
    void GenerarVencimientos(int idCuentaAuxiliar, double importe);

    const std::vector<FilaPendiente>& Filas() const { return m_filas; }
    const CabeceraCartera& Cabecera() const { return m_cabecera; }
    const TipoCarteraPlan& TipoPlan() const { return m_tipoPlan; }
    bool Cobros() const { return m_tipo == u"C"; }
    double TotalVencimientos() const;

    // A new maturity: the next number, the planned type, due today on the planned bank, the
    // journal row's concept and the amount still not given to any maturity.
    void Agregar();
    void Quitar(int fila);
    void Ordenar(CampoVencimiento campo, bool ascendente) { OrdenarFilas(m_filas, campo, ascendente); }

    // A code that names no portfolio type is refused.
    QString FijarCodigoCartera(int fila, const QString& codigo);
    void FijarImporte(int fila, double importe);
    void FijarFecha(int fila, const QDate& fecha);
    void FijarDescripcion(int fila, const QString& descripcion);
    // The bank account found for the typed text (BuscarCodigo); false, leaving the row as it
    // was, when nothing was found though the text starts with a ledger account.
    bool FijarBanco(int fila, const QString& texto);
    // "I" pending, "C" collected, "P" paid, "D" returned; the tick follows.
    void FijarEstado(int fila, const QString& estado);
    // Ticked: settled ("C" or "P" by the portfolio); unticked: pending again.
    void Marcar(int fila, bool cobrar);

    // Stores the portfolio row (its invoice amount; made when new) and every listed maturity in
    // one transaction. Refused while a maturity has no type or the maturities do not add up to
    // the invoice amount.
    QString Aceptar();
    // Deletes the stored portfolio row with its maturities and starts a new one.
    void EliminarCartera();

private:
    FilaPendiente& fila(int i) { return m_filas.at(static_cast<std::size_t>(i)); }
    int SiguienteNumero() const;
    void Escribir();
    int EscribirCabecera();

    TDatos& m_datos;
    QString m_tipo;
    FilaDiario m_diario;
    QString m_cuentaBanco;
    CabeceraCartera m_cabecera;
    TipoCarteraPlan m_tipoPlan;
    std::vector<FilaPendiente> m_filas;
};

} // namespace Asentra
