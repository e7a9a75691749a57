#pragma once

#include "db/Field.h"
#include "db/PackedRow.h"
#include "db/Param.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace db {

class DataLink;
class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert, SetKey, CalcFields, Filter };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;   // the field's text starts with the value
};

// A position kept across moves; invalid after its row is deleted or the dataset reopened.
struct Bookmark {
    quint64 id = 0;
    bool isValid() const { return id != 0; }
    bool operator==(const Bookmark&) const = default;
};

// Description of one column a record source offers (subclasses report them on open).
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    int decimals = 0;
    bool required = false;
    QString origin;
};

// The cached-record dataset every dataset of the system derives from. Rows read from the record
// source (a subclass) are cached; navigation, filtering, Locate and bookmarks work on the cache.
// Rows are read on demand: opening reads the first row, moving past the last cached row reads
// the next, and Last, RecordCount, Locate, Lookup and Append read the rest; FetchMore reads a
// batch (views read rows as they show them). Each cached row is kept packed in one block
// (PackedRow) and decoded into the current record when the cursor lands on it, or value by
// value where one value of another row is read.
//
// Filtering: an index of the cached rows OnFilterRecord accepts is built as rows are reached
// and kept up to date by inserts, deletes and posted edits, so the n-th accepted row, RecNo and
// the next or previous accepted row cost no walk from the first row. The index is built anew
// (lazily) when Filtered is set, on First, Last and Refresh, and on reopening: a filter whose
// criteria change is applied again by one of those (as the grid's column filters do).
//
// Fields: persistent fields (AddField while inactive) stay across Close/Open and are bound by
// name to the source's columns on open (a data field without a column throws FieldNotFound);
// without persistent data fields, one field per column is made on open; those stay while closed
// and are used again when the next opening has the same columns (else they are made anew).
//
// Events: each step Do<Step> is virtual and calls the matching std::function member; an
// override in a derived class runs "the inherited step" by calling DataSet::Do<Step>() before
// or after its own work. Misuse (wrong state, unknown field) throws db::Error / FieldNotFound.
// Not copyable. Owns its fields; data sources and detail datasets bound to it detach
// themselves when it dies. A subclass closes itself in its own destructor, so that its steps
// still run (the base destructor only drops the cache).
class DataSet {
public:
    using Event = std::function<void(DataSet&)>;

    explicit DataSet(const QString& name = {});
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Component name (the system keys per-field settings on it).
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    // ---- fields
    // Declares a persistent field; only while inactive. Throws db::Error on a duplicate name.
    Field& AddField(const QString& name, FieldType type, int size = 0,
                    FieldKind kind = FieldKind::Data);
    void RemoveField(const QString& name);        // persistent field, while inactive
    void ClearFields();                           // every persistent field, while inactive
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& Fields(int index) const;
    std::vector<Field*> FieldList() const;
    Field& FieldByName(const QString& name) const;   // throws FieldNotFound
    Field* FindField(const QString& name) const;     // nullptr when absent; case-insensitive
    QStringList FieldNames() const;
    // The table the first field read from the database comes from ("TRASPASOCONTABLE" for
    // "select T.*, U.USUARIO …"); empty when no field came from a table.
    QString SourceTable() const;
    bool HasPersistentFields() const { return m_persistentFields; }
    // The data-field definitions (persistent or of the last opening), for copying a structure.
    std::vector<FieldDef> DataFieldDefs() const;

    // ---- state
    DataSetState State() const { return m_state; }
    bool Active() const { return m_state != DataSetState::Inactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    bool Modified() const { return m_modified; }
    // Editing allowed: not ReadOnly, and the subclass can write back.
    virtual bool CanModify() const { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Forward-only reading: a setting kept for the callers; the cache works both ways anyway.
    bool UniDirectional() const { return m_uniDirectional; }
    void SetUniDirectional(bool uniDirectional) { m_uniDirectional = uniDirectional; }

    // ---- navigation (throw db::Error when inactive)
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);        // returns the distance moved
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const;
    int RecordCount() const;         // rows that pass the filter (reads every row)
    // What has been read so far: the rows read that pass the filter (no reading), whether the
    // source has no more rows to read, and reading up to `rows` more source rows (returns how
    // many were read).
    int FetchedRecordCount() const;
    bool AllFetched() const { return m_sourceDone; }
    int FetchMore(int rows);
    int RecNo() const;               // 1-based among the rows that pass the filter; 0 when none
    void SetRecNo(int recNo);

    // ---- editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();          // posts a modified edit, cancels an unmodified one
    void Refresh();                  // reads the rows again, keeping the position by RecNo
    void UpdateRecord();             // asks the data links to write their pending edits

    // ---- search
    // keyFields: one name or ";"-separated names; values one per name. On a match the cursor
    // moves there (with the scroll steps) and the result is true; otherwise it stays.
    bool Locate(const QString& keyFields, const QVariantList& values, LocateOptions options = {});
    bool Locate(const QString& keyField, const QVariant& value, LocateOptions options = {});
    // The resultFields value(s) of the first matching row without moving; null when none.
    // Several result fields give a QVariantList.
    QVariant Lookup(const QString& keyFields, const QVariantList& values,
                    const QString& resultFields);

    // ---- bookmarks
    Bookmark GetBookmark() const;
    void GotoBookmark(const Bookmark& bookmark);     // throws db::Error when it is gone
    bool BookmarkValid(const Bookmark& bookmark) const;

    // ---- parameters (of the select statement for database datasets)
    Params& GetParams() { return m_params; }
    const Params& GetParams() const { return m_params; }
    Param& ParamByName(const QString& name) const { return m_params.ParamByName(name); }

    // ---- master-detail: before each opening, every parameter named like a field of the
    // master source's dataset takes that field's value; a scroll of the master reopens an
    // open detail. Not owned.
    DataSource* MasterSource() const;
    void SetMasterSource(DataSource* source);

    // ---- data links
    void DisableControls();
    void EnableControls();           // the last one sends dataSetChanged to the links
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // ---- filtering
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);
    std::function<void(DataSet&, bool& accept)> OnFilterRecord;

    // ---- row access without moving (for table models): value of a field in the n-th row
    // (0-based among the rows that pass the filter), calculated fields included.
    QVariant ValueAt(int row, const Field& field);
    // The field's text in the n-th row as Text/DisplayText give it for the current record
    // (OnGetText sees that row's values), without moving and without telling the links.
    QString TextAt(int row, const Field& field, bool displayText);

    // ---- events, called by the Do<Step> steps
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Event BeforeRefresh, AfterRefresh;
    Event OnNewRecord, OnCalcFields;

protected:
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoBeforeRefresh();
    virtual void DoAfterRefresh();
    virtual void DoOnNewRecord();
    virtual void DoOnCalcFields();

    // ---- the record source, implemented by subclasses. The base is a source without rows.
    // Prepares and runs the source; throws what the source throws.
    virtual void InternalOpen() {}
    // Columns of the open source, in the order InternalFetch delivers their values.
    virtual std::vector<FieldDef> InternalFieldDefs() const { return {}; }
    // The next source row into `values` (one per column) and the source's own handle of it
    // (record number…, -1 when it has none); false at the end.
    virtual bool InternalFetch(std::vector<QVariant>& /*values*/, qint64& /*sourceKey*/)
    {
        return false;
    }
    virtual void InternalClose() {}
    // Writes a posted record. `values` holds one value per field (by Field::Index); the
    // source may update them (refreshed row). `oldValues` is empty for an insertion.
    // `sourceKey` is the source's own handle of the row (record number…), -1 when new.
    virtual void InternalPost(const std::vector<QVariant>& /*oldValues*/,
                              std::vector<QVariant>& /*values*/, qint64& /*sourceKey*/) {}
    virtual void InternalDelete(const std::vector<QVariant>& /*values*/, qint64 /*sourceKey*/) {}

    // Helpers for subclasses.
    void CheckActive() const;
    void CheckInactive() const;
    void SetModified(bool modified) { m_modified = modified; }
    // Empties the row cache of an open dataset (in-memory tables) and tells the links.
    void ClearRows();
    // Appends a row without events (loading); values one per field.
    void AppendRowDirect(std::vector<QVariant> values);
    // Reorders the cached rows (sorting); the cursor stays on its record.
    void SortRows(const std::function<bool(const std::vector<QVariant>&,
                                           const std::vector<QVariant>&)>& less);
    // Reads every remaining source row into the cache.
    void FetchAll();
    // Bulk access to the cached rows (after FetchAll): count, the values of one row (decoded:
    // a copy), one value of a row by field index, and a new order given as the old positions of
    // the rows in their new sequence; the cursor stays on its record.
    std::size_t CachedRowCount() const { return m_rows.size(); }
    std::vector<QVariant> CachedRow(std::size_t index) const { return m_rows.at(index).values.values(); }
    QVariant CachedValue(std::size_t index, int field) const;
    void ReorderRows(const std::vector<std::size_t>& order);

private:
    friend class Field;
    friend class DataSource;
    class MasterLink;
    // A cached row: its values packed (one block per row; see PackedRow), one per field.
    struct Row {
        PackedRow values;
        quint64 id = 0;
        qint64 sourceKey = -1;
    };

    // field values of the current buffer
    const QVariant& bufferValue(int index) const;
    QVariant oldValue(int index) const;
    void setFieldValue(Field& field, const QVariant& value);
    void checkCanSet(const Field& field) const;

    void setState(DataSetState state);
    void beginInsert(bool appending);
    // Id of the current row (0 when none), and moving back to it after the rows were reordered.
    quint64 currentRowId() const;
    void returnToRow(quint64 id);
    void notify(int event, Field* field = nullptr, int distance = 0) const;
    bool fetchRow();
    bool acceptRow(std::size_t index);
    void loadBuffer();
    void calculateFields();
    void clearBuffer();
    void jumpTo(std::ptrdiff_t index);
    std::ptrdiff_t nthAccepted(int n);
    QVariant rowValue(std::size_t index, const Field& field);
    bool hasComputedFields() const;
    void reindexFields();
    std::ptrdiff_t nextAccepted(std::ptrdiff_t from, int step);
    // ---- the index of accepted rows (DataSetIndex.cpp)
    bool filtering() const { return m_filtered && static_cast<bool>(OnFilterRecord); }
    void invalidateIndex();
    bool indexNextRow();                       // examines one more row; false at the end
    void indexRowsUpTo(std::size_t rows);      // examines the cached rows below `rows`
    void indexRowInserted(std::size_t index);
    void indexRowRemoved(std::size_t index);
    void indexRowChanged(std::size_t index);
    void bindFields();
    void unbindFields();
    void resync();
    void masterChanged();
    void applyMasterParams();
    int findRow(const QString& keyFields, const QVariantList& values, LocateOptions options,
                std::vector<Field*>* fieldsOut);
    std::vector<Field*> fieldsOf(const QString& names) const;
    void addSource(DataSource* source);
    void removeSource(DataSource* source);

    QString m_name;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_persistentFields = false;
    std::vector<int> m_columnToField;    // source column -> field index (-1: not bound)
    std::vector<FieldDef> m_openDefs;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<Row> m_rows;
    // Positions in m_rows of the accepted rows among the first m_indexedRows, ascending; used
    // only while filtering.
    std::vector<std::size_t> m_accepted;
    std::size_t m_indexedRows = 0;
    std::ptrdiff_t m_cur = -1;           // current row (insert: the row the new one goes before)
    std::vector<QVariant> m_buffer;      // current record, one value per field
    bool m_appending = false;
    bool m_bof = true;
    bool m_eof = true;
    bool m_sourceDone = true;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_uniDirectional = false;
    bool m_filtered = false;
    quint64 m_nextId = 1;
    int m_disableCount = 0;
    bool m_disabledActive = false;
    DataSetState m_disabledState = DataSetState::Inactive;
    Params m_params;
    std::unique_ptr<MasterLink> m_masterLink;
    std::vector<DataSource*> m_sources;
};

} // namespace db
