#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TvxDBCheckBox;
class TvxDBEdit;
namespace db {
class DataSet;
}
namespace ui {
class DirectoryEdit;
}

// The configuration window: edits in place the company row of TDatos (account prefixes,
// accounts, concepts and journals per kind, the link folder and the settings of the target
// accounting program, whose tab alone is shown). Hosted in the main window's container; accept
// and cancel leave it. Datos must exist while it lives.
class TFormConfiguracion : public QWidget {
    Q_OBJECT
public:
    explicit TFormConfiguracion(QWidget* parent = nullptr);
    ~TFormConfiguracion() override;

    // Tabs by caption, for the target's choice.
    QTabWidget* PageControl;
    QWidget* TabGenerales;
    QWidget* TabVentas;
    QWidget* TabCompras;
    QWidget* TabCobros;
    QWidget* TabPagos;
    QWidget* TabTevla5;
    QWidget* TabContaPlus;
    QWidget* TabGolden;
    QWidget* TabGextor;
    QWidget* TabOtros;
    ui::DirectoryEdit* DirectoryEditEnlace;
    ui::DirectoryEdit* DirectoryEditEnlaceGolden;
    ui::DirectoryEdit* DirectoryEditOtros;
    QGroupBox* GroupBoxOtros;
    QWidget* PanelDatosLsConta;
    QLineEdit* CodigoEmpresaLsConta;
    QComboBox* DBComboBoxEjercicioLsConta;
    QPushButton* BitBtnAceptar;
    QPushButton* BitBtnCancelar;

    // The captions of the tabs shown, in order.
    QStringList PestanasVisibles() const;

    void ActualizarDirectorioEnlace();
    void BitBtnAceptarClick();
    void BitBtnCancelarClick();
    void BtnInformacionClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void DirectoryEditEnlaceChange(const QString& texto);
    void CodigoEmpresaLsContaChange(const QString& texto);
    QWidget* nuevaPestana(const QString& caption, const QString& nombre);
    // A data edit on the company row's `columna`, named `nombre` in its notices.
    TvxDBEdit* edit(QWidget* padre, const QString& columna, const QString& nombre);
    TvxDBCheckBox* check(QWidget* padre, const QString& caption, const QString& columna);
    QPushButton* botonInformacion(QWidget* padre);
    void escribirCampo(const QString& columna, const QString& valor);
    db::DataSet& empresa() const;

    bool m_cargando = false;
    bool m_actualizandoEnlace = false;
};

extern QPointer<TFormConfiguracion> FormConfiguracion;
