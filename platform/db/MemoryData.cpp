#include "db/MemoryData.h"

#include "db/Error.h"
#include "fb/Timestamp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
//
// Texts also carry their first eight UTF-16 units packed into two integers, which decide most
// comparisons without reading the text itself: with a large table the texts lie scattered on
// the heap, and following them on every comparison made the sort grow far beyond n log n.
struct SortKey {
    bool null = true;
    double number = 0;
    quint64 prefix[2] = {0, 0};
    qsizetype length = 0;
    QString text;
};

void packPrefix(SortKey& key)
{
    key.length = key.text.size();
    for (qsizetype i = 0; i < 8 && i < key.length; ++i)
        key.prefix[i / 4] |= static_cast<quint64>(key.text.at(i).unicode()) << (16 * (3 - i % 4));
}

SortKey keyOf(const QVariant& value, bool isText, bool caseInsensitive)
{
    SortKey key;
    if (!value.isValid() || value.isNull())
        return key;
    key.null = false;
    if (isText) {
        key.text = caseInsensitive ? value.toString().toCaseFolded() : value.toString();
        packPrefix(key);
        return key;
    }
    if (fb::Timestamp::holds(value)) {
        // Exact in a double: a day of ticks times the Julian days of years to come stays
        // far below 2^53.
        key.number = static_cast<double>(value.value<fb::Timestamp>().serial());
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
    if (isText) {
        // Code unit by code unit, as QString::compare orders them.
        for (int i = 0; i < 2; ++i) {
            if (a.prefix[i] != b.prefix[i])
                return a.prefix[i] < b.prefix[i] ? -1 : 1;
        }
        if (a.length <= 8 && b.length <= 8)
            return a.length < b.length ? -1 : (a.length > b.length ? 1 : 0);
        return a.text.compare(b.text);
    }
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

constexpr std::size_t kInlineKeys = 3;

// A row's keys packed for comparing without leaving the record: per key whether it is null,
// two words (a text's prefix, or a number encoded so that its bits order as the number does)
// and a text's length (capped). Ties that the words cannot settle go to the full keys.
struct SortRecord {
    quint64 words[2 * kInlineKeys] = {};
    std::uint32_t row = 0;
    std::uint16_t length[kInlineKeys] = {};
    bool present[kInlineKeys] = {};
};

quint64 orderedBits(double value)
{
    if (value == 0)
        value = 0;   // -0 and 0 are equal
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & (quint64{1} << 63)) ? ~bits : bits | (quint64{1} << 63);
}

SortRecord recordOf(const SortKey* keys, std::size_t width, const std::vector<bool>& text,
                    std::size_t row)
{
    SortRecord record;
    record.row = static_cast<std::uint32_t>(row);
    for (std::size_t k = 0; k < width; ++k) {
        const SortKey& key = keys[k];
        record.present[k] = !key.null;
        if (key.null)
            continue;
        if (text[k]) {
            record.words[2 * k] = key.prefix[0];
            record.words[2 * k + 1] = key.prefix[1];
            record.length[k] = static_cast<std::uint16_t>(std::min<qsizetype>(key.length, 0xFFFF));
        } else {
            record.words[2 * k] = orderedBits(key.number);
        }
    }
    return record;
}

int compareRecords(const SortRecord& a, const SortRecord& b, std::size_t width,
                   const std::vector<bool>& text, const std::vector<QString>& longTexts)
{
    for (std::size_t k = 0; k < width; ++k) {
        if (a.present[k] != b.present[k])
            return a.present[k] ? 1 : -1;
        if (!a.present[k])
            continue;
        for (std::size_t w = 2 * k; w < 2 * k + 2; ++w) {
            if (a.words[w] != b.words[w])
                return a.words[w] < b.words[w] ? -1 : 1;
        }
        if (!text[k])
            continue;
        // Equal first eight units: a text of at most eight is the other's beginning, so the
        // shorter comes first; only two longer ones need their whole texts.
        if (a.length[k] <= 8 || b.length[k] <= 8) {
            if (a.length[k] != b.length[k])
                return a.length[k] < b.length[k] ? -1 : 1;
            continue;
        }
        const int c = longTexts[a.row * width + k].compare(longTexts[b.row * width + k]);
        if (c != 0)
            return c;
    }
    return 0;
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
    const auto rowKeys = [&](std::size_t r, SortKey* out) {
        for (std::size_t k = 0; k < width; ++k)
            out[k] = keyOf(CachedValue(r, keys[k]), text[k], caseInsensitive);
    };
    std::vector<std::size_t> order(rows);
    if (width <= kInlineKeys) {
        // The usual case (up to three keys): records that carry their keys, sorted by value, so
        // that the merges stream through memory instead of jumping to each row's keys. Only the
        // texts longer than a record holds are kept besides (a selection of short codes keeps
        // none): the sort of a large table must not cost as much again as its rows.
        std::vector<SortRecord> records(rows);
        std::vector<QString> longTexts;
        SortKey rowKey[kInlineKeys];
        for (std::size_t r = 0; r < rows; ++r) {
            rowKeys(r, rowKey);
            records[r] = recordOf(rowKey, width, text, r);
            for (std::size_t k = 0; k < width; ++k) {
                if (rowKey[k].length <= 8)
                    continue;
                if (longTexts.empty())
                    longTexts.resize(rows * width);
                longTexts[r * width + k] = std::move(rowKey[k].text);
            }
        }
        std::stable_sort(records.begin(), records.end(),
                         [&](const SortRecord& a, const SortRecord& b) {
                             const int c = compareRecords(a, b, width, text, longTexts);
                             return descending ? c > 0 : c < 0;
                         });
        longTexts = {};
        for (std::size_t r = 0; r < rows; ++r)
            order[r] = records[r].row;
        records = {};
        ReorderRows(order);
        return;
    }
    std::vector<SortKey> table(rows * width);
    for (std::size_t r = 0; r < rows; ++r)
        rowKeys(r, table.data() + r * width);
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
