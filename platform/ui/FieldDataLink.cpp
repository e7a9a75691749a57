/*
 * Keeps one control in step with a named field of the dataset. Each dataset notification re-finds
 * the field where the fields may have changed, and clears the pending mark where the shown record
 * changed. It then recomputes the editing state and asks the control to redraw through the
 * callbacks. setEditing raises OnEditingChange only when Editing() flips, and m_writing marks the
 * control's own write so that its field-change echo is not shown back.
 */
#include "ui/FieldDataLink.h"

#include "db/DataSet.h"
#include "db/Field.h"

namespace ui {

namespace {

// SetKey counts as an edit state along with Edit and Insert.
bool editState(db::DataSetState state)
{
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert ||
           state == db::DataSetState::SetKey;
}

} // namespace

void FieldDataLink::SetFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    findField();
    setEditing();
    showField();
}

void FieldDataLink::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setEditing();
}

bool FieldDataLink::CanModify() const
{
    // Every condition must hold, and only fields of kind Data can be written.
    return !m_readOnly && m_field && !m_field->ReadOnly() &&
           m_field->GetFieldKind() == db::FieldKind::Data && Active() &&
           GetDataSet()->CanModify();
}

bool FieldDataLink::Editing() const
{
    return Active() && editState(GetDataSet()->State()) && CanModify();
}

bool FieldDataLink::Edit()
{
    if (!Editing() && CanModify() && GetDataSource()->AutoEdit()) {
        db::DataSet* ds = GetDataSet();
        // Edit is started only from Browse; in any other state the result is just Editing().
        if (ds->State() == db::DataSetState::Browse)
            ds->Edit();
    }
    return Editing();
}

void FieldDataLink::Reset()
{
    m_modified = false;
    showField();
}

void FieldDataLink::UpdateRecord()
{
    if (!m_modified || !Editing())
        return;
    // fieldChanged ignores this field while m_writing is set. On a throw the flag is cleared and
    // m_modified stays true, so the text is still pending.
    m_writing = true;
    try {
        if (OnUpdateData)
            OnUpdateData();
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_modified = false;
}

void FieldDataLink::activeChanged()
{
    findField();
    m_modified = false;
    setEditing();
    if (OnActiveChange)
        OnActiveChange();
    showField();
}

void FieldDataLink::stateChanged()
{
    setEditing();
}

void FieldDataLink::dataSetChanged()
{
    findField();
    m_modified = false;
    setEditing();
    showField();
}

void FieldDataLink::dataSetScrolled(int /*distance*/)
{
    m_modified = false;
    showField();
}

void FieldDataLink::recordChanged()
{
    m_modified = false;
    showField();
}

void FieldDataLink::fieldChanged(db::Field& field)
{
    // The control's own write comes back here: its text is already what the field shows.
    if (&field == m_field && !m_writing) {
        m_modified = false;
        showField();
    }
}

void FieldDataLink::updateRecord()
{
    UpdateRecord();
}

void FieldDataLink::layoutChanged()
{
    findField();
    showField();
}

void FieldDataLink::findField()
{
    m_field = nullptr;
    db::DataSet* ds = GetDataSet();
    if (Active() && !m_fieldName.isEmpty())
        m_field = ds->FindField(m_fieldName);
}

void FieldDataLink::showField()
{
    if (OnDataChange)
        OnDataChange();
}

void FieldDataLink::setEditing()
{
    const bool editing = Editing();
    if (editing == m_editing)
        return;
    // Leaving edit mode drops any pending text.
    m_editing = editing;
    if (!editing)
        m_modified = false;
    if (OnEditingChange)
        OnEditingChange();
}

} // namespace ui
