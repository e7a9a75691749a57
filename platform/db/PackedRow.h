#pragma once

#include <QVariant>

#include <cstddef>
#include <memory>
#include <vector>

namespace db {

// One cached row of a dataset kept as a single heap block instead of one QVariant per value
// (32 bytes each, plus a heap block per string): a year of documents stays in the cache for
// the whole run, so the size of a row is what the run's memory grows by.
//
// The block holds an offset table, then one tagged payload per value; strings are stored inline
// as UTF-16. One value is decoded without decoding the others. Every value comes back as it went
// in: the same metatype, an invalid QVariant, a typed null (QVariant(QMetaType)), a null or empty
// QString or QByteArray, a QDateTime with its time spec (a local date-time as its wall-clock date
// and time, as the fields build it). Types the block does not know are kept through QDataStream.
//
// Move-only; a moved-from row has no values.
class PackedRow {
public:
    PackedRow() = default;
    explicit PackedRow(const std::vector<QVariant>& values);

    std::size_t size() const;
    // The value at `index` (< size()).
    QVariant value(std::size_t index) const;
    std::vector<QVariant> values() const;
    // Decodes every value into `out`, reusing its storage.
    void unpackInto(std::vector<QVariant>& out) const;

private:
    std::unique_ptr<unsigned char[]> m_block;
};

} // namespace db
