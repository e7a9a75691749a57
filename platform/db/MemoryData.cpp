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

namespace {

// One sort key of one row, extracted once so that the comparisons stay cheap: text (case-folded
// when case does not count) or a number (dates as day numbers, date-times as milliseconds).
struct SortKey {
    bool null = true;
    double number = 0;
    QString text;
};

SortKey keyOf(const QVariant& value, bool isText, bool caseInsensitive)
{
    SortKey key;
    if (!value.isValid() || value.isNull())
        return key;
    key.null = false;
    if (isText) {
        key.text = caseInsensitive ? value.toString().toCaseFolded() : value.toString();
        return key;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        key.number = static_cast<double>(value.toDate().toJulianDay());
        break;
    case QMetaType::QDateTime:
        key.number = static_cast<double>(value.toDateTime().toMSecsSinceEpoch());
        break;
    case QMetaType::QTime:
        key.number = value.toTime().msecsSinceStartOfDay();
        break;
    case QMetaType::QByteArray:
        key.null = true;   // blobs do not order
        break;
    default:
        key.number = value.toDouble();
        break;
    }
    return key;
}

int compareKeys(const SortKey& a, const SortKey& b, bool isText)
{
    if (a.null || b.null)
        return a.null == b.null ? 0 : (a.null ? -1 : 1);
    if (isText)
        return a.text.compare(b.text);
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

} // namespace

void MemoryData::SortOnFields(const QString& fieldNames, bool caseInsensitive, bool descending)
{
    CheckActive();
    CheckBrowseMode();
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
    FetchAll();
    const std::size_t rows = CachedRowCount();
    const std::size_t width = keys.size();
    std::vector<SortKey> table(rows * width);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::vector<QVariant>& values = CachedRow(r);
        for (std::size_t k = 0; k < width; ++k)
            table[r * width + k] = keyOf(values[static_cast<std::size_t>(keys[k])], text[k],
                                         caseInsensitive);
    }
    std::vector<std::size_t> order(rows);
    for (std::size_t r = 0; r < rows; ++r)
        order[r] = r;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < width; ++k) {
            const int c = compareKeys(table[a * width + k], table[b * width + k], text[k]);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    ReorderRows(order);
}

} // namespace db
