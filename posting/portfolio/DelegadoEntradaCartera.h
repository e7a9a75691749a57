#pragma once

#include <QStyledItemDelegate>

class TvxDBEditLookup;

namespace Asentra {

class TDatos;

// The in-grid editors of the entry mode: the portfolio type's code and the bank account through
// lookups over the accounting database (F2, F4, F5 or the button search them; a code left
// empty keeps the row's type; the bank typed goes through the model's completion), the due
// date with its calendar and the state from its four names. The other columns take the
// standard editors.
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
    // A lookup over the accounting database (the first column of `sql` is the code).
    TvxDBEditLookup* Busqueda(QWidget* parent, const QString& nombre, const QStringList& sql,
                              const QStringList& columnas, int ancho) const;

    TDatos& m_datos;
};

} // namespace Asentra
