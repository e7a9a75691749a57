#include "db/MemoryData.h"

#include "db/Error.h"

namespace db {

MemoryData::MemoryData(const QString& name) : DataSet(name) {}

MemoryData::~MemoryData()
{
    Close();
}

void MemoryData::InternalOpen()
{
    if (FieldCount() == 0)
        throw Error(QStringLiteral("Dataset '%1' has no fields").arg(Name()));
}

void MemoryData::InternalClose() {}

void MemoryData::CopyStructure(const DataSet& source)
{
    Close();
    const std::vector<FieldDef> defs = source.DataFieldDefs();
    ClearFields();
    for (const FieldDef& def : defs) {
        Field& f = AddField(def.name, def.type, def.size);
        f.SetDecimals(def.decimals);
    }
}

int MemoryData::LoadFromDataSet(DataSet& source)
{
    if (!Active())
        Open();
    CheckBrowseMode();
    std::vector<std::pair<Field*, Field*>> pairs;
    for (Field* target : FieldList()) {
        if (target->GetFieldKind() != FieldKind::Data)
            continue;
        if (Field* from = source.FindField(target->FieldName()))
            pairs.emplace_back(from, target);
    }
    const Bookmark position = source.GetBookmark();
    int copied = 0;
    source.DisableControls();
    DisableControls();
    try {
        source.First();
        while (!source.Eof()) {
            std::vector<QVariant> values(static_cast<std::size_t>(FieldCount()));
            for (const auto& [from, target] : pairs)
                values[static_cast<std::size_t>(target->Index())] = from->Value();
            AppendRowDirect(std::move(values));
            ++copied;
            source.Next();
        }
        if (source.BookmarkValid(position))
            source.GotoBookmark(position);
    } catch (...) {
        EnableControls();
        source.EnableControls();
        throw;
    }
    EnableControls();
    source.EnableControls();
    First();
    return copied;
}

void MemoryData::EmptyTable()
{
    if (Active())
        ClearRows();
}

void MemoryData::SortOnFields(const QString& fieldNames, bool caseInsensitive, bool descending)
{
    CheckActive();
    std::vector<int> keys;
    std::vector<bool> text;
    for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (name.trimmed().isEmpty())
            continue;
        const Field& f = FieldByName(name);
        if (f.GetFieldKind() != FieldKind::Data)
            throw Error(QStringLiteral("Cannot sort on the computed field '%1'").arg(name));
        keys.push_back(f.Index());
        text.push_back(f.IsText());
    }
    if (keys.empty())
        throw Error(QStringLiteral("No field names given"));
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Three-way comparison of one key; nulls sort before any value.
    auto compare = [&](const QVariant& a, const QVariant& b, bool isText) -> int {
        const bool an = !a.isValid() || a.isNull();
        const bool bn = !b.isValid() || b.isNull();
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        if (isText)
            return QString::compare(a.toString(), b.toString(), cs);
        const QPartialOrdering order = QVariant::compare(a, b);
        if (order == QPartialOrdering::Less)
            return -1;
        if (order == QPartialOrdering::Greater)
            return 1;
        return 0;
    };
    SortRows([&](const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const auto i = static_cast<std::size_t>(keys[k]);
            const int c = compare(a[i], b[i], text[k]);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
}

} // namespace db
