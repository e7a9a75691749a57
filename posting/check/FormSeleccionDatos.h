#pragma once

#include "Comprobacion.h"

#include <QDialog>

#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class EditFecha;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TvxDBEditLookup;

namespace Asentra {

class TDatos;

// The check's selection window: the ranges of the documents of TDatos::OrigenDeDatos to
// check. Every showing starts with every range open ("Todas"/"Todos" ticked), "Todo" and the
// first order; Criterios holds the choice, for the caller to take when the window was
// accepted. The number edits take whole numbers only. The lookups read the management
// database (series of the company; parties and VAT types of its group).
class TFormSeleccionDatos : public QDialog {
    Q_OBJECT
public:
    explicit TFormSeleccionDatos(TDatos& datos, QWidget* parent = nullptr);

    CriteriosChequeo Criterios;

    QLabel* LabelTitulo;
    QLabel* fcLabelOrigen;
    QTextEdit* Memo;
    QGroupBox* GroupBoxSeries;
    QCheckBox* SeriesTodas;
    TvxDBEditLookup* SeriesDesde;
    TvxDBEditLookup* SeriesHasta;
    QLineEdit* FacturasDesde;
    QLineEdit* FacturasHasta;
    QGroupBox* GroupBoxClientes;
    QCheckBox* ClientesTodos;
    TvxDBEditLookup* ClientesDesde;
    TvxDBEditLookup* ClientesHasta;
    QGroupBox* GroupBoxProveedores;
    QCheckBox* ProveedoresTodos;
    TvxDBEditLookup* ProveedoresDesde;
    TvxDBEditLookup* ProveedoresHasta;
    QGroupBox* GroupBoxFechas;
    QCheckBox* FechasTodas;
    EditFecha* FechasDesde;
    EditFecha* FechasHasta;
    QGroupBox* GroupBoxArticulos;
    QCheckBox* TipoIvasTodos;
    TvxDBEditLookup* TipoIvasDesde;
    TvxDBEditLookup* TipoIvasHasta;
    QGroupBox* RadioGroupTipoDocumentos;
    QButtonGroup* TipoDocumentos;
    QGroupBox* RadioGroupOrdenacion;
    QButtonGroup* Ordenacion;
    QPushButton* suiButtonActualizar;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;

    // The heading of the origin ("FACTURAS DE VENTA", …).
    static QString TextoOrigen(const QString& origen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TvxDBEditLookup* Busqueda(QWidget* padre, const QString& nombre, const QString& tabla,
                              const QStringList& formato, bool porEmpresa);
    QGroupBox* Rango(const QString& nombre, const QString& titulo, QCheckBox*& todas, const QString& nombreTodas,
                     QWidget* desde, QWidget* hasta, QWidget* desde2 = nullptr, QWidget* hasta2 = nullptr);
    void Reiniciar();
    void SeriesTodasClick(QCheckBox* casilla);
    void suitempBitBtnAceptarClick();
    void suitempsuiButtonActualizarClick();

    // Each "Todas"/"Todos" box with the controls it opens and the bounds they fill (none for
    // the date pickers, whose dates stay).
    struct Limites {
        QCheckBox* casilla;
        std::vector<std::pair<QWidget*, QString CriteriosChequeo::*>> controles;
    };

    TDatos& m_datos;
    std::vector<Limites> m_rangos;
};

} // namespace Asentra
