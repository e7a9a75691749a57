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
    for (DataSource* source : m_sources)
        source->m_dataSet = nullptr;
}

// ---------------------------------------------------------------- fields

Field& DataSet::AddField(const QString& name, FieldType type, int size, FieldKind kind)
{
    CheckInactive();
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("A field needs a name"));
    // Declaring fields replaces the default ones kept from an earlier opening.
    m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                  [](const auto& f) { return !f->m_persistent; }),
                   m_fields.end());
    reindexFields();
    if (FindField(name))
        throw Error(QStringLiteral("Duplicate field name '%1'").arg(name));
    auto field = std::make_unique<Field>(*this, name, type, size, kind);
    field->m_index = static_cast<int>(m_fields.size());
    m_fields.push_back(std::move(field));
    m_persistentFields = true;
    m_buffer.assign(m_fields.size(), QVariant());
    return *m_fields.back();
}

void DataSet::RemoveField(const QString& name)
{
    CheckInactive();
    Field& field = FieldByName(name);
    m_fields.erase(m_fields.begin() + field.Index());
    reindexFields();
}

void DataSet::ClearFields()
{
    CheckInactive();
    m_fields.clear();
    reindexFields();
}

void DataSet::reindexFields()
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = static_cast<int>(i);
    m_persistentFields = std::any_of(m_fields.begin(), m_fields.end(),
                                     [](const auto& f) { return f->m_persistent; });
    m_buffer.assign(m_fields.size(), QVariant());
}

Field& DataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw Error(QStringLiteral("Field index out of range"));
    return *m_fields[static_cast<std::size_t>(index)];
}

std::vector<Field*> DataSet::FieldList() const
{
    std::vector<Field*> list;
    list.reserve(m_fields.size());
    for (const auto& f : m_fields)
        list.push_back(f.get());
    return list;
}

Field* DataSet::FindField(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const auto& f : m_fields) {
        if (f->FieldName().compare(wanted, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& DataSet::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    if (!f)
        throw FieldNotFound(name);
    return *f;
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names.append(f->FieldName());
    return names;
}

std::vector<FieldDef> DataSet::DataFieldDefs() const
{
    std::vector<FieldDef> defs;
    for (const auto& f : m_fields) {
        if (f->GetFieldKind() != FieldKind::Data)
            continue;
        defs.push_back(FieldDef{f->FieldName(), f->DataType(), f->Size(), f->Decimals(),
                                f->Required(), f->Origin()});
    }
    return defs;
}

std::vector<Field*> DataSet::fieldsOf(const QString& names) const
{
    std::vector<Field*> list;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            list.push_back(&FieldByName(name));
    }
    if (list.empty())
        throw Error(QStringLiteral("No field names given"));
    return list;
}

bool DataSet::hasComputedFields() const
{
    return std::any_of(m_fields.begin(), m_fields.end(), [](const auto& f) {
        return f->GetFieldKind() != FieldKind::Data;
    });
}

void DataSet::bindFields()
{
    m_openDefs = InternalFieldDefs();
    const bool persistentData = std::any_of(m_fields.begin(), m_fields.end(), [](const auto& f) {
        return f->m_persistent && f->GetFieldKind() == FieldKind::Data;
    });
    // Default fields stay from one opening to the next while the columns stay the same, so that
    // whoever keeps a Field pointer or set a handler on it keeps them across Close/Open.
    std::vector<Field*> defaults;
    for (const auto& f : m_fields) {
        if (!f->m_persistent)
            defaults.push_back(f.get());
    }
    bool reuse = !persistentData && defaults.size() == m_openDefs.size() && !defaults.empty();
    for (std::size_t i = 0; reuse && i < defaults.size(); ++i)
        reuse = defaults[i]->FieldName() == m_openDefs[i].name
                && defaults[i]->DataType() == m_openDefs[i].type;
    if (reuse) {
        for (std::size_t i = 0; i < defaults.size(); ++i) {
            defaults[i]->SetSize(m_openDefs[i].size);
            defaults[i]->SetDecimals(m_openDefs[i].decimals);
            defaults[i]->SetOrigin(m_openDefs[i].origin);
        }
    } else {
        m_fields.erase(std::remove_if(m_fields.begin(), m_fields.end(),
                                      [](const auto& f) { return !f->m_persistent; }),
                       m_fields.end());
    }
    if (!persistentData && !reuse) {
        // One default field per column, ahead of any persistent calculated or lookup field.
        std::vector<std::unique_ptr<Field>> made;
        for (const FieldDef& def : m_openDefs) {
            auto field = std::make_unique<Field>(*this, def.name, def.type, def.size,
                                                 FieldKind::Data);
            field->m_persistent = false;
            field->SetDecimals(def.decimals);
            // NOT NULL columns are not made required here: columns filled by triggers would
            // then be refused before the server could fill them; the server enforces them.
            field->SetOrigin(def.origin);
            made.push_back(std::move(field));
        }
        for (auto& f : m_fields)
            made.push_back(std::move(f));
        m_fields = std::move(made);
    }
    reindexFields();
    m_columnToField.assign(m_openDefs.size(), -1);
    for (std::size_t c = 0; c < m_openDefs.size(); ++c) {
        Field* f = FindField(m_openDefs[c].name);
        if (f && f->GetFieldKind() == FieldKind::Data) {
            m_columnToField[c] = f->Index();
            if (f->Origin().isEmpty())
                f->SetOrigin(m_openDefs[c].origin);
        }
    }
    if (!m_openDefs.empty()) {
        for (const auto& f : m_fields) {
            if (f->GetFieldKind() != FieldKind::Data)
                continue;
            if (std::find(m_columnToField.begin(), m_columnToField.end(), f->Index())
                == m_columnToField.end())
                throw FieldNotFound(f->FieldName());
        }
    }
    m_buffer.assign(m_fields.size(), QVariant());
}

void DataSet::unbindFields()
{
    m_columnToField.clear();
    m_openDefs.clear();
    clearBuffer();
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
    applyMasterParams();
    DoBeforeOpen();
    try {
        InternalOpen();
        bindFields();
        m_rows.clear();
        m_sourceDone = false;
        m_state = DataSetState::Browse;
        m_cur = nextAccepted(-1, 1);
        m_bof = true;
        m_eof = m_cur < 0;
        loadBuffer();
    } catch (...) {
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
    m_rows.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_sourceDone = true;
    InternalClose();
    unbindFields();
    notify(static_cast<int>(DataSource::Event::Active));
    DoAfterClose();
}

// ---------------------------------------------------------------- buffer and values

const QVariant& DataSet::bufferValue(int index) const
{
    static const QVariant null;
    if (index < 0 || static_cast<std::size_t>(index) >= m_buffer.size())
        return null;
    return m_buffer[static_cast<std::size_t>(index)];
}

QVariant DataSet::oldValue(int index) const
{
    if (m_state == DataSetState::Insert)
        return {};
    if (m_state == DataSetState::Edit && m_cur >= 0
        && static_cast<std::size_t>(m_cur) < m_rows.size())
        return m_rows[static_cast<std::size_t>(m_cur)].values[static_cast<std::size_t>(index)];
    return bufferValue(index);
}

void DataSet::clearBuffer()
{
    m_buffer.assign(m_fields.size(), QVariant());
}

void DataSet::loadBuffer()
{
    if (m_cur >= 0 && static_cast<std::size_t>(m_cur) < m_rows.size()) {
        m_buffer = m_rows[static_cast<std::size_t>(m_cur)].values;
        calculateFields();
    } else {
        clearBuffer();
    }
}

void DataSet::calculateFields()
{
    if (!hasComputedFields())
        return;
    const DataSetState saved = m_state;
    m_state = DataSetState::CalcFields;
    try {
        for (const auto& f : m_fields) {
            if (f->GetFieldKind() == FieldKind::Data)
                continue;
            QVariant value;
            DataSet* lookup = f->LookupDataSet();
            if (f->GetFieldKind() == FieldKind::Lookup && lookup && lookup->Active()) {
                QVariantList keys;
                for (Field* key : fieldsOf(f->KeyFields()))
                    keys.append(key->Value());
                value = f->Coerce(lookup->Lookup(f->LookupKeyFields(), keys,
                                                 f->LookupResultField()));
            }
            m_buffer[static_cast<std::size_t>(f->Index())] = value;
        }
        DoOnCalcFields();
    } catch (...) {
        m_state = saved;
        throw;
    }
    m_state = saved;
}

void DataSet::checkCanSet(const Field& field) const
{
    if (m_state == DataSetState::CalcFields) {
        if (field.GetFieldKind() == FieldKind::Data)
            throw Error(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert
        && m_state != DataSetState::SetKey)
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    if (field.ReadOnly())
        throw Error(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
}

void DataSet::setFieldValue(Field& field, const QVariant& value)
{
    checkCanSet(field);
    const auto index = static_cast<std::size_t>(field.Index());
    if (m_state == DataSetState::CalcFields) {
        m_buffer[index] = value;
        return;
    }
    QVariant old = m_buffer[index];
    m_buffer[index] = value;
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            m_buffer[index] = old;
            throw;
        }
    }
    if (field.GetFieldKind() == FieldKind::Data) {
        m_modified = true;
        calculateFields();
    }
    if (field.OnChange)
        field.OnChange(field);
    notify(static_cast<int>(DataSource::Event::Field), &field);
}

// ---------------------------------------------------------------- editing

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
    CheckActive();
    if (!CanModify())
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    CheckBrowseMode();
    DoBeforeInsert();
    DoBeforeScroll();
    m_appending = false;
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
    m_modified = false;
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterInsert();
    DoAfterScroll();
}

void DataSet::Append()
{
    CheckActive();
    if (!CanModify())
        throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    CheckBrowseMode();
    FetchAll();
    DoBeforeInsert();
    DoBeforeScroll();
    m_appending = true;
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
    m_modified = false;
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterInsert();
    DoAfterScroll();
}

void DataSet::UpdateRecord()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert
        && m_state != DataSetState::SetKey)
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    notify(static_cast<int>(DataSource::Event::UpdateRecord));
}

void DataSet::Post()
{
    CheckActive();
    UpdateRecord();
    if (m_state == DataSetState::SetKey) {
        setState(DataSetState::Browse);
        return;
    }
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
    if (inserting) {
        InternalPost({}, values, key);
        std::size_t pos = m_rows.size();
        if (!m_appending && m_cur >= 0 && cur < m_rows.size())
            pos = cur;
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(pos),
                      Row{std::move(values), m_nextId++, key});
        m_cur = static_cast<std::ptrdiff_t>(pos);
    } else {
        InternalPost(m_rows[cur].values, values, key);
        m_rows[cur].values = std::move(values);
        m_rows[cur].sourceKey = key;
    }
    m_appending = false;
    m_modified = false;
    m_bof = m_eof = false;
    setState(DataSetState::Browse);
    loadBuffer();
    notify(static_cast<int>(DataSource::Event::DataSet));
    DoAfterPost();
}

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
    InternalDelete(m_rows[cur].values, m_rows[cur].sourceKey);
    m_rows.erase(m_rows.begin() + m_cur);
    m_modified = false;
    setState(DataSetState::Browse);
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

void DataSet::Refresh()
{
    CheckBrowseMode();
    DoBeforeRefresh();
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
    const auto sources = m_sources;
    for (DataSource* source : sources)
        source->notify(static_cast<DataSource::Event>(event), field, distance);
}

void DataSet::DisableControls()
{
    if (m_disableCount++ == 0) {
        m_disabledActive = Active();
        m_disabledState = m_state;
    }
}

void DataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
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
    if (source && source->GetDataSet() == this)
        throw Error(QStringLiteral("Circular datalinks are not allowed"));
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
    if (master->State() != DataSetState::Browse)
        return;
    DisableControls();
    try {
        Close();
        Open();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

} // namespace db
