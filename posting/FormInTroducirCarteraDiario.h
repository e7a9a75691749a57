#pragma once

#include "Cartera.h"

#include <QDialog>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

namespace Asentra {

class ModeloVencimientosPendientes;
class TDatos;
class VencimientosPendientes;
struct LineaTraspaso;

// The modal window "  Mantenimiento Cartera Vtos. Pendientes": the open maturities of a party's
// account, for the user to tick those a collection or payment settles and lower what it settles
// on each. It lays out and forwards; VencimientosPendientes decides and writes. The portfolio
// entry mode of the accounting program (Tipo 0) is not offered: posting never opens it.
class TFormInTroducirCarteraDiario : public QDialog {
    Q_OBJECT
public:
    TFormInTroducirCarteraDiario(TDatos& datos, VencimientosPendientes& pendientes, QWidget* parent = nullptr);
    ~TFormInTroducirCarteraDiario() override;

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

private:
    void suitempBitBtnAceptarClick();
    void vxBotonEliminarApunteClick();
    void MostrarCabecera();
    void ActualizarPie();

    TDatos& m_datos;
    VencimientosPendientes& m_pendientes;
    ModeloVencimientosPendientes* m_modelo = nullptr;
    QLineEdit* m_cuenta = nullptr;
    QLineEdit* m_nombre = nullptr;
    QLineEdit* m_documento = nullptr;
    QLineEdit* m_nif = nullptr;
    QLineEdit* m_fecha = nullptr;
    QStatusBar* m_estado = nullptr;
    int m_columnaOrden = 0;
};

// Shows the window over the open maturities of `cuenta` for the `importe` that `linea` leaves to
// settle, split rests dated by `diario`; what the user accepts is stored when it closes. An
// account without open maturities gets the notice instead.
void AbrirVencimientosPendientes(TDatos& datos, const QString& tipo, const QString& cuenta, double importe,
                                 const LineaTraspaso& linea, std::optional<FilaDiario> diario);

} // namespace Asentra
