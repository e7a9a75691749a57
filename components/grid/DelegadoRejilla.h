#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

class TvxDBGrid;

// How TvxDBGrid draws and edits its cells: check-box and picture columns, the colours its
// OnCalcCellColors gives, editors that refuse read-only columns, a calendar for date columns
// and the decimal separator for floating-point columns. A value the dataset rejects is
// reported as the event loop reports errors and the cell keeps its value.
class DelegadoRejilla : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegadoRejilla(TvxDBGrid& rejilla);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TvxDBGrid& m_rejilla;
};

// The footer line under the grid: one text per column, aligned with the columns.
class PieRejilla : public QWidget {
    Q_OBJECT
public:
    explicit PieRejilla(TvxDBGrid& rejilla);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TvxDBGrid& m_rejilla;
};
