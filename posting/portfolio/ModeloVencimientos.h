#pragma once

#include <QAbstractTableModel>

namespace Asentra {

// What the maturities window asks of the grid's model in either mode: rows taken off the list,
// sorting by a column and a reload; a change the rules refuse is undone and its notice handed
// to the window through `aviso`. The first column is the grid's fixed column: the vertical
// header shows it, so it stays in place when the grid scrolls sideways.
class ModeloVencimientos : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual void Quitar(int fila) = 0;
    // Sorts the rows by the field of `columna`.
    virtual void Ordenar(int columna, bool ascendente) = 0;
    // The column the cursor starts in and goes back to.
    virtual int ColumnaInicial() const = 0;
    // After the rows were read again.
    void Recargar()
    {
        beginResetModel();
        endResetModel();
        emit totalesCambiados();
    }

signals:
    void aviso(const QString& texto);
    void totalesCambiados();
};

} // namespace Asentra
