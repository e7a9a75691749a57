#pragma once

#include "ModeloVencimientos.h"

namespace Asentra {

class VencimientosPendientes;

// The grid of the pending-maturities window over its maturities: every column read-only but the
// tick (a check box) and, on a ticked row, the amount settled now. The fixed column numbers
// the rows as they were loaded, whatever their order.
class ModeloVencimientosPendientes : public ModeloVencimientos {
    Q_OBJECT
public:
    enum Columna { Linea, Cartera, Banco, Descripcion, FechaVto, Vto, Importe, Estado, Cobrar, ImporteACobrar, Columnas };

    explicit ModeloVencimientosPendientes(VencimientosPendientes& pendientes, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void Quitar(int fila) override;
    void Ordenar(int columna, bool ascendente) override;
    int ColumnaInicial() const override { return Cobrar; }

private:
    void cambiada(int fila);

    VencimientosPendientes& m_pendientes;
};

} // namespace Asentra
