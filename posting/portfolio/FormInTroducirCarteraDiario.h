#pragma once

#include "Cartera.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAction;
class QHBoxLayout;
class QHeaderView;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

namespace Asentra {

class EntradaCartera;
class ModeloVencimientos;
class TDatos;
class VencimientosPendientes;
struct CabeceraCartera;
struct LineaTraspaso;

// The modal maturities window of a party's portfolio. Pending mode (Tipo 1, "  Mantenimiento
// Cartera Vtos. Pendientes"): the open maturities of the account, for the user to tick those a
// collection or payment settles and lower what it settles on each (VencimientosPendientes
// decides and writes). Entry mode (Tipo 0, "  InTroducir Cartera Diario"): the maturities of
// one portfolio row, planned or typed (EntradaCartera). The window lays out and forwards.
class TFormInTroducirCarteraDiario : public QDialog {
    Q_OBJECT
public:
    TFormInTroducirCarteraDiario(TDatos& datos, VencimientosPendientes& pendientes, QWidget* parent = nullptr);
    TFormInTroducirCarteraDiario(TDatos& datos, EntradaCartera& entrada, QWidget* parent = nullptr);
    ~TFormInTroducirCarteraDiario() override;

    // 1 pending mode, 0 entry mode.
    const int Tipo;

    QTableView* vxDBGridCarteraVtos = nullptr;
    QLabel* LabelAviso = nullptr;
    QLabel* LabelInformacion = nullptr;
    QLabel* LabelTotalVencimientos = nullptr;   // footers of the amount and settled columns
    QLabel* LabelImporteACobrar = nullptr;
    QPushButton* suitempBitBtnAceptar = nullptr;
    QPushButton* suitempBitBtnCancelar = nullptr;
    QPushButton* vxBotonEliminarApunte = nullptr;
    QTimer* Timer1 = nullptr;
    // The sort menu of the titles, for the column last clicked.
    QMenu* PopupMenuOrdenar = nullptr;
    QAction* OrdenarelCampoAscendente = nullptr;
    QAction* OrdenarelCampoDescendente = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TFormInTroducirCarteraDiario(TDatos& datos, VencimientosPendientes* pendientes, EntradaCartera* entrada,
                                 QWidget* parent);
    void Construir(bool cobros, double importe);
    QHBoxLayout* CrearTitulo(bool cobros, const QString& color);
    QWidget* CrearBarraCuenta(bool cobros, double importeCabecera);
    QHeaderView* CrearRejilla(bool cobros);
    QHBoxLayout* CrearPie(bool cobros);
    QHBoxLayout* CrearBotones(bool cobros, const QString& color);
    void Conectar();
    void CrearMenuOrdenar(QHeaderView& cabecera);
    void suitempBitBtnAceptarClick();
    void vxBotonEliminarApunteClick();
    const CabeceraCartera& Cabecera() const;
    void MostrarCabecera();
    void ActualizarPie();

    TDatos& m_datos;
    VencimientosPendientes* m_pendientes = nullptr;
    EntradaCartera* m_entrada = nullptr;
    ModeloVencimientos* m_modelo = nullptr;
    QLineEdit* m_cuenta = nullptr;
    QLineEdit* m_nombre = nullptr;
    QLineEdit* m_documento = nullptr;
    QLineEdit* m_nif = nullptr;
    QLineEdit* m_fecha = nullptr;
    QStatusBar* m_estado = nullptr;
    int m_columnaOrden = 0;
};

// Shows the window over the maturities `pendientes` loaded, for the person to choose what its
// line settles; the choice stays in `pendientes` (written later with the line's entry). When a
// choice made before no longer held (`cambiada`), the person is told first. Nothing may be held
// in the databases meanwhile: the window waits for a person.
void PreguntarVencimientos(TDatos& datos, VencimientosPendientes& pendientes, bool cambiada);

// Shows the window in its entry mode over the portfolio row of the party's journal row
// `diario` (`tipo` "C" receivables or "P" payables). With `cargarVtos`, a row without
// maturities gets those its party's auxiliary data plan, on bank `cuentaBanco`. Returns
// whether the maturities were stored.
bool AbrirEntradaCartera(TDatos& datos, const QString& tipo, const FilaDiario& diario, bool cargarVtos,
                         const QString& cuentaBanco = {});

} // namespace Asentra
