#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class TvxDBGrid;

namespace db {
class DataSource;
}

// The document lookup of the transfer windows' range pickers ("Seleccione Facturas"): the rows of
// the window's pick list in a grid, "&Primero" and "&Último" to jump to the first and the last
// row, and the buttons to choose or cancel. Choosing leaves the pick list on the chosen row.
class DialogoDocumentos : public QDialog {
    Q_OBJECT
public:
    // Columnas: "CAMPO\tancho\tTítulo" entries of the grid.
    DialogoDocumentos(db::DataSource* Ds, const QStringList& Columnas, QWidget* parent = nullptr);

    TvxDBGrid* Rejilla;
    QPushButton* BotonPrimero;
    QPushButton* BotonUltimo;
    QPushButton* BotonAceptar;
    QPushButton* BotonCancelar;

private:
    db::DataSource* m_ds;
};
