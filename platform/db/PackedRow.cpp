/*
 * Packs a row of QVariants into one heap block and decodes single values back out of it. The
 * constructor passes each value to Encoder, which appends a tag byte and the value's bytes to a
 * thread-local payload buffer, while the constructor records where each payload starts. It then
 * writes the count, offset width, offset table and payloads into one exactly sized block. value()
 * reads the width from the header and takes two neighbouring offsets to find a payload's start and
 * length, then hands it to decode, which switches on the tag. The bytes each Encoder branch writes
 * and the bytes the matching decode case reads must stay in step.
 */
#include "db/PackedRow.h"

#include "fb/Timestamp.h"
#include "os/ZonaHoraria.h"

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <cstring>
#include <limits>

namespace db {

namespace {

// Block layout: value count (quint32), offset width (1 byte: 2 or 4), count + 1 offsets into
// the payload area (the last one is its end), then the payloads. A payload is a tag byte and
// the value's bytes; a value's length is the distance to the next offset, so strings carry no
// length of their own.
enum class Tag : unsigned char {
    Invalid,
    TypedNull,      // the metatype id (qint32)
    False,
    True,
    Int,
    UInt,
    LongLong,
    ULongLong,
    Double,
    String,         // UTF-16 code units
    NullString,
    Bytes,
    NullBytes,
    Date,           // Julian day (qint64); an invalid date keeps its own day number
    Time,           // milliseconds of the day (qint32), -1 for an invalid time
    LocalDateTime,  // Julian day (qint64), milliseconds of the day (qint32)
    UtcDateTime,    // milliseconds since the epoch (qint64)
    OffsetDateTime, // milliseconds since the epoch (qint64), seconds ahead of UTC (qint32)
    ZoneDateTime,   // milliseconds since the epoch (qint64), the zone's IANA id
    Timestamp,      // Julian day (qint64), tenths of a millisecond of the day (qint32)
    Streamed,       // QDataStream of the QVariant
};

// The quint32 value count plus the one width byte; the offset table starts right after it.
constexpr std::size_t HeaderSize = sizeof(quint32) + 1;

// Reads through memcpy because positions inside the block have no alignment; for example, an Int's
// data starts one byte after its offset.
template <typename T>
T load(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Appends one tagged payload per add() call to the caller's buffer and writes no offsets; the
// constructor records the offset before each call.
class Encoder {
public:
    explicit Encoder(std::vector<unsigned char>& out) : m_out(out) {}

    void add(const QVariant& value)
    {
        if (!value.isValid())
            return tag(Tag::Invalid);
        // A variant reporting null keeps only its metatype id, which decode turns back into
        // QVariant(QMetaType(id)).
        if (value.isNull())
            return put(Tag::TypedNull, static_cast<qint32>(value.typeId()));
        switch (value.typeId()) {
        case QMetaType::Bool:
            // A boolean needs no data: the tag alone carries the value.
            return tag(as<bool>(value) ? Tag::True : Tag::False);
        case QMetaType::Int:
            return put(Tag::Int, as<int>(value));
        case QMetaType::UInt:
            return put(Tag::UInt, as<uint>(value));
        case QMetaType::LongLong:
            return put(Tag::LongLong, as<qlonglong>(value));
        case QMetaType::ULongLong:
            return put(Tag::ULongLong, as<qulonglong>(value));
        case QMetaType::Double:
            return put(Tag::Double, as<double>(value));
        case QMetaType::QString: {
            const QString& s = as<QString>(value);
            // A null and an empty string differ: NullString has no data, while String with zero
            // data bytes decodes as an empty, non-null string.
            if (s.isNull())
                return tag(Tag::NullString);
            tag(Tag::String);
            // size() counts QChar units, so the byte length is twice it: "abc" stores 6 bytes
            // after the tag, and decode divides by sizeof(QChar) again.
            return bytes(s.constData(), static_cast<std::size_t>(s.size()) * sizeof(QChar));
        }
        case QMetaType::QByteArray: {
            const QByteArray& b = as<QByteArray>(value);
            if (b.isNull())
                return tag(Tag::NullBytes);
            tag(Tag::Bytes);
            return bytes(b.constData(), static_cast<std::size_t>(b.size()));
        }
        case QMetaType::QDate:
            return put(Tag::Date, static_cast<qint64>(as<QDate>(value).toJulianDay()));
        case QMetaType::QTime: {
            const QTime& t = as<QTime>(value);
            // A valid time is never negative, so -1 marks an invalid one.
            return put(Tag::Time, static_cast<qint32>(t.isValid() ? t.msecsSinceStartOfDay() : -1));
        }
        case QMetaType::QDateTime:
            // addDateTime returns false for invalid date-times and for any time spec it does not
            // list; those fall through to the streamed form.
            if (addDateTime(as<QDateTime>(value)))
                return;
            break;
        default:
            // Types outside the switch are tested with holds(); a Timestamp stores its Julian day
            // through put and its ticks as a second 32-bit field, giving 1 + 8 + 4 = 13 bytes.
            if (fb::Timestamp::holds(value)) {
                const fb::Timestamp& t = as<fb::Timestamp>(value);
                put(Tag::Timestamp, static_cast<qint64>(t.date().toJulianDay()));
                return bytes32(t.ticks());
            }
            break;
        }
        // Reached for invalid date-times and every type not handled above.
        addStreamed(value);
    }

private:
    template <typename T>
    static const T& as(const QVariant& value)
    {
        // Reads the contained object directly, without conversion; this is valid only because each
        // use follows a check of typeId() or holds().
        return *static_cast<const T*>(value.constData());
    }

    void tag(Tag t) { m_out.push_back(static_cast<unsigned char>(t)); }

    // Copies raw bytes in host byte order, the same order load() reads them back in.
    void bytes(const void* data, std::size_t size)
    {
        const auto* begin = static_cast<const unsigned char*>(data);
        m_out.insert(m_out.end(), begin, begin + size);
    }

    // Tag first, then the raw bytes of `value`; decode must load the same type, e.g. Int is
    // written as int and read as int.
    template <typename T>
    void put(Tag t, T value)
    {
        tag(t);
        bytes(&value, sizeof value);
    }

    // False for the date-times kept through QDataStream (invalid ones).
    bool addDateTime(const QDateTime& dt)
    {
        if (!dt.isValid())
            return false;
        switch (dt.timeSpec()) {
        // Stores the Julian day and the milliseconds of the day rather than epoch milliseconds;
        // for example, 10:30 is stored as 37800000.
        case Qt::LocalTime:
            // The wall clock, which a local date-time holds without asking the zone.
            put(Tag::LocalDateTime, static_cast<qint64>(dt.date().toJulianDay()));
            bytes32(dt.time().msecsSinceStartOfDay());
            return true;
        case Qt::UTC:
            put(Tag::UtcDateTime, dt.toMSecsSinceEpoch());
            return true;
        // The offset is in seconds ahead of UTC, e.g. 3600 for one hour; decode passes it back to
        // fromMSecsSinceEpoch with OffsetFromUTC.
        case Qt::OffsetFromUTC:
            put(Tag::OffsetDateTime, dt.toMSecsSinceEpoch());
            bytes32(dt.offsetFromUtc());
            return true;
        // The zone id carries no length: it fills the rest of the payload after the 8-byte epoch
        // value.
        case Qt::TimeZone: {
            put(Tag::ZoneDateTime, dt.toMSecsSinceEpoch());
            const QByteArray id = dt.timeZone().id();
            bytes(id.constData(), static_cast<std::size_t>(id.size()));
            return true;
        }
        }
        // Reached only for a time spec not listed above; the caller then streams the value.
        return false;
    }

    void bytes32(qint32 value) { bytes(&value, sizeof value); }

    // The stream's own framing lets decode read the value back with operator>> from the bytes
    // after the tag.
    void addStreamed(const QVariant& value)
    {
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream << value;
        tag(Tag::Streamed);
        bytes(data.constData(), static_cast<std::size_t>(data.size()));
    }

    std::vector<unsigned char>& m_out;
};

// `payload` points at the tag byte and `size` covers the tag plus the data; size is at least 1,
// because every value was encoded with a tag.
QVariant decode(const unsigned char* payload, std::size_t size)
{
    const auto tag = static_cast<Tag>(payload[0]);
    const unsigned char* data = payload + 1;
    // For an Int the payload size is 5, so length is 4.
    const std::size_t length = size - 1;
    switch (tag) {
    case Tag::Invalid:
        return {};
    case Tag::TypedNull:
        return QVariant(QMetaType(load<qint32>(data)));
    case Tag::False:
        return QVariant(false);
    case Tag::True:
        return QVariant(true);
    case Tag::Int:
        return QVariant(load<int>(data));
    case Tag::UInt:
        return QVariant(load<uint>(data));
    case Tag::LongLong:
        return QVariant(load<qlonglong>(data));
    case Tag::ULongLong:
        return QVariant(load<qulonglong>(data));
    case Tag::Double:
        return QVariant(load<double>(data));
    case Tag::String: {
        if (length == 0)
            return QVariant(QString(QLatin1StringView("")));
        // The payload is not aligned for QChar: copy its bytes.
        QString s(static_cast<qsizetype>(length / sizeof(QChar)), Qt::Uninitialized);
        std::memcpy(s.data(), data, length);
        return QVariant(s);
    }
    case Tag::NullString:
        return QVariant(QString());
    case Tag::Bytes:
        return QVariant(QByteArray(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(length)));
    case Tag::NullBytes:
        return QVariant(QByteArray());
    case Tag::Date:
        return QVariant(QDate::fromJulianDay(load<qint64>(data)));
    case Tag::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(load<qint32>(data)));
    case Tag::LocalDateTime:
        return QVariant(os::fechaHoraLocal(load<qint64>(data), load<qint32>(data + sizeof(qint64))));
    case Tag::UtcDateTime:
        return QVariant(QDateTime::fromMSecsSinceEpoch(load<qint64>(data), Qt::UTC));
    case Tag::OffsetDateTime:
        return QVariant(QDateTime::fromMSecsSinceEpoch(load<qint64>(data), Qt::OffsetFromUTC,
                                                       load<qint32>(data + sizeof(qint64))));
    case Tag::ZoneDateTime: {
        // The id is everything after the 8-byte epoch value, which is why length minus 8 is taken.
        const QByteArray id(reinterpret_cast<const char*>(data + sizeof(qint64)),
                            static_cast<qsizetype>(length - sizeof(qint64)));
        return QVariant(QDateTime::fromMSecsSinceEpoch(load<qint64>(data), QTimeZone(id)));
    }
    case Tag::Timestamp:
        return fb::Timestamp(QDate::fromJulianDay(load<qint64>(data)), load<qint32>(data + sizeof(qint64)))
            .toVariant();
    case Tag::Streamed: {
        // fromRawData does not copy: `bytes` points into the row's block, which outlives the
        // stream used inside this case.
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                         static_cast<qsizetype>(length));
        QDataStream stream(bytes);
        QVariant value;
        stream >> value;
        return value;
    }
    }
    // Any tag byte outside the enum gives an invalid QVariant.
    return {};
}

} // namespace

// Works in two passes: every payload is encoded into scratch buffers first, because the offset
// width and block size depend on the total payload size; then the block is allocated once.
PackedRow::PackedRow(const std::vector<QVariant>& values)
{
    // One scratch buffer per thread: rows are packed one after another while a selection loads.
    thread_local std::vector<unsigned char> payloads;
    thread_local std::vector<quint32> offsets;
    // clear() keeps capacity, so once the buffers have grown, packing further rows does not
    // reallocate them.
    payloads.clear();
    offsets.clear();
    Encoder encoder(payloads);
    for (const QVariant& value : values) {
        // The offset is pushed before encoding, so offsets[i] is where value i starts; the final
        // push gives count + 1 entries. For example, int 7 and "ab" give offsets 0, 5 and 10.
        offsets.push_back(static_cast<quint32>(payloads.size()));
        encoder.add(value);
    }
    offsets.push_back(static_cast<quint32>(payloads.size()));

    // The largest offset is the total payload size, so width 2 is chosen only when every offset
    // fits in 16 bits; three offsets then take 6 bytes instead of 12.
    const unsigned char width = payloads.size() <= std::numeric_limits<quint16>::max() ? 2 : 4;
    const std::size_t tableSize = offsets.size() * width;
    // The bytes are left uninitialized; the header, the table and the payloads below write every
    // one of them.
    m_block = std::make_unique_for_overwrite<unsigned char[]>(HeaderSize + tableSize
                                                              + payloads.size());
    unsigned char* at = m_block.get();
    const auto count = static_cast<quint32>(values.size());
    std::memcpy(at, &count, sizeof count);
    // The width byte sits right after the count, where value() reads it.
    at[sizeof count] = width;
    at += HeaderSize;
    for (quint32 offset : offsets) {
        if (width == 2) {
            // The cast cannot lose bits: width 2 was chosen only when every offset is 65535 or
            // less.
            const auto narrow = static_cast<quint16>(offset);
            std::memcpy(at, &narrow, sizeof narrow);
        } else {
            std::memcpy(at, &offset, sizeof offset);
        }
        at += width;
    }
    // Every value writes at least a tag, so the payloads are empty only for an empty row; the
    // block is then the header plus a single zero offset.
    if (!payloads.empty())
        std::memcpy(at, payloads.data(), payloads.size());
}

std::size_t PackedRow::size() const
{
    // A default-constructed or moved-from row has no block and reports 0.
    return m_block ? load<quint32>(m_block.get()) : 0;
}

// No bounds check is made; `index` must be below size().
QVariant PackedRow::value(std::size_t index) const
{
    const unsigned char* block = m_block.get();
    const unsigned char width = block[sizeof(quint32)];
    const unsigned char* table = block + HeaderSize;
    const auto offset = [&](std::size_t i) -> std::size_t {
        return width == 2 ? load<quint16>(table + i * 2) : load<quint32>(table + i * 4);
    };
    // The payload area starts after count + 1 table entries; for two values at width 2 it begins
    // at 5 + 6 = 11.
    const unsigned char* payloads = table + (size() + 1) * width;
    const std::size_t begin = offset(index);
    // The difference between neighbouring offsets is the payload length, tag included.
    return decode(payloads + begin, offset(index + 1) - begin);
}

std::vector<QVariant> PackedRow::values() const
{
    std::vector<QVariant> out;
    unpackInto(out);
    return out;
}

// resize reuses the storage of `out`, and every element is then overwritten; each value() call
// reads the header again.
void PackedRow::unpackInto(std::vector<QVariant>& out) const
{
    const std::size_t count = size();
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = value(i);
}

} // namespace db
