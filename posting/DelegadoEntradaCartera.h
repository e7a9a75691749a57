#pragma once

#include <QStyledItemDelegate>

namespace Asentra {

class TDatos;

// The in-grid editors of the entry mode: the portfolio type's code through the lookup over the
// accounting database's types (F2, F4, F5 or the button search them; a code left empty keeps
// the row's type), the due date with its calendar and the state from its four names. The other
// columns take the standard editors.
class DelegadoEntradaCartera : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegadoEntradaCartera(TDatos& datos, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TDatos& m_datos;
};

} // namespace Asentra
