/*
 * Moves values between the engine's message buffers and QVariant one field at a time, guided by a
 * FieldLayout's type, scale, subtype, length and the offsets of its data and null indicator.
 * decode reads the indicator and then the data. encode writes the indicator and, for a non-null
 * value, the data; when a value does not fit its column it throws fb::Error with the
 * arithmetic-error code through overflow(). A blob field holds only an id, and its contents go
 * through the BlobContext's attachment and transaction. Timestamps pass through fb::Timestamp, so
 * the tenth of a millisecond survives a round trip.
 */
#include <firebird/Interface.h>

#include "fb/ValueCodec.h"
#include "fb/Client.h"
#include "fb/Error.h"
#include "fb/Timestamp.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace fb::detail {

using namespace Firebird;

namespace {

constexpr long kArithmeticError = 335544321;   // isc_arith_except
// For example, ISC_DATE 0 plus 2400001 is the Julian day QDate gives 1858-11-17; the same offset
// is subtracted on the way back.
constexpr qint64 kMjdToJulian = 2400001;       // ISC_DATE counts days from 1858-11-17
constexpr unsigned kBlobSegment = 32 * 1024;

[[noreturn]] void overflow(const QString& what)
{
    throw Error(kArithmeticError,
                QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n%1")
                    .arg(what));
}

// memcpy reads and writes at any alignment, whatever the field's offset in the buffer.
template <class T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

double power10(int exponent)
{
    return std::pow(10.0, exponent);
}

QDate toDate(ISC_DATE d)
{
    return QDate::fromJulianDay(static_cast<qint64>(d) + kMjdToJulian);
}

QTime toTime(ISC_TIME t)
{
    // Engine times count tenths of a millisecond, so the division cuts the tenth: 123456 becomes
    // 12345 ms, which is 00:00:12.345.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

ISC_DATE fromDate(const QDate& d)
{
    return static_cast<ISC_DATE>(d.toJulianDay() - kMjdToJulian);
}

ISC_TIME fromTime(const QTime& t)
{
    // QTime has no tenths, so the stored tenth is always 0: 12.345 s becomes 123450.
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}

// A value for a TIMESTAMP column: a Timestamp to its tenth of a millisecond, a date at
// midnight, or the wall clock of a date-time (whatever its spec) or of a text. Invalid when
// none of these.
Timestamp timestampOf(const QVariant& value)
{
    if (const std::optional<Timestamp> t = Timestamp::from(value))
        return *t;
    // Anything else, such as an ISO text, is converted by the variant. A failed conversion gives
    // an invalid date and so an invalid Timestamp, which encode rejects.
    return Timestamp::fromDateTime(value.toDateTime());
}

QByteArray readBlob(const unsigned char* id, const BlobContext& ctx)
{
    ISC_QUAD quad = load<ISC_QUAD>(id);
    // Opened in the context's transaction, which must still be live when a blob column is decoded.
    Ref<IBlob> blob(ctx.attachment->openBlob(ctx.status, ctx.transaction, &quad, 0, nullptr));
    check(*ctx.status);
    QByteArray data;
    QByteArray segment(kBlobSegment, Qt::Uninitialized);
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(ctx.status, kBlobSegment, segment.data(), &got);
        // NO_DATA marks the end. Any other result is checked and its `got` bytes are appended, so
        // a partial segment is kept as it is.
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        check(*ctx.status);
        data.append(segment.constData(), static_cast<qsizetype>(got));
    }
    endWith(blob, *ctx.status, [](IBlob* b, CheckStatusWrapper* s) { b->close(s); });
    return data;
}

void writeBlob(unsigned char* id, const QByteArray& data, const BlobContext& ctx)
{
    ISC_QUAD quad{};
    // createBlob fills quad with the new blob's id, which is written into the field only after the
    // blob is closed.
    Ref<IBlob> blob(ctx.attachment->createBlob(ctx.status, ctx.transaction, &quad, 0, nullptr));
    check(*ctx.status);
    // For example, 70000 bytes go as 32768, 32768 and 4464. Empty data writes no segment but still
    // creates a blob.
    for (qsizetype pos = 0; pos < data.size(); pos += kBlobSegment) {
        const qsizetype chunk = std::min<qsizetype>(kBlobSegment, data.size() - pos);
        blob->putSegment(ctx.status, static_cast<unsigned>(chunk), data.constData() + pos);
        check(*ctx.status);
    }
    endWith(blob, *ctx.status, [](IBlob* b, CheckStatusWrapper* s) { b->close(s); });
    store(id, quad);
}

qint64 scaledInteger(const QVariant& value, int scale, qint64 min, qint64 max)
{
    qint64 result = 0;
    if (scale == 0 && value.typeId() == QMetaType::Int) {
        // Keys, flags and counters, many per stored row: read as they are, not through the
        // variant's converters.
        result = *static_cast<const int*>(value.constData());
    } else if (scale == 0 && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float
               && value.typeId() != QMetaType::QString) {
        // Other integer-like types at scale 0, such as qint64 or bool, convert whole. A double,
        // float or text takes the rounding path even at scale 0, so "12.7" into INTEGER becomes
        // 13.
        bool ok = false;
        result = value.toLongLong(&ok);
        if (!ok)
            overflow(QStringLiteral("not a number"));
    } else {
        bool ok = false;
        // A negative scale multiplies by a power of ten: at scale -2, 12.345 becomes 1234.5, and
        // llround gives 1235, rounding halves away from zero. The 9.2e18 bound keeps the rounded
        // value within qint64.
        const double d = value.toDouble(&ok) * power10(-scale);
        if (!ok || !std::isfinite(d) || std::fabs(d) >= 9.2e18)
            overflow(QStringLiteral("not a number or out of range"));
        result = std::llround(d);
    }
    // The column's own width is checked next: 40000 into a SMALLINT throws.
    if (result < min || result > max)
        overflow(QStringLiteral("value out of range"));
    return result;
}

// Bytes go in as they are (already ISO8859-1 or binary); everything else as ISO8859-1 text.
QByteArray textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return toDb(value.toString());
}

} // namespace

ColumnType columnType(const FieldLayout& f)
{
    switch (f.type) {
    // A negative scale marks NUMERIC or DECIMAL kept in an integer of that width.
    case SQL_SHORT: return f.scale < 0 ? ColumnType::Numeric : ColumnType::SmallInt;
    case SQL_LONG: return f.scale < 0 ? ColumnType::Numeric : ColumnType::Integer;
    case SQL_INT64: return f.scale < 0 ? ColumnType::Numeric : ColumnType::BigInt;
    case SQL_FLOAT: return ColumnType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ColumnType::Double;
    case SQL_TEXT: return ColumnType::Char;
    case SQL_VARYING: return ColumnType::VarChar;
    case SQL_TIMESTAMP: return ColumnType::Timestamp;
    case SQL_TYPE_DATE: return ColumnType::Date;
    case SQL_TYPE_TIME: return ColumnType::Time;
    case SQL_BLOB: return f.subType == 1 ? ColumnType::TextBlob : ColumnType::Blob;
    case SQL_BOOLEAN: return ColumnType::Boolean;
    default: return ColumnType::VarChar;
    }
}

bool isNull(const unsigned char* buffer, const FieldLayout& f)
{
    // Any non-zero indicator counts as null; encode writes -1.
    return load<short>(buffer + f.nullOffset) != 0;
}

QVariant decode(const unsigned char* buffer, const FieldLayout& f, const BlobContext& blob)
{
    if (isNull(buffer, f))
        return {};
    const unsigned char* p = buffer + f.offset;
    switch (f.type) {
    case SQL_TEXT:
        // CHAR returns all f.length bytes, trailing blanks included.
        return fromDb(reinterpret_cast<const char*>(p), static_cast<qsizetype>(f.length));
    case SQL_VARYING:
        return fromDb(reinterpret_cast<const char*>(p) + 2, load<unsigned short>(p));
    case SQL_SHORT:
        if (f.scale == 0)
            return static_cast<int>(load<short>(p));
        // Scaled integers come back as double: 1235 at scale -2 is 12.35.
        return load<short>(p) / power10(-f.scale);
    case SQL_LONG:
        if (f.scale == 0)
            return static_cast<int>(load<ISC_LONG>(p));
        return load<ISC_LONG>(p) / power10(-f.scale);
    case SQL_INT64:
        if (f.scale == 0)
            return static_cast<qint64>(load<ISC_INT64>(p));
        return static_cast<double>(load<ISC_INT64>(p)) / power10(-f.scale);
    case SQL_FLOAT:
        return static_cast<double>(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        // Ticks outside a day make the Timestamp invalid, and toVariant then returns a null
        // variant.
        return Timestamp(toDate(ts.timestamp_date), static_cast<qint32>(ts.timestamp_time)).toVariant();
    }
    case SQL_TYPE_DATE:
        return toDate(load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return toTime(load<ISC_TIME>(p));
    case SQL_BLOB: {
        const QByteArray data = readBlob(p, blob);
        if (f.subType == 1)
            return fromDb(data.constData(), data.size());
        return data;
    }
    case SQL_BOOLEAN:
        return load<FB_BOOLEAN>(p) != 0;
    default:
        return {};
    }
}

void encode(unsigned char* buffer, const FieldLayout& f, const QVariant& value,
            const BlobContext& blob)
{
    const bool null = value.isNull();
    // For a null value only the indicator is written, and the data bytes keep whatever they held.
    store<short>(buffer + f.nullOffset, null ? -1 : 0);
    if (null)
        return;
    unsigned char* p = buffer + f.offset;
    switch (f.type) {
    case SQL_TEXT: {
        const QByteArray bytes = textOf(value);
        // f.length counts bytes, so the limit applies to the encoded text, not to characters.
        if (static_cast<unsigned>(bytes.size()) > f.length)
            overflow(QStringLiteral("string right truncation"));
        // CHAR is padded with blanks: "AB" into CHAR(5) is stored as "AB   ".
        std::memset(p, ' ', f.length);
        std::memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
        break;
    }
    case SQL_VARYING: {
        const QByteArray bytes = textOf(value);
        if (static_cast<unsigned>(bytes.size()) > f.length)
            overflow(QStringLiteral("string right truncation"));
        store(p, static_cast<unsigned short>(bytes.size()));
        std::memcpy(p + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
        break;
    }
    case SQL_SHORT:
        store(p, static_cast<short>(scaledInteger(value, f.scale, std::numeric_limits<short>::min(),
                                                  std::numeric_limits<short>::max())));
        break;
    case SQL_LONG:
        store(p, static_cast<ISC_LONG>(scaledInteger(value, f.scale,
                                                     std::numeric_limits<ISC_LONG>::min(),
                                                     std::numeric_limits<ISC_LONG>::max())));
        break;
    // The full qint64 range applies here, so only scaledInteger's 9.2e18 bound limits a BIGINT set
    // from a double.
    case SQL_INT64:
        store(p, static_cast<ISC_INT64>(scaledInteger(value, f.scale,
                                                      std::numeric_limits<qint64>::min(),
                                                      std::numeric_limits<qint64>::max())));
        break;
    case SQL_FLOAT:
        store(p, static_cast<float>(value.toDouble()));
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        store(p, value.toDouble());
        break;
    case SQL_TIMESTAMP: {
        const Timestamp t = timestampOf(value);
        if (!t.isValid())
            overflow(QStringLiteral("not a valid date and time"));
        ISC_TIMESTAMP ts{fromDate(t.date()), static_cast<ISC_TIME>(t.ticks())};
        store(p, ts);
        break;
    }
    case SQL_TYPE_DATE: {
        const QDate d = value.toDate();
        if (!d.isValid())
            overflow(QStringLiteral("not a valid date"));
        store(p, fromDate(d));
        break;
    }
    case SQL_TYPE_TIME: {
        // A Timestamp keeps its tenth of a millisecond; any other time loses it through fromTime.
        if (Timestamp::holds(value)) {
            store(p, static_cast<ISC_TIME>(value.value<Timestamp>().ticks()));
            break;
        }
        // A QDateTime gives its own wall-clock time, whatever its spec.
        const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time()
                                                                 : value.toTime();
        if (!t.isValid())
            overflow(QStringLiteral("not a valid time"));
        store(p, fromTime(t));
        break;
    }
    case SQL_BLOB:
        // Text and binary blobs share this path: a QByteArray goes in unchanged, and anything else
        // goes in as text.
        writeBlob(p, textOf(value), blob);
        break;
    case SQL_BOOLEAN:
        store<FB_BOOLEAN>(p, value.toBool() ? FB_TRUE : FB_FALSE);
        break;
    default:
        break;
    }
}

} // namespace fb::detail
