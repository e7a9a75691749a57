/*
 * Base dataset lifecycle: opening, closing, the Do<Step> event steps, link bookkeeping, control
 * disabling and master-detail reopening. Open copies the master's field values into the
 * parameters, runs the source, binds the fields and lands on the first accepted row. If any of
 * that throws, the dataset is rolled back to closed. Notifications go out through every attached
 * DataSource unless controls are disabled. DisableControls/EnableControls nest by a counter and
 * end with one summary notification. A MasterLink bound to the master's source reopens this detail
 * dataset whenever the master moves or changes.
 */
#include "db/DataSet.h"

#include "db/DataLink.h"
#include "db/Error.h"

#include <algorithm>

namespace db {

// Reopens a detail dataset when its master moves.
class DataSet::MasterLink : public DataLink {
public:
    explicit MasterLink(DataSet& detail) : m_detail(detail) {}

protected:
    // Every one of these hooks just asks; masterChanged decides whether a reopen is due.
    void activeChanged() override { m_detail.masterChanged(); }
    void dataSetChanged() override { m_detail.masterChanged(); }
    void dataSetScrolled(int) override { m_detail.masterChanged(); }
    void recordChanged() override { m_detail.masterChanged(); }

private:
    DataSet& m_detail;
};

DataSet::DataSet(const QString& name) : m_name(name) {}

DataSet::~DataSet()
{
    // Subclasses close their source in their own destructors; here only what the base holds.
    m_masterLink.reset();
    m_state = DataSetState::Inactive;
    // Sources are unhooked directly, so their own destructors do not call removeSource on this
    // destroyed dataset.
    for (DataSource* source : m_sources)
        source->m_dataSet = nullptr;
}

// ---------------------------------------------------------------- state

void DataSet::CheckActive() const
{
    if (!Active())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::CheckInactive() const
{
    if (Active())
        throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
}

void DataSet::setState(DataSetState state)
{
    if (state == m_state)
        return;
    m_state = state;
    // Links hear of a state only when it really changes; setting the same state twice sends
    // nothing.
    notify(static_cast<int>(DataSource::Event::State));
}

void DataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void DataSet::Open()
{
    if (Active())
        return;
    // Parameters are filled before BeforeOpen runs, so a BeforeOpen handler can still override
    // them.
    applyMasterParams();
    DoBeforeOpen();
    try {
        InternalOpen();
        bindFields();
        m_rows.clear();
        invalidateIndex();
        m_sourceDone = false;
        m_state = DataSetState::Browse;
        // Starting from -1 with step 1 gives the first accepted row, or a negative index when
        // there is none. An empty source therefore opens with both Bof and Eof true.
        m_cur = nextAccepted(-1, 1);
        m_bof = true;
        m_eof = m_cur < 0;
        loadBuffer();
    } catch (...) {
        // Rollback: the dataset stays closed with no rows, and the source is closed again.
        m_state = DataSetState::Inactive;
        m_rows.clear();
        m_cur = -1;
        try {
            InternalClose();
        } catch (...) {
            // The opening error is the one to report.
        }
        unbindFields();
        throw;
    }
    m_modified = false;
    notify(static_cast<int>(DataSource::Event::Active));
    DoAfterOpen();
    // AfterScroll only when there is a current record to scroll to.
    if (!IsEmpty())
        DoAfterScroll();
}

void DataSet::Close()
{
    if (!Active())
        return;
    DoBeforeClose();
    m_state = DataSetState::Inactive;
    m_modified = false;
    // Closing gives the rows' memory back (clear() would keep the capacity of a year of rows).
    m_rows = std::vector<Row>();
    invalidateIndex();
    m_cur = -1;
    m_bof = m_eof = true;
    // Marks the source as done, so no row fetch is tried while closed.
    m_sourceDone = true;
    InternalClose();
    unbindFields();
    notify(static_cast<int>(DataSource::Event::Active));
    DoAfterClose();
}

// ---------------------------------------------------------------- steps

void DataSet::DoBeforeOpen() { if (BeforeOpen) BeforeOpen(*this); }
void DataSet::DoAfterOpen() { if (AfterOpen) AfterOpen(*this); }
void DataSet::DoBeforeClose() { if (BeforeClose) BeforeClose(*this); }
void DataSet::DoAfterClose() { if (AfterClose) AfterClose(*this); }
void DataSet::DoBeforeInsert() { if (BeforeInsert) BeforeInsert(*this); }
void DataSet::DoAfterInsert() { if (AfterInsert) AfterInsert(*this); }
void DataSet::DoBeforeEdit() { if (BeforeEdit) BeforeEdit(*this); }
void DataSet::DoAfterEdit() { if (AfterEdit) AfterEdit(*this); }
void DataSet::DoBeforePost() { if (BeforePost) BeforePost(*this); }
void DataSet::DoAfterPost() { if (AfterPost) AfterPost(*this); }
void DataSet::DoBeforeCancel() { if (BeforeCancel) BeforeCancel(*this); }
void DataSet::DoAfterCancel() { if (AfterCancel) AfterCancel(*this); }
void DataSet::DoBeforeDelete() { if (BeforeDelete) BeforeDelete(*this); }
void DataSet::DoAfterDelete() { if (AfterDelete) AfterDelete(*this); }
void DataSet::DoBeforeScroll() { if (BeforeScroll) BeforeScroll(*this); }
void DataSet::DoAfterScroll() { if (AfterScroll) AfterScroll(*this); }
void DataSet::DoBeforeRefresh() { if (BeforeRefresh) BeforeRefresh(*this); }
void DataSet::DoAfterRefresh() { if (AfterRefresh) AfterRefresh(*this); }
void DataSet::DoOnNewRecord() { if (OnNewRecord) OnNewRecord(*this); }
void DataSet::DoOnCalcFields() { if (OnCalcFields) OnCalcFields(*this); }

// ---------------------------------------------------------------- links

void DataSet::addSource(DataSource* source)
{
    m_sources.push_back(source);
}

void DataSet::removeSource(DataSource* source)
{
    m_sources.erase(std::remove(m_sources.begin(), m_sources.end(), source), m_sources.end());
}

void DataSet::notify(int event, Field* field, int distance) const
{
    if (m_disableCount > 0)
        return;
    // Copied because a handler may detach a source while the list is being walked.
    const auto sources = m_sources;
    for (DataSource* source : sources)
        source->notify(static_cast<DataSource::Event>(event), field, distance);
}

void DataSet::DisableControls()
{
    // Only the outermost call records the state to compare against. Nested calls just count.
    if (m_disableCount++ == 0) {
        m_disabledActive = Active();
        m_disabledState = m_state;
    }
}

void DataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    // One summary instead of every step taken meanwhile. For example, disabling in Browse, then
    // Edit and Post back to Browse, sends no State event, only DataSet. An open/close change sends
    // Active instead of State.
    if (m_disabledActive != Active())
        notify(static_cast<int>(DataSource::Event::Active));
    else if (m_disabledState != m_state)
        notify(static_cast<int>(DataSource::Event::State));
    if (Active())
        notify(static_cast<int>(DataSource::Event::DataSet));
}

DataSource* DataSet::MasterSource() const
{
    // Through the link, which forgets a source that is destroyed.
    return m_masterLink ? m_masterLink->GetDataSource() : nullptr;
}

void DataSet::SetMasterSource(DataSource* source)
{
    if (source == MasterSource())
        return;
    // Refuses a source whose dataset is this very dataset.
    if (source && source->GetDataSet() == this)
        throw Error(QStringLiteral("Circular datalinks are not allowed"));
    // Dropping the old link detaches it from the old source before the new one is bound.
    m_masterLink.reset();
    if (source) {
        m_masterLink = std::make_unique<MasterLink>(*this);
        m_masterLink->SetDataSource(source);
    }
}

void DataSet::applyMasterParams()
{
    DataSource* source = MasterSource();
    DataSet* master = source ? source->GetDataSet() : nullptr;
    if (!master || !master->Active())
        return;
    for (int i = 0; i < m_params.Count(); ++i) {
        Param& p = m_params[i];
        // The lookup is case-insensitive. A parameter with no matching master field keeps its
        // value.
        if (Field* f = master->FindField(p.Name()))
            p.SetValue(f->Value());
    }
}

void DataSet::masterChanged()
{
    DataSource* source = MasterSource();
    DataSet* master = source ? source->GetDataSet() : nullptr;
    if (!Active() || !master || !master->Active())
        return;
    // While the master is editing or inserting, the detail stays as it is.
    if (master->State() != DataSetState::Browse)
        return;
    // Disabled so that Close and Open do not each send Active. EnableControls then sends one
    // DataSet event, or Active if the reopen left the detail closed.
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        // Rebalances the counter before rethrowing. The failed Open has left the detail closed, so
        // the links get Active.
        EnableControls();
        throw;
    }
    EnableControls();
}

} // namespace db
