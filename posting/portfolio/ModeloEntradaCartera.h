#pragma once

#include "ModeloVencimientos.h"

namespace Asentra {

class EntradaCartera;

// The grid of the maturities window in its entry mode: the maturities of one portfolio row,
// every column typed but the number and the type's name. A type code that does not exist and a
// bank the accounts do not give are refused (the row keeps what it had).
class ModeloEntradaCartera : public ModeloVencimientos {
    Q_OBJECT
public:
    enum Columna { Vto, Codigo, Cartera, Importe, FechaVto, Descripcion, Banco, Estado, Cobrar, Columnas };

    explicit ModeloEntradaCartera(EntradaCartera& entrada, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void Quitar(int fila) override;
    void Ordenar(int columna, bool ascendente) override;
    int ColumnaInicial() const override { return Codigo; }
    // A new maturity at the end.
    void Agregar();

    // The help of the status bar for a column (empty for those without one).
    static QString AyudaColumna(int columna);

private:
    void cambiada(int fila);

    EntradaCartera& m_entrada;
};

} // namespace Asentra
