// Fields of DataSet: declaring, binding to the source's columns, and the record buffer
// their values live in.
#include "db/DataSet.h"

#include "db/DataLink.h"
#include "db/Error.h"

#include <algorithm>

namespace db {

// Only allowed while inactive. Default fields are removed first. A name that matches an existing
// field case-insensitively, after trimming, is rejected. The new field takes the last index, and
// the buffer grows to the new field count.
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

// The Field object is destroyed, so references and pointers to it become invalid. Later fields
// move down one index. An unknown name throws FieldNotFound.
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

// Keeps each field's m_index equal to its position. That index is the field's slot in the buffer
// and in packed rows, so it must be renumbered after any removal. The buffer is reset to nulls.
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

// Only the searched name is trimmed, and the comparison ignores case. The first match is returned.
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
        throw FieldNotFound(name, SourceTable());
    return *f;
}

// Returns the text before the first dot of the first origin that has one, looking at fields first
// and then open columns. Example: "orders.id" gives "orders". A dot in first position does not
// count, and with no match the result is empty.
QString DataSet::SourceTable() const
{
    for (const auto& f : m_fields) {
        if (const qsizetype dot = f->Origin().indexOf(QLatin1Char('.')); dot > 0)
            return f->Origin().left(dot);
    }
    for (const auto& def : m_openDefs) {
        if (const qsizetype dot = def.origin.indexOf(QLatin1Char('.')); dot > 0)
            return def.origin.left(dot);
    }
    return {};
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names.append(f->FieldName());
    return names;
}

// Only Data fields are described; calculated and lookup fields are left out.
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

// Names are separated by semicolons, and blank entries are skipped. Example: "id; name" gives two
// fields, since FindField trims. An unknown name throws, and so does an empty result.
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

// Takes the column list from InternalFieldDefs and picks one of three cases. Declared persistent
// Data fields are used alone, and default fields are dropped. Default fields from an earlier
// opening are reused when they match the columns in order. Otherwise a new default field is made
// for each column. Columns are then matched to Data fields by name. When there are columns, every
// Data field must have one, or FieldNotFound is thrown.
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
    // Reuse needs no persistent Data fields, at least one default field, the same count, and each
    // name and type equal at the same position.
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
            // A field's own origin is kept; the column's origin only fills an empty one.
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
                throw FieldNotFound(f->FieldName(), SourceTable());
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

// ---------------------------------------------------------------- buffer and values

const QVariant& DataSet::bufferValue(int index) const
{
    // An index outside the buffer returns a static null, so callers can still hold a const
    // reference.
    static const QVariant null;
    if (index < 0 || static_cast<std::size_t>(index) >= m_buffer.size())
        return null;
    return m_buffer[static_cast<std::size_t>(index)];
}

// While inserting there is no old value. While editing, the stored row still holds the value from
// before the edit. Otherwise the buffer is returned.
QVariant DataSet::oldValue(int index) const
{
    if (m_state == DataSetState::Insert)
        return {};
    if (m_state == DataSetState::Edit && m_cur >= 0
        && static_cast<std::size_t>(m_cur) < m_rows.size())
        return m_rows[static_cast<std::size_t>(m_cur)].values.value(static_cast<std::size_t>(index));
    return bufferValue(index);
}

void DataSet::clearBuffer()
{
    m_buffer.assign(m_fields.size(), QVariant());
}

// Unpacks the current row into the buffer and computes its calculated fields. Without a valid
// current row, the buffer is set to nulls.
void DataSet::loadBuffer()
{
    if (m_cur >= 0 && static_cast<std::size_t>(m_cur) < m_rows.size()) {
        m_rows[static_cast<std::size_t>(m_cur)].values.unpackInto(m_buffer);
        calculateFields();
    } else {
        clearBuffer();
    }
}

// The state is CalcFields while this runs, so checkCanSet lets OnCalcFields write only non-Data
// fields. Each calculated or lookup field is reset to null. A lookup field is filled from its
// lookup dataset, using the values of its key fields, when that dataset is active. The state is
// restored even if something throws.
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

// In CalcFields state the value is stored with no validation or events. Otherwise it is stored
// first so OnValidate sees it, and put back if OnValidate throws. Only a change to a Data field
// marks the record modified and recomputes calculated fields. OnChange and the Field event come
// last.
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

} // namespace db
