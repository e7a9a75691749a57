#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class TvxDBGrid;
namespace db {
class DataSet;
class DataSource;
}

// One column of the confirmation grids: field, width in characters, title.
struct ColumnaConfirmacion {
    const char* campo;
    int ancho;
    const char* titulo;
};

// What the two confirmation dialogs share: the title strip, two stacked panels with a grid each
// (invoices, or collection/payment documents) and the three buttons. Inicializar brings one
// panel to the front and shows the rows of the data source in its grid. TraspasoDirecto says
// whether the user chose the direct posting; read it only after an accepted result.
// The keyboard starts on the grid, which only shows: Enter starts the default button, Tab goes
// on to the buttons.
class TFormFacturasTraspaso : public QDialog {
    Q_OBJECT
public:
    bool TraspasoDirecto = false;

    QLabel* RxLabelTitulo;
    QStackedWidget* Paneles;
    QWidget* PanelFacturas;
    QWidget* PanelDocumentos;
    TvxDBGrid* wwDBGridFacturas;
    TvxDBGrid* wwDBGridDocumentos;

    // The titles and rows the grid in use shows, for checks without painting.
    QStringList TitulosEnUso() const;
    int FilasEnUso() const;

protected:
    TFormFacturasTraspaso(const QString& nombre, const QList<ColumnaConfirmacion>& facturas,
                          const QList<ColumnaConfirmacion>& documentos, QWidget* parent);
    // Binds the grid of the chosen panel to Ds and brings that panel to the front.
    void mostrar(bool Documentos, db::DataSource* Ds);
    db::DataSet* dataSetEnUso() const { return m_dataSet; }
    TvxDBGrid* gridEnUso() const;
    QHBoxLayout* botones() const { return m_botones; }

private:
    TvxDBGrid* nuevaRejilla(QWidget* panel, const QString& nombre,
                            const QList<ColumnaConfirmacion>& columnas);

    QHBoxLayout* m_botones;
    db::DataSet* m_dataSet = nullptr;
    bool m_documentosEnUso = false;
};
