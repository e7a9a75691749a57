#pragma once

#include <functional>
#include <vector>

namespace db {

class DataSet;
class DataSource;
class Field;
enum class DataSetState;

// An observer of the dataset behind a DataSource: controls, table models and detail datasets
// derive from it. Notifications arrive only while the source is enabled and the dataset's
// controls are not disabled.
//
// Order for a post: updateRecord (controls write their pending text into the fields), the
// dataset's BeforePost, the write, stateChanged (back to browse), dataSetChanged, AfterPost.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    DataSource* GetDataSource() const { return m_source; }
    void SetDataSource(DataSource* source);   // not owned; detaches itself when either dies
    DataSet* GetDataSet() const;
    bool Active() const;                      // bound to an open dataset

protected:
    friend class DataSource;
    virtual void activeChanged() {}
    virtual void stateChanged() {}            // edit, insert, browse… (VCL "editing changed")
    virtual void dataSetChanged() {}          // rows changed or the cursor jumped: show anew
    virtual void dataSetScrolled(int /*distance*/) {}   // cursor moved by `distance` rows
    virtual void recordChanged() {}           // the current record was replaced as a whole
    virtual void fieldChanged(Field& /*field*/) {}
    virtual void updateRecord() {}            // before a post: write pending edits to fields
    virtual void layoutChanged() {}           // fields made or removed

private:
    DataSource* m_source = nullptr;
};

// Connects data links to a dataset. Neither owns the other; each detaches itself from the
// others when destroyed.
class DataSource {
public:
    explicit DataSource(DataSet* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    DataSet* GetDataSet() const { return m_dataSet; }
    void SetDataSet(DataSet* dataSet);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    DataSetState State() const;   // Inactive without a dataset

    // Called after the links: a field or record change (field null for the whole record or
    // a scroll) and a state change.
    std::function<void(DataSource&, Field*)> OnDataChange;
    std::function<void(DataSource&)> OnStateChange;

private:
    friend class DataLink;
    friend class DataSet;
    enum class Event { Active, State, DataSet, Scrolled, Record, Field, UpdateRecord, Layout };
    void notify(Event event, Field* field, int distance);
    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    DataSet* m_dataSet = nullptr;
    std::vector<DataLink*> m_links;
    bool m_enabled = true;
    bool m_autoEdit = true;
};

} // namespace db
