// Editing of DataSet: Edit, Insert/Append, Post, Cancel, Delete and Refresh.
#include "db/DataSet.h"

#include "db/DataLink.h"
#include "db/Error.h"

namespace db {

// Does nothing while already editing or inserting. On an empty dataset, Append is started instead.
// The buffer is reloaded from the stored row, and m_modified is cleared, so CheckBrowseMode
// cancels an edit in which no field was changed.
void DataSet::Edit()
{
    CheckActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (!CanModify())
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    if (IsEmpty()) {
        Append();
        return;
    }
    CheckBrowseMode();
    DoBeforeEdit();
    loadBuffer();
    m_modified = false;
    setState(DataSetState::Edit);
    notify(static_cast<int>(DataSource::Event::Record));
    DoAfterEdit();
}

void DataSet::Insert()
{
    beginInsert(false);
}

void DataSet::Append()
{
    beginInsert(true);
}

// Shared by Insert and Append; appending decides where Post puts the new row. If calculating
// fields or OnNewRecord throws, the dataset returns to Browse on its current row, a State event is
// sent, and the exception is rethrown.
void DataSet::beginInsert(bool appending)
{
    CheckActive();
    if (!CanModify())
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    CheckBrowseMode();
    // An appended record goes after the last row, so every row must be known.
    if (appending)
        FetchAll();
    DoBeforeInsert();
    DoBeforeScroll();
    m_appending = appending;
    clearBuffer();
    setState(DataSetState::Insert);
    try {
        calculateFields();
        DoOnNewRecord();
    } catch (...) {
        m_state = DataSetState::Browse;
        loadBuffer();
        notify(static_cast<int>(DataSource::Event::State));
        throw;
    }
    // m_modified is cleared after OnNewRecord, so defaults it sets do not count as changes. A
    // later CheckBrowseMode then cancels such an insert instead of posting it.
    m_modified = false;
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterInsert();
    DoAfterScroll();
}

// Sends UpdateRecord to the links before the buffer is read. Outside Edit, Insert and SetKey it
// throws.
void DataSet::UpdateRecord()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert
        && m_state != DataSetState::SetKey)
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    notify(static_cast<int>(DataSource::Event::UpdateRecord));
}

// In SetKey state, Post only returns to Browse and stores nothing. The required-value check covers
// Data fields only.
void DataSet::Post()
{
    CheckActive();
    UpdateRecord();
    if (m_state == DataSetState::SetKey) {
        setState(DataSetState::Browse);
        return;
    }
    // BeforePost may cancel or post by itself, so the state is checked again on the next line.
    DoBeforePost();
    // BeforePost may cancel or post by itself.
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    for (const auto& f : m_fields) {
        if (f->GetFieldKind() == FieldKind::Data && f->Required() && f->IsNull())
            throw Error(QStringLiteral("Field '%1' must have a value").arg(f->FieldName()));
    }
    const bool inserting = m_state == DataSetState::Insert;
    const auto cur = static_cast<std::size_t>(m_cur);
    std::vector<QVariant> values = m_buffer;
    qint64 key = inserting ? -1 : m_rows[cur].sourceKey;
    // InternalPost gets no old values for a new row and may assign its source key. Insert places
    // the row at the current index, before the current row; Append, or having no current row,
    // places it at the end. Example: current index 3 with Insert puts the new row at 3, and the
    // old row moves to 4.
    if (inserting) {
        InternalPost({}, values, key);
        std::size_t pos = m_rows.size();
        if (!m_appending && m_cur >= 0 && cur < m_rows.size())
            pos = cur;
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(pos),
                      Row{PackedRow(values), m_nextId++, key});
        m_cur = static_cast<std::ptrdiff_t>(pos);
        indexRowInserted(pos);
    } else {
        // An edited row passes its stored values as the old ones. The source key may be changed by
        // InternalPost.
        InternalPost(m_rows[cur].values.values(), values, key);
        m_rows[cur].values = PackedRow(values);
        m_rows[cur].sourceKey = key;
        indexRowChanged(cur);
    }
    m_appending = false;
    m_modified = false;
    m_bof = m_eof = false;
    setState(DataSetState::Browse);
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterPost();
}

// Does nothing outside Edit, Insert and SetKey. When there is no valid current row, the last
// accepted row becomes current. The buffer reload discards the unposted values.
void DataSet::Cancel()
{
    CheckActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert
        && m_state != DataSetState::SetKey)
        return;
    DoBeforeCancel();
    m_appending = false;
    m_modified = false;
    setState(DataSetState::Browse);
    if (m_cur < 0 || static_cast<std::size_t>(m_cur) >= m_rows.size())
        m_cur = nextAccepted(static_cast<std::ptrdiff_t>(m_rows.size()), -1);
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterCancel();
}

// Deleting while inserting or in SetKey only cancels that record.
void DataSet::Delete()
{
    CheckActive();
    if (m_state == DataSetState::Insert || m_state == DataSetState::SetKey) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify())
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    DoBeforeDelete();
    DoBeforeScroll();
    // The before-delete step may have cancelled an insertion or emptied the dataset.
    if (m_cur < 0 || static_cast<std::size_t>(m_cur) >= m_rows.size())
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const auto cur = static_cast<std::size_t>(m_cur);
    InternalDelete(m_rows[cur].values.values(), m_rows[cur].sourceKey);
    m_rows.erase(m_rows.begin() + m_cur);
    indexRowRemoved(cur);
    m_modified = false;
    setState(DataSetState::Browse);
    // After the erase, the row that followed now sits at m_cur, and the search starts there. If no
    // accepted row follows, the previous accepted row becomes current and eof is set. bof is set
    // only when no accepted row is left. Example: deleting the last of three rows leaves row 1
    // current with eof set.
    std::ptrdiff_t next = nextAccepted(m_cur - 1, 1);
    if (next < 0) {
        next = nextAccepted(m_cur, -1);
        m_eof = true;
        m_bof = next < 0;
    } else {
        m_bof = m_eof = false;
    }
    m_cur = next;
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterDelete();
    DoAfterScroll();
}

// A pending edit or insert is posted only if a Data field changed; otherwise it is cancelled.
// SetKey is always posted, which just returns to Browse.
void DataSet::CheckBrowseMode()
{
    CheckActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        UpdateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
    } else if (m_state == DataSetState::SetKey) {
        Post();
    }
}

// Reopens the source and fetches only until the old index exists again. That index is kept if the
// filter still accepts it; otherwise the first accepted row is used. The position is kept by
// index, not by row id, and refetched rows get new ids. With no source columns the cached rows are
// kept, and only the buffer is reloaded.
void DataSet::Refresh()
{
    CheckBrowseMode();
    DoBeforeRefresh();
    // The filter is applied anew, with the criteria it has now.
    invalidateIndex();
    if (!m_openDefs.empty()) {
        const std::ptrdiff_t position = m_cur;
        m_rows.clear();
        m_cur = -1;
        InternalClose();
        InternalOpen();
        m_sourceDone = false;
        while (static_cast<std::ptrdiff_t>(m_rows.size()) <= position && fetchRow()) {
        }
        if (position >= 0 && position < static_cast<std::ptrdiff_t>(m_rows.size())
            && acceptRow(static_cast<std::size_t>(position)))
            m_cur = position;
        else
            m_cur = nextAccepted(-1, 1);
        m_bof = m_cur < 0;
        m_eof = m_cur < 0;
    }
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterRefresh();
}

} // namespace db
