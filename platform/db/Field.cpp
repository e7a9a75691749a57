/*
 * A field reads and writes its dataset's current record by index: each getter takes the buffered
 * value and converts it, and each setter ends in SetValue, which coerces the value to the field's
 * type before handing it to the dataset. Text and DisplayText share textOf, which lets the
 * OnGetText handler give the whole text, then applies DisplayFormat to numbers and dates, and
 * otherwise falls back to AsString. Coerce is also used by the dataset search to turn a searched
 * value into the field's type.
 */
#include "db/Field.h"

#include "db/Convert.h"
#include "db/DataSet.h"
#include "db/Error.h"
#include "fb/Timestamp.h"
#include "fmt/Dates.h"
#include "fmt/Numbers.h"

#include <limits>

namespace db {

// The index stays -1 until the dataset assigns one.
Field::Field(DataSet& dataSet, const QString& name, FieldType type, int size, FieldKind kind)
    : m_dataSet(&dataSet), m_name(name), m_type(type), m_size(size), m_kind(kind)
{
}

bool Field::IsNumeric() const
{
    // Integer types are listed here; Float, Currency and Bcd count too through IsFloat.
    switch (m_type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::LargeInt:
        return true;
    default:
        return IsFloat();
    }
}

bool Field::IsFloat() const
{
    return m_type == FieldType::Float || m_type == FieldType::Currency || m_type == FieldType::Bcd;
}

bool Field::IsText() const
{
    return m_type == FieldType::String || m_type == FieldType::Memo;
}

int Field::DisplayWidth() const
{
    // A width set by SetDisplayWidth wins; otherwise it depends on the type, for instance an
    // Integer with size 0 gets 10.
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String:
        return m_size;
    case FieldType::Boolean:
        return 5;
    case FieldType::Date:
    case FieldType::Time:
        return 10;
    case FieldType::DateTime:
        return 18;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::Graphic:
        return 10;
    default:
        return m_size > 0 ? m_size : 10;
    }
}

QVariant Field::Value() const
{
    return m_dataSet->bufferValue(m_index);
}

bool Field::IsNull() const
{
    const QVariant& v = m_dataSet->bufferValue(m_index);
    return !v.isValid() || v.isNull();
}

QString Field::AsString() const
{
    return convert::toString(Value());
}

int Field::AsInteger() const
{
    return convert::toInteger(Value());
}

qint64 Field::AsLargeInt() const
{
    return convert::toLargeInt(Value());
}

double Field::AsFloat() const
{
    return convert::toFloat(Value());
}

QDateTime Field::AsDateTime() const
{
    return convert::toDateTime(Value());
}

QDate Field::AsDate() const
{
    return convert::toDate(Value());
}

QTime Field::AsTime() const
{
    const QVariant v = Value();
    // A QTime is returned as stored; any other value is converted to a date-time and its time part
    // taken.
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    return convert::toDateTime(v).time();
}

bool Field::AsBoolean() const
{
    return convert::toBoolean(Value());
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    // Byte arrays come back as stored; any other value as the UTF-8 of its text.
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return AsString().toUtf8();
}

QVariant Field::OldValue() const
{
    return m_dataSet->oldValue(m_index);
}

void Field::SetValue(const QVariant& value)
{
    // Coercion happens before the dataset sees the value, so a value that does not convert throws
    // without changing the record.
    m_dataSet->setFieldValue(*this, Coerce(value));
}

void Field::SetAsString(const QString& text)
{
    SetValue(text);
}

void Field::SetAsInteger(int value)
{
    SetValue(value);
}

void Field::SetAsLargeInt(qint64 value)
{
    SetValue(QVariant::fromValue(value));
}

void Field::SetAsFloat(double value)
{
    SetValue(value);
}

void Field::SetAsDateTime(const QDateTime& value)
{
    // An invalid date-time is stored as null rather than as an invalid value.
    SetValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::SetAsDate(const QDate& value)
{
    SetValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::SetAsTime(const QTime& value)
{
    SetValue(value.isValid() ? QVariant(value) : QVariant());
}

void Field::SetAsBoolean(bool value)
{
    SetValue(value);
}

void Field::SetAsBytes(const QByteArray& value)
{
    SetValue(value);
}

void Field::Clear()
{
    SetValue(QVariant());
}

QString Field::textOf(bool displayText) const
{
    QString text;
    // The handler receives an empty text and a non-const field, since its signature takes Field&.
    if (OnGetText) {
        // As in the system's platform: the handler writes the whole text, starting from empty.
        OnGetText(const_cast<Field&>(*this), text, displayText);
        return text;
    }
    // A display format applies only when showing a non-null number or date; other types and nulls
    // fall through to AsString.
    if (displayText && !m_displayFormat.isEmpty() && !IsNull()) {
        if (IsNumeric())
            return fmt::FormatFloat(m_displayFormat, AsFloat());
        if (m_type == FieldType::Date || m_type == FieldType::DateTime
            || m_type == FieldType::Time)
            return fmt::FormatDateTime(m_displayFormat, AsDateTime());
    }
    return AsString();
}

QString Field::Text() const
{
    return textOf(false);
}

QString Field::DisplayText() const
{
    return textOf(true);
}

void Field::SetText(const QString& text)
{
    // An OnSetText handler replaces the default entirely; without it the text goes through
    // SetAsString and so through Coerce's parsing.
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

QVariant Field::Coerce(const QVariant& value) const
{
    // Null stays null, whatever the field type.
    if (!value.isValid() || value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    switch (m_type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s = convert::toString(value);
        // Only String is cut, and only with a positive Size: with Size 5, "abcdefg" becomes
        // "abcde"; Memo keeps its full length.
        if (m_type == FieldType::String && m_size > 0 && s.size() > m_size)
            s.truncate(m_size);
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word: {
        // Blank text becomes null rather than zero.
        if (isText && value.toString().trimmed().isEmpty())
            return {};
        const qint64 v = convert::toLargeInt(value);
        // The range follows the type: SmallInt -32768..32767, Word 0..65535, Integer the int
        // range, so 40000 in a SmallInt or -1 in a Word throws.
        const qint64 lo = m_type == FieldType::SmallInt ? -32768
                          : m_type == FieldType::Word   ? 0
                                                        : std::numeric_limits<int>::min();
        const qint64 hi = m_type == FieldType::SmallInt ? 32767
                          : m_type == FieldType::Word   ? 65535
                                                        : std::numeric_limits<int>::max();
        if (v < lo || v > hi)
            throw Error(QStringLiteral("Value out of range for field '%1'").arg(m_name));
        return static_cast<int>(v);
    }
    case FieldType::LargeInt:
        if (isText && value.toString().trimmed().isEmpty())
            return {};
        return QVariant::fromValue(static_cast<qlonglong>(convert::toLargeInt(value)));
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        if (isText && value.toString().trimmed().isEmpty())
            return {};
        return convert::toFloat(value);
    case FieldType::Boolean:
        // Text goes through parseBoolean; other values are converted directly.
        if (isText)
            return convert::parseBoolean(value.toString());
        return convert::toBoolean(value);
    case FieldType::Date: {
        // Text is parsed; any other value is converted, and an invalid date becomes null.
        if (isText)
            return convert::parseDate(value.toString());
        const QDate date = convert::toDate(value);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldType::Time: {
        if (isText)
            return convert::parseTime(value.toString());
        if (value.typeId() == QMetaType::QTime)
            return value;
        const QDateTime dt = convert::toDateTime(value);
        return dt.isValid() ? QVariant(dt.time()) : QVariant();
    }
    case FieldType::DateTime: {
        // Held as the engine keeps it: a stored value to its tenth of a millisecond, and any
        // other by the wall clock it shows.
        if (const std::optional<fb::Timestamp> t = fb::Timestamp::from(value))
            return t->toVariant();
        // A value that Timestamp::from does not take is converted through QDateTime to the
        // engine's form.
        return fb::Timestamp::fromDateTime(convert::toDateTime(value)).toVariant();
    }
    case FieldType::Blob:
    case FieldType::Graphic:
        // Byte arrays are kept; any other value is stored as the UTF-8 of its text.
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        return value.toString().toUtf8();
    }
    // Every listed type returns above, so only a value outside the enumeration reaches here, and
    // it is returned unchanged.
    return value;
}

} // namespace db
