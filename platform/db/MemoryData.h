#pragma once

#include "db/DataSet.h"

namespace db {

// An in-memory table. Its structure is the persistent fields declared with AddField (or copied
// from another dataset with CopyStructure); opening and closing empty it.
class MemoryData : public DataSet {
public:
    explicit MemoryData(const QString& name = {});
    ~MemoryData() override;

    // Replaces this table's fields with the data fields of `source` (names, types, sizes).
    // Closes this table first.
    void CopyStructure(const DataSet& source);
    // Opens this table when needed and appends every row of `source` (fields matched by name,
    // others left null), keeping the position of `source`. Returns the rows copied.
    int LoadFromDataSet(DataSet& source);
    // Deletes every row (without delete events).
    void EmptyTable();

    // Stable sort of the rows on ";"-separated fields, all ascending or all descending; texts
    // compared ignoring case when caseInsensitive; nulls first (last when descending).
    // O(n log n). The cursor stays on its record.
    void SortOnFields(const QString& fieldNames, bool caseInsensitive = true,
                      bool descending = false);

protected:
    void InternalOpen() override;
    void InternalClose() override;
};

} // namespace db
