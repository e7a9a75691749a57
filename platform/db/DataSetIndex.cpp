// The rows a filter accepts: the index that turns "the n-th row", RecNo and the next or previous
// accepted row into lookups instead of walks from the first row.
#include "db/DataSet.h"

#include <algorithm>

namespace db {

// m_accepted holds the sorted indices of accepted rows among the first m_indexedRows cached rows.
// Clearing both makes later queries run the filter again.
void DataSet::invalidateIndex()
{
    m_accepted.clear();
    m_indexedRows = 0;
}

// Examines the next unexamined row, fetching one if all cached rows are examined. Returns false
// only when the cache is exhausted and the source is done.
bool DataSet::indexNextRow()
{
    if (m_indexedRows >= m_rows.size() && !fetchRow())
        return false;
    const std::size_t index = m_indexedRows++;
    if (acceptRow(index))
        m_accepted.push_back(index);
    return true;
}

void DataSet::indexRowsUpTo(std::size_t rows)
{
    // The count is capped at the cached rows, so this never fetches.
    rows = std::min(rows, m_rows.size());
    while (m_indexedRows < rows)
        indexNextRow();
}

// When filtering() is false the index is not used, so it is only cleared. A row inserted beyond
// the examined rows is left for later. Otherwise later entries shift up by one and the new row is
// tested. Example: accepted 1, 4 with insert at 3 gives 1, 5, plus 3 if the filter accepts it.
void DataSet::indexRowInserted(std::size_t index)
{
    if (!filtering()) {
        invalidateIndex();
        return;
    }
    if (index > m_indexedRows)
        return;
    auto it = std::lower_bound(m_accepted.begin(), m_accepted.end(), index);
    for (auto later = it; later != m_accepted.end(); ++later)
        ++*later;
    ++m_indexedRows;
    if (acceptRow(index))
        m_accepted.insert(it, index);
}

// Example: accepted 1, 3, 5 with row 3 removed gives 1, 4.
void DataSet::indexRowRemoved(std::size_t index)
{
    if (!filtering()) {
        invalidateIndex();
        return;
    }
    if (index >= m_indexedRows)
        return;
    auto it = std::lower_bound(m_accepted.begin(), m_accepted.end(), index);
    if (it != m_accepted.end() && *it == index)
        it = m_accepted.erase(it);
    for (; it != m_accepted.end(); ++it)
        --*it;
    --m_indexedRows;
}

// The edited row is filtered again and added to or removed from the accepted list.
void DataSet::indexRowChanged(std::size_t index)
{
    if (!filtering()) {
        invalidateIndex();
        return;
    }
    if (index >= m_indexedRows)
        return;
    const auto it = std::lower_bound(m_accepted.begin(), m_accepted.end(), index);
    const bool listed = it != m_accepted.end() && *it == index;
    const bool accepted = acceptRow(index);
    if (listed && !accepted)
        m_accepted.erase(it);
    else if (!listed && accepted)
        m_accepted.insert(it, index);
}

// Returns the accepted row after from (step > 0) or before it (step < 0), or -1 when there is
// none. Unfiltered, this is plain index arithmetic that fetches forward as needed, and a backward
// step from past the end lands on the last row. Filtered, rows are examined up to from and the
// sorted list is binary-searched.
std::ptrdiff_t DataSet::nextAccepted(std::ptrdiff_t from, int step)
{
    if (!filtering()) {
        invalidateIndex();
        const std::ptrdiff_t i = from + step;
        if (i < 0)
            return -1;
        if (step < 0)
            return std::min(i, static_cast<std::ptrdiff_t>(m_rows.size()) - 1);
        while (static_cast<std::size_t>(i) >= m_rows.size())
            if (!fetchRow())
                return -1;
        return i;
    }
    if (step > 0) {
        indexRowsUpTo(static_cast<std::size_t>(from + 1));
        const auto it = from < 0 ? m_accepted.begin()
                                 : std::upper_bound(m_accepted.begin(), m_accepted.end(),
                                                    static_cast<std::size_t>(from));
        if (it != m_accepted.end())
            return static_cast<std::ptrdiff_t>(*it);
        // Nothing accepted after `from` among the rows examined: examine more.
        const std::size_t known = m_accepted.size();
        // Every row up to from is already examined, so the first row accepted from here on is the
        // answer.
        while (m_accepted.size() == known)
            if (!indexNextRow())
                return -1;
        return static_cast<std::ptrdiff_t>(m_accepted.back());
    }
    if (from <= 0)
        return -1;
    indexRowsUpTo(static_cast<std::size_t>(from));
    const auto it = std::lower_bound(m_accepted.begin(), m_accepted.end(),
                                     static_cast<std::size_t>(from));
    return it == m_accepted.begin() ? -1 : static_cast<std::ptrdiff_t>(*(it - 1));
}

// n is 0-based. Unfiltered, n is the row index itself, fetched as needed. Filtered, rows are
// examined until n + 1 are accepted. A negative n gives -1.
std::ptrdiff_t DataSet::nthAccepted(int n)
{
    if (n < 0)
        return -1;
    const auto wanted = static_cast<std::size_t>(n);
    if (!filtering()) {
        invalidateIndex();
        while (m_rows.size() <= wanted)
            if (!fetchRow())
                return -1;
        return static_cast<std::ptrdiff_t>(wanted);
    }
    while (m_accepted.size() <= wanted)
        if (!indexNextRow())
            return -1;
    return static_cast<std::ptrdiff_t>(m_accepted[wanted]);
}

// Fetches the whole source before counting accepted rows. The const_cast is there because fetching
// changes the cache.
int DataSet::RecordCount() const
{
    if (!Active())
        return 0;
    auto* self = const_cast<DataSet*>(this);
    self->FetchAll();
    return FetchedRecordCount();
}

// Counts accepted rows among those already cached, without fetching any more.
int DataSet::FetchedRecordCount() const
{
    if (!Active())
        return 0;
    if (!filtering())
        return static_cast<int>(m_rows.size());
    auto* self = const_cast<DataSet*>(this);
    self->indexRowsUpTo(m_rows.size());
    return static_cast<int>(m_accepted.size());
}

// Returns how many rows were actually read, which is fewer than rows once the source runs out. The
// filter is not applied here.
int DataSet::FetchMore(int rows)
{
    if (!Active())
        return 0;
    int read = 0;
    while (read < rows && fetchRow())
        ++read;
    return read;
}

// 1-based among accepted rows, and 0 while inserting or without a current row. Example: accepted
// 0, 4, 7 with the current row at 4 gives 2. With the current row at 5, which is not listed, the
// result is also 2.
int DataSet::RecNo() const
{
    if (!Active() || m_state == DataSetState::Insert || m_cur < 0)
        return 0;
    if (!filtering())
        return static_cast<int>(m_cur) + 1;
    auto* self = const_cast<DataSet*>(this);
    const auto cur = static_cast<std::size_t>(m_cur);
    self->indexRowsUpTo(cur + 1);
    const auto it = std::lower_bound(m_accepted.begin(), m_accepted.end(), cur);
    // A current row the filter no longer accepts (edited out of it) counts the rows before it.
    const bool listed = it != m_accepted.end() && *it == cur;
    return static_cast<int>(it - m_accepted.begin()) + (listed ? 1 : 0);
}

} // namespace db
