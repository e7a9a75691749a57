/*
 * Presents a dataset as a flat Qt table model. Columns are the requested fields, or else every
 * visible field. Rows are the records fetched so far, plus one pending row at the end while
 * inserting. A DataLink passes on the dataset's notifications, which reset, grow, refresh or
 * repaint the model. Rows are read in batches as a view scrolls, and SyncSelection ties a view's
 * current row to the dataset cursor in both directions, with m_syncing breaking the loop between
 * them.
 */
#include "ui/DataSetModel.h"

#include "db/DataLink.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/ReportException.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <limits>

namespace ui {

namespace {

// Rows read at a time: a few screens.
constexpr int kLote = 256;

} // namespace

// The model's ear on the dataset. Every notification that may change the number of rows or the
// fields resets the model; a cursor move only moves the current row.
class DataSetModel::Link : public db::DataLink {
public:
    explicit Link(DataSetModel& model) : m_model(model) {}

protected:
    void activeChanged() override { m_model.reset(); }
    void stateChanged() override
    {
        // Entering or leaving Insert adds or removes the pending row, which changes the row count
        // and needs a reset. Any other state change only repaints the current row.
        const bool pending = m_model.DataSet() &&
                             m_model.DataSet()->State() == db::DataSetState::Insert;
        if (pending != m_model.m_pendingRow)
            m_model.reset();
        else
            m_model.fieldChanged(nullptr);
    }
    void dataSetChanged() override { m_model.refresh(); }
    void dataSetScrolled(int /*distance*/) override
    {
        // A scroll may have read rows past those counted, so they are added before the current row
        // is reported.
        m_model.grow();
        m_model.cursorMoved();
    }
    void recordChanged() override { m_model.fieldChanged(nullptr); }
    void fieldChanged(db::Field& field) override { m_model.fieldChanged(&field); }
    void layoutChanged() override { m_model.reset(); }

private:
    DataSetModel& m_model;
};

DataSetModel::DataSetModel(QObject* parent)
    : QAbstractTableModel(parent), m_link(std::make_unique<Link>(*this))
{
}

DataSetModel::~DataSetModel() = default;

db::DataSource* DataSetModel::DataSource() const
{
    return m_link->GetDataSource();
}

void DataSetModel::SetDataSource(db::DataSource* source)
{
    m_link->SetDataSource(source);   // tells activeChanged: reset
}

db::DataSet* DataSetModel::DataSet() const
{
    return m_link->Active() ? m_link->GetDataSet() : nullptr;
}

void DataSetModel::SetColumns(const QStringList& fieldNames)
{
    m_columns = fieldNames;
    reset();
}

void DataSetModel::SetTitles(const QStringList& titles)
{
    m_titles = titles;
    // Titles only relabel the columns; with no columns there is nothing to announce.
    if (!m_fields.empty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_fields.size()) - 1);
}

db::Field* DataSetModel::FieldOf(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_fields.size()))
        return nullptr;
    return m_fields[static_cast<std::size_t>(column)];
}

int DataSetModel::ColumnOf(const QString& fieldName) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i] && m_fields[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    // Falls back to the requested names, so a column whose field the dataset lacks is still found.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataSetModel::SetEditCalculated(bool editable)
{
    m_editCalculated = editable;
}

void DataSetModel::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

std::vector<db::Field*> DataSetModel::resolvedFields() const
{
    std::vector<db::Field*> fields;
    db::DataSet* ds = DataSet();
    // Without requested columns, every visible field is shown in the dataset's order.
    if (m_columns.isEmpty()) {
        if (ds)
            for (db::Field* f : ds->FieldList())
                if (f->Visible())
                    fields.push_back(f);
        return fields;
    }
    for (const QString& name : m_columns)
        fields.push_back(ds ? ds->FindField(name) : nullptr);
    return fields;
}

int DataSetModel::datasetRows() const
{
    db::DataSet* ds = DataSet();
    return ds ? ds->FetchedRecordCount() : 0;
}

void DataSetModel::recount()
{
    m_fields = resolvedFields();
    db::DataSet* ds = DataSet();
    m_pendingRow = ds && ds->State() == db::DataSetState::Insert;
    if (ds)
        readUpTo(kLote);
    // Example: 256 fetched rows while inserting give 257 rows, with the pending row at index 256.
    m_rows = datasetRows() + (m_pendingRow ? 1 : 0);
}

void DataSetModel::readUpTo(int rows)
{
    // Whole batches of the source until that many rows pass the filter, or the source ends.
    db::DataSet* ds = DataSet();
    // Stops once enough rows are fetched or the dataset has read everything; the callers check
    // first that a dataset exists.
    while (datasetRows() < rows && !ds->AllFetched())
        ds->FetchMore(kLote);
}

void DataSetModel::grow()
{
    // Rows the dataset read since the model counted (a move past the last row read, Last,
    // Locate) are added at the end; the pending row of an insertion keeps the model as it is.
    if (m_pendingRow || m_growing)
        return;
    const int rows = datasetRows();
    if (rows <= m_rows)
        return;
    // A view may ask for more rows while it hears of these: they are being added already.
    const QScopedValueRollback growing(m_growing, true);
    // Example: with 256 rows shown and 512 fetched, rows 256 to 511 are inserted. The rollback
    // clears m_growing when this scope ends, also on an exception.
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    db::DataSet* ds = DataSet();
    // No more batches are read while inserting, so the pending row stays last.
    if (parent.isValid() || !ds || m_pendingRow || m_growing)
        return false;
    // Rows still to read, or rows the dataset read without telling (RecordCount) not shown yet.
    return !ds->AllFetched() || datasetRows() > m_rows;
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    readUpTo(m_rows + kLote);
    grow();
}

void DataSetModel::FetchAll()
{
    if (!canFetchMore({}))
        return;
    // The largest int means reading on until the dataset has fetched everything.
    readUpTo(std::numeric_limits<int>::max());
    grow();
}

void DataSetModel::refresh()
{
    // A jump of the cursor (First, Locate…) keeps rows and columns: the view keeps its current
    // column and scroll position instead of starting over.
    db::DataSet* ds = DataSet();
    const bool pending = ds && ds->State() == db::DataSetState::Insert;
    // A pending row that came or went, or changed columns, needs a full reset.
    if (pending != m_pendingRow || resolvedFields() != m_fields) {
        reset();
        return;
    }
    const int rows = datasetRows() + (pending ? 1 : 0);
    // More rows without a pending row are appended in place. Fewer rows, or more while inserting,
    // reset the model.
    if (rows > m_rows && !pending) {
        grow();
    } else if (rows != m_rows) {
        reset();
        return;
    }
    // Every cell is announced as changed, since the dataset may hold new values.
    if (m_rows > 0 && !m_fields.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, static_cast<int>(m_fields.size()) - 1));
    cursorMoved();
}

void DataSetModel::reset()
{
    beginResetModel();
    recount();
    endResetModel();
    // -2 matches no row, not even the -1 of no dataset, so cursorMoved always emits after a reset.
    m_lastCurrent = -2;
    cursorMoved();
}

bool DataSetModel::valid(const QModelIndex& index) const
{
    // Rejects indexes from other models and those past the current row or column count.
    return index.isValid() && index.model() == this && index.row() < m_rows &&
           index.column() < columnCount();
}

bool DataSetModel::isPendingRow(int row) const
{
    return m_pendingRow && row == m_rows - 1;
}

int DataSetModel::currentRow() const
{
    db::DataSet* ds = DataSet();
    if (!ds)
        return -1;
    // The pending row has no record number of its own and is always the last row.
    if (m_pendingRow)
        return m_rows - 1;
    return ds->RecNo() - 1;
}

void DataSetModel::setCurrentRow(int row)
{
    db::DataSet* ds = DataSet();
    if (!ds || row < 0 || row >= m_rows || row == currentRow())
        return;
    // The pending row cannot be reached through SetRecNo, so choosing it leaves the cursor alone.
    if (isPendingRow(row))
        return;
    ds->SetRecNo(row + 1);
}

void DataSetModel::cursorMoved()
{
    const int row = currentRow();
    if (row == m_lastCurrent)
        return;
    m_lastCurrent = row;
    // m_syncing keeps the view's own currentRowChanged from moving the dataset back while the
    // model sets the view's index.
    if (m_selection && !m_syncing && row >= 0 && row < m_rows && columnCount() > 0) {
        m_syncing = true;
        const QModelIndex current = m_selection->currentIndex();
        // The view keeps its current column, or starts at column 0 when it had no current index.
        const int column = current.isValid() ? current.column() : 0;
        m_selection->setCurrentIndex(index(row, column), m_selectionFlags);
        m_syncing = false;
    }
    emit currentRowChanged(row);
}

void DataSetModel::fieldChanged(const db::Field* field)
{
    const int row = currentRow();
    if (row < 0 || row >= m_rows || m_fields.empty())
        return;
    int first = 0;
    int last = static_cast<int>(m_fields.size()) - 1;
    if (field) {
        first = -1;
        // Searches the shown columns for the field, so that only its cell in the current row
        // repaints.
        for (int i = 0; i <= last; ++i)
            if (m_fields[static_cast<std::size_t>(i)] == field)
                first = i;
        if (first < 0)
            return;   // a field the model does not show; calculated ones come as a record
        last = first;
    }
    emit dataChanged(index(row, first), index(row, last));
}

void DataSetModel::SyncSelection(QItemSelectionModel* selection,
                                 QItemSelectionModel::SelectionFlags flags)
{
    if (m_selectionConnection)
        disconnect(m_selectionConnection);
    m_selection = selection;
    m_selectionFlags = flags;
    if (!selection)
        return;
    QPointer<QItemSelectionModel> guard(selection);
    m_selectionConnection = connect(
        selection, &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) {
            if (m_syncing || !current.isValid())
                return;
            m_syncing = true;
            // An exception from the move is reported here, so it does not leave the slot.
            try {
                setCurrentRow(current.row());
            } catch (...) {
                // A pending edit that does not post keeps the cursor: the view goes back to it.
                reportException(std::current_exception());
            }
            m_syncing = false;
            // Forces a re-sync, so the view lands on the row the dataset actually holds, whether
            // or not the move succeeded.
            m_lastCurrent = -2;
            cursorMoved();
        });
    m_lastCurrent = -2;
    cursorMoved();
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant DataSetModel::valueAt(int row, const db::Field& field) const
{
    // The pending row's values are read from the fields themselves, not from the fetched rows.
    if (isPendingRow(row))
        return field.Value();
    return DataSet()->ValueAt(row, field);
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!valid(index))
        return {};
    db::Field* field = FieldOf(index.column());
    if (!field || !DataSet())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // Display text comes from the first that applies: the CellText function; then
        // PlainFieldText, for fields with no display format or OnGetText, when it returns a text;
        // then the dataset's text.
        if (CellText)
            return CellText(*field, valueAt(index.row(), *field));
        if (PlainFieldText && field->DisplayFormat().isEmpty() && !field->OnGetText)
            if (std::optional<QString> texto = PlainFieldText(*field, valueAt(index.row(), *field)))
                return *texto;
        if (isPendingRow(index.row()))
            return field->DisplayText();
        // The last argument asks for display text; EditRole passes false to get the edit text.
        return DataSet()->TextAt(index.row(), *field, true);
    }
    case Qt::EditRole: {
        if (isPendingRow(index.row()))
            return field->Text();
        return DataSet()->TextAt(index.row(), *field, false);
    }
    case ValueRole:
        return valueAt(index.row(), *field);
    case Qt::TextAlignmentRole:
        if (field->IsNumeric())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    // Header text comes from a non-empty title, then the field's label, then the requested name
    // when the field is missing.
    if (section < m_titles.size() && !m_titles[section].isEmpty())
        return m_titles[section];
    if (db::Field* f = FieldOf(section))
        return f->DisplayLabel();
    return section < m_columns.size() ? m_columns[section] : QString();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!valid(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    db::Field* field = FieldOf(index.column());
    db::DataSet* ds = DataSet();
    // A cell is editable only when the model and dataset allow changes and the field is not
    // read-only. It must also be a data field, unless editing calculated fields is allowed.
    if (field && ds && !m_readOnly && ds->CanModify() && !field->ReadOnly() &&
        (field->GetFieldKind() == db::FieldKind::Data || m_editCalculated))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!valid(index) ||
        !(flags(index) & Qt::ItemIsEditable) || (role != Qt::EditRole && role != ValueRole))
        return false;
    db::Field* field = FieldOf(index.column());
    db::DataSet* ds = DataSet();
    // The cursor moves to the edited row first, and the dataset enters Edit only from Browse, so
    // an insertion in progress keeps its state.
    setCurrentRow(index.row());
    if (ds->State() == db::DataSetState::Browse)
        ds->Edit();
    // EditRole goes through the field's text conversion with SetText; ValueRole stores the value
    // as given.
    if (role == Qt::EditRole)
        field->SetText(value.toString());
    else
        field->SetValue(value);
    return true;
}

} // namespace ui
