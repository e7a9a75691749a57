#pragma once

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class DataSet;
class DataSource;
class Field;
} // namespace db

namespace ui {

// A table model over the dataset behind a DataSource: one row per row of the dataset (those
// that pass its filter), one column per field of Columns() (every visible field when none are
// given). Rows are read from the dataset as a view shows them: the model starts with the rows
// the dataset has read plus a first batch, and a view asks for more (canFetchMore/fetchMore)
// as it scrolls to the end; rows the dataset reads by itself (Last, Locate…) appear too.
// While the dataset inserts, its pending row is shown as the last row until it is posted
// or cancelled. The dataset's cursor is the model's current row (currentRow,
// currentRowChanged); SyncSelection keeps a view's current row and the cursor in step both ways.
//
// Roles: DisplayRole is the display text (CellText when set; else, for a field with neither a
// DisplayFormat nor an OnGetText, PlainFieldText when it gives one; else the field's DisplayText
// for that row, through its OnGetText), EditRole the field's Text for that row, ValueRole the stored value (null:
// invalid QVariant). setData writes the field of that row through the dataset (it moves the
// cursor there and puts the dataset in edit mode); a value the field rejects throws
// db::Error out of setData, as the dataset does. Neither the source nor the dataset is owned;
// both may die first (the model then shows nothing).
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    db::DataSource* DataSource() const;
    void SetDataSource(db::DataSource* source);
    db::DataSet* DataSet() const;

    // Field names of the columns, in order; names the dataset lacks show as empty columns.
    const QStringList& Columns() const { return m_columns; }
    void SetColumns(const QStringList& fieldNames);
    // The field of a column; nullptr when the dataset is closed or lacks it.
    db::Field* FieldOf(int column) const;
    int ColumnOf(const QString& fieldName) const;   // -1 when not shown
    // Column titles; a title left empty shows the field's DisplayLabel.
    void SetTitles(const QStringList& titles);

    // Text of a value of a field as a cell shows it.
    std::function<QString(const db::Field&, const QVariant& value)> CellText;
    // Text of a value of a field that formats nothing itself (no DisplayFormat, no OnGetText);
    // nullopt leaves the field's own text.
    std::function<std::optional<QString>(const db::Field&, const QVariant& value)> PlainFieldText;

    // Calculated and lookup fields are not editable unless this is set.
    void SetEditCalculated(bool editable);
    bool EditCalculated() const { return m_editCalculated; }
    // The whole model is read-only (besides what the dataset and fields say).
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return m_readOnly; }

    int currentRow() const;            // -1 when the dataset is closed or empty
    void setCurrentRow(int row);       // moves the dataset's cursor there

    // Keeps `selection`'s current row and the dataset's cursor in step (one selection model at
    // a time; it must use this model).
    void SyncSelection(QItemSelectionModel* selection,
                       QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect);

    // Reads every remaining row of the dataset into the model.
    void FetchAll();

    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);

private:
    class Link;
    friend class Link;

    void reset();
    void refresh();
    void recount();
    void grow();
    void readUpTo(int rows);
    int datasetRows() const;
    void fieldChanged(const db::Field* field);
    void cursorMoved();
    std::vector<db::Field*> resolvedFields() const;
    QVariant valueAt(int row, const db::Field& field) const;
    bool isPendingRow(int row) const;
    bool valid(const QModelIndex& index) const;

    std::unique_ptr<Link> m_link;
    QStringList m_columns;
    QStringList m_titles;
    std::vector<db::Field*> m_fields;
    int m_rows = 0;
    bool m_pendingRow = false;
    bool m_growing = false;   // rows being added (grow)
    int m_lastCurrent = -1;
    bool m_editCalculated = false;
    bool m_readOnly = false;
    QItemSelectionModel* m_selection = nullptr;
    QItemSelectionModel::SelectionFlags m_selectionFlags = QItemSelectionModel::ClearAndSelect;
    QMetaObject::Connection m_selectionConnection;
    bool m_syncing = false;
};

} // namespace ui
