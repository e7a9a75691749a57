// Navigation, row cache, filtering and bookmarks of DataSet.
#include "db/DataSet.h"

#include "db/DataLink.h"
#include "db/Error.h"

#include <algorithm>

namespace db {

namespace {

// Snapshots the state, the cursor position and the record buffer, and puts all three back on
// destruction. This lets code move onto another row, load it and run handlers there, and the
// current row comes back even if a handler throws. Copying is deleted, so the restore happens
// once.
struct PeekGuard {
    DataSetState& state;
    std::ptrdiff_t& cur;
    std::vector<QVariant>& buffer;
    DataSetState savedState;
    std::ptrdiff_t savedCur;
    std::vector<QVariant> savedBuffer;

    PeekGuard(DataSetState& s, std::ptrdiff_t& c, std::vector<QVariant>& b)
        : state(s), cur(c), buffer(b), savedState(s), savedCur(c), savedBuffer(b)
    {
    }
    ~PeekGuard()
    {
        state = savedState;
        cur = savedCur;
        buffer = std::move(savedBuffer);
    }
    PeekGuard(const PeekGuard&) = delete;
    PeekGuard& operator=(const PeekGuard&) = delete;
};

} // namespace

// Reads one source row through InternalFetch and coerces each column's value by the field
// m_columnToField maps it to. Columns mapped to -1 are dropped. Fields with no column stay null in
// the stored row. Once the source runs out, m_sourceDone stays set and later calls return false
// without calling InternalFetch again.
bool DataSet::fetchRow()
{
    if (m_sourceDone)
        return false;
    std::vector<QVariant> columns(m_openDefs.size());
    qint64 sourceKey = -1;
    if (!InternalFetch(columns, sourceKey)) {
        m_sourceDone = true;
        return false;
    }
    std::vector<QVariant> values(m_fields.size());
    // Both bounds are checked, so columns beyond the map are ignored.
    for (std::size_t c = 0; c < columns.size() && c < m_columnToField.size(); ++c) {
        const int f = m_columnToField[c];
        if (f >= 0)
            values[static_cast<std::size_t>(f)] =
                m_fields[static_cast<std::size_t>(f)]->Coerce(columns[c]);
    }
    // m_nextId++ gives each cached row an id of its own. Bookmarks and currentRowId identify rows
    // by this id, not by position.
    m_rows.push_back(Row{PackedRow(values), m_nextId++, sourceKey});
    return true;
}

void DataSet::FetchAll()
{
    while (fetchRow()) {
    }
}

// With no filter or no handler, every row passes. Otherwise the row is loaded in Browse state so
// its calculated fields are filled. OnFilterRecord then runs in Filter state and rejects the row
// by setting accept to false. The guard restores the real current row afterwards.
bool DataSet::acceptRow(std::size_t index)
{
    if (!m_filtered || !OnFilterRecord)
        return true;
    PeekGuard guard(m_state, m_cur, m_buffer);
    m_state = DataSetState::Browse;
    m_cur = static_cast<std::ptrdiff_t>(index);
    loadBuffer();
    m_state = DataSetState::Filter;
    bool accept = true;
    OnFilterRecord(*this, accept);
    return accept;
}

// Drops the filter index so the filter is run again on every row, then moves to the first accepted
// row. bof is set even when a row is found. eof is set only when no row is accepted; m_cur is then
// -1 and loadBuffer clears the buffer.
void DataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    DoBeforeScroll();
    invalidateIndex();
    m_cur = nextAccepted(-1, 1);
    m_bof = true;
    m_eof = m_cur < 0;
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterScroll();
}

// Every row is fetched first, because the last accepted row cannot be known before the source is
// done. nextAccepted is searched backward starting one past the end, so it gives the last accepted
// index.
void DataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    FetchAll();
    DoBeforeScroll();
    invalidateIndex();
    m_cur = nextAccepted(static_cast<std::ptrdiff_t>(m_rows.size()), -1);
    m_eof = true;
    m_bof = m_cur < 0;
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterScroll();
}

// Steps one accepted row at a time and returns the signed count actually moved. Example: on the
// second of three accepted rows, MoveBy(5) moves once, sets eof and returns 1. A distance of 0
// returns before any pending edit is posted and before any scroll handler runs.
int DataSet::MoveBy(int distance)
{
    CheckActive();
    if (distance == 0)
        return 0;
    CheckBrowseMode();
    DoBeforeScroll();
    const int step = distance > 0 ? 1 : -1;
    int moved = 0;
    while (moved != distance) {
        // With no current row no step is possible, so the flag for the end being moved toward is
        // set and nothing moves.
        const std::ptrdiff_t next = m_cur < 0 ? -1 : nextAccepted(m_cur, step);
        if (next < 0) {
            if (step > 0)
                m_eof = true;
            else
                m_bof = true;
            break;
        }
        m_cur = next;
        moved += step;
    }
    if (moved != 0) {
        // Moving away from an end clears its flag; stopping at the other end keeps that one set.
        if (step > 0)
            m_bof = false;
        else
            m_eof = false;
        // Covering the whole distance means neither end was hit, so both flags are cleared.
        if (moved == distance)
            m_bof = m_eof = false;
        loadBuffer();
        // The Scrolled event carries the count moved. When nothing moved there is no reload and no
        // notification, but the after-scroll handler still runs.
        notify(static_cast<int>(DataSource::Event::Scrolled), nullptr, moved);
    }
    DoAfterScroll();
    return moved;
}

void DataSet::Next()
{
    MoveBy(1);
}

void DataSet::Prior()
{
    MoveBy(-1);
}

// A record being inserted counts as content even when no rows are cached. Otherwise the dataset is
// empty exactly when there is no current row.
bool DataSet::IsEmpty() const
{
    if (!Active())
        return true;
    if (m_state == DataSetState::Insert)
        return false;
    return m_cur < 0;
}

// recNo is 1-based and counts accepted rows only. Example: with rows 0, 2 and 5 accepted,
// SetRecNo(3) jumps to index 5. An out-of-range number does nothing and does not throw.
void DataSet::SetRecNo(int recNo)
{
    CheckActive();
    const std::ptrdiff_t index = nthAccepted(recNo - 1);
    if (index >= 0)
        jumpTo(index);
}

// Landing on a real row clears both end flags.
void DataSet::jumpTo(std::ptrdiff_t index)
{
    CheckBrowseMode();
    DoBeforeScroll();
    m_cur = index;
    m_bof = m_eof = false;
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterScroll();
}

// ---------------------------------------------------------------- row values

QVariant DataSet::rowValue(std::size_t index, const Field& field)
{
    // Data fields are read straight from the packed row. Calculated and lookup values exist only
    // in the buffer, so the row is loaded under a guard to compute them.
    if (field.GetFieldKind() == FieldKind::Data)
        return m_rows[index].values.value(static_cast<std::size_t>(field.Index()));
    PeekGuard guard(m_state, m_cur, m_buffer);
    m_state = DataSetState::Browse;
    m_cur = static_cast<std::ptrdiff_t>(index);
    loadBuffer();
    return m_buffer[static_cast<std::size_t>(field.Index())];
}

// ---------------------------------------------------------------- bookmarks

Bookmark DataSet::GetBookmark() const
{
    // There is no bookmark while inserting or without a current row; an empty Bookmark is
    // returned.
    if (!Active() || m_state == DataSetState::Insert || m_cur < 0
        || static_cast<std::size_t>(m_cur) >= m_rows.size())
        return {};
    // The bookmark holds the row id, not the index, so it still finds the row after sorting or
    // after inserts and deletes elsewhere.
    return Bookmark{m_rows[static_cast<std::size_t>(m_cur)].id};
}

bool DataSet::BookmarkValid(const Bookmark& bookmark) const
{
    return bookmark.isValid()
           && std::any_of(m_rows.begin(), m_rows.end(),
                          [&](const Row& r) { return r.id == bookmark.id; });
}

// The search is linear over the cached rows. A row that was deleted, cleared or replaced by
// Refresh has no matching id, because fetched rows get new ids.
void DataSet::GotoBookmark(const Bookmark& bookmark)
{
    CheckActive();
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const Row& r) { return bookmark.isValid() && r.id == bookmark.id; });
    if (it == m_rows.end())
        throw Error(QStringLiteral("Record not found"));
    jumpTo(it - m_rows.begin());
}

// ---------------------------------------------------------------- filter, models, bulk

void DataSet::SetFiltered(bool filtered)
{
    // Setting the same value does nothing. A change rebuilds the index and, on an open dataset,
    // moves to the first row now accepted.
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    invalidateIndex();
    if (Active())
        First();
}

// row is 0-based among accepted rows, and an out-of-range row gives a null value. For the current
// row in Edit state, the unposted buffer value is returned, so a view shows the pending change.
QVariant DataSet::ValueAt(int row, const Field& field)
{
    CheckActive();
    const std::ptrdiff_t index = nthAccepted(row);
    if (index < 0)
        return {};
    if (index == m_cur && m_state == DataSetState::Edit)
        return m_buffer[static_cast<std::size_t>(field.Index())];
    return rowValue(static_cast<std::size_t>(index), field);
}

// For rows other than the current one, the row is loaded into the buffer while Text or DisplayText
// is called. The guard then puts the current row back.
QString DataSet::TextAt(int row, const Field& field, bool displayText)
{
    CheckActive();
    const std::ptrdiff_t index = nthAccepted(row);
    if (index < 0)
        return {};
    if (index == m_cur)
        return displayText ? field.DisplayText() : field.Text();
    PeekGuard guard(m_state, m_cur, m_buffer);
    m_state = DataSetState::Browse;
    m_cur = index;
    loadBuffer();
    return displayText ? field.DisplayText() : field.Text();
}

// A pending edit or insert is cancelled, not posted. The row cache is emptied, and the dataset
// ends with no current row and both end flags set.
void DataSet::ClearRows()
{
    CheckActive();
    if (m_state != DataSetState::Browse)
        Cancel();
    m_rows.clear();
    invalidateIndex();
    m_cur = -1;
    m_bof = m_eof = true;
    clearBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
}

// Adds a row to the cache only; InternalPost is not called, so the source is not told, and the row
// has source key -1. values is padded or cut to the field count, and each value is coerced by its
// field. A dataset in Browse with no current row moves to its first accepted row.
void DataSet::AppendRowDirect(std::vector<QVariant> values)
{
    CheckActive();
    values.resize(m_fields.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = m_fields[i]->Coerce(values[i]);
    m_rows.push_back(Row{PackedRow(values), m_nextId++, -1});
    if (m_cur < 0 && m_state == DataSetState::Browse) {
        m_cur = nextAccepted(-1, 1);
        m_bof = true;
        m_eof = m_cur < 0;
        loadBuffer();
    }
}

// 0 stands for "no current row", and returnToRow reads it as "leave the position as it is".
quint64 DataSet::currentRowId() const
{
    return (m_cur >= 0 && static_cast<std::size_t>(m_cur) < m_rows.size())
               ? m_rows[static_cast<std::size_t>(m_cur)].id
               : 0;
}

// After rows are reordered, finds the row with this id and makes it current again. With id 0,
// m_cur is kept. Either way the buffer is reloaded and views are notified.
void DataSet::returnToRow(quint64 id)
{
    if (id != 0) {
        const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                     [&](const Row& r) { return r.id == id; });
        m_cur = it - m_rows.begin();
    }
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
}

// Fetches every row, then decodes each packed row once. It stable-sorts a list of indices with
// less, so rows that compare equal keep their order. Example: less on field 0 over rows B, A, B2
// gives the order 1, 0, 2. ReorderRows then applies that order, and the cursor stays on the same
// row.
void DataSet::SortRows(const std::function<bool(const std::vector<QVariant>&,
                                                const std::vector<QVariant>&)>& less)
{
    CheckActive();
    CheckBrowseMode();
    FetchAll();
    // Decoded once, not per comparison.
    std::vector<std::vector<QVariant>> decoded;
    decoded.reserve(m_rows.size());
    for (const Row& row : m_rows)
        decoded.push_back(row.values.values());
    std::vector<std::size_t> order(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return less(decoded[a], decoded[b]); });
    // The decoded copies are released before ReorderRows runs.
    decoded = {};
    ReorderRows(order);
}

// A bad row index throws std::out_of_range from at(). A field outside the packed row throws Error.
QVariant DataSet::CachedValue(std::size_t index, int field) const
{
    const Row& row = m_rows.at(index);
    if (field < 0 || static_cast<std::size_t>(field) >= row.values.size())
        throw Error(QStringLiteral("No field %1 in a cached row").arg(field));
    return row.values.value(static_cast<std::size_t>(field));
}

// order[i] is the old index of the row that ends up at position i. Example: order 2, 0, 1 over
// rows X, Y, Z gives Z, X, Y. The size must match the row count, and the used flags reject
// repeated and out-of-range indices.
void DataSet::ReorderRows(const std::vector<std::size_t>& order)
{
    CheckActive();
    CheckBrowseMode();
    if (order.size() != m_rows.size())
        throw Error(QStringLiteral("A new order must name every row once"));
    const quint64 current = currentRowId();
    std::vector<Row> rows;
    rows.reserve(m_rows.size());
    std::vector<bool> used(m_rows.size(), false);
    for (std::size_t from : order) {
        if (from >= m_rows.size() || used[from])
            throw Error(QStringLiteral("A new order must name every row once"));
        used[from] = true;
        rows.push_back(std::move(m_rows[from]));
    }
    m_rows = std::move(rows);
    invalidateIndex();
    returnToRow(current);
}

} // namespace db
