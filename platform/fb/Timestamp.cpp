#include "fb/Timestamp.h"

#include <dlfcn.h>

#include <mutex>

namespace fb {

namespace {

// Keeps the module this code is in (the program, or a library with its own copy) mapped until
// the process ends: the variants it makes point at its copy of the type's description, and the
// conversions it registers at its code, and either may outlive a library let go.
void keepThisModuleLoaded()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&keepThisModuleLoaded), &info) == 0 || !info.dli_fname)
        return;
    if (void* module = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
        dlclose(module);
}

// A variant of a Timestamp converts as a variant of a QDateTime did, for the code that asks it
// for a date, a date-time, a time or a text, registered once: a library loaded
// with its own copy of this code finds the conversions there and adds none of its own.
void prepareVariants()
{
    static std::once_flag once;
    std::call_once(once, [] {
        keepThisModuleLoaded();
        if (QMetaType::hasRegisteredConverterFunction<Timestamp, QDateTime>())
            return;
        QMetaType::registerConverter<Timestamp, QDateTime>(&Timestamp::toDateTime);
        QMetaType::registerConverter<Timestamp, QDate>(&Timestamp::date);
        QMetaType::registerConverter<Timestamp, QTime>(&Timestamp::time);
        QMetaType::registerConverter<Timestamp, QString>(
            [](const Timestamp& t) { return t.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); });
    });
}

} // namespace

Timestamp::Timestamp(const QDate& date, qint32 ticks) : m_date(date), m_ticks(ticks)
{
    if (m_ticks < 0 || m_ticks >= TicksPerDay)
        m_date = QDate();
}

Timestamp Timestamp::fromDateTime(const QDateTime& value)
{
    const QTime t = value.time();
    return {value.date(), t.isValid() ? t.msecsSinceStartOfDay() * TicksPerMillisecond : 0};
}

Timestamp Timestamp::startOfDay(const QDate& date)
{
    return {date, 0};
}

Timestamp Timestamp::endOfDay(const QDate& date)
{
    return {date, TicksPerDay - 1};
}

std::optional<Timestamp> Timestamp::from(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (holds(value))
        return *static_cast<const Timestamp*>(value.constData());
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return fromDateTime(*static_cast<const QDateTime*>(value.constData()));
    case QMetaType::QDate:
        return startOfDay(*static_cast<const QDate*>(value.constData()));
    default:
        return std::nullopt;
    }
}

bool Timestamp::holds(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Timestamp>();
}

QTime Timestamp::time() const
{
    return isValid() ? QTime::fromMSecsSinceStartOfDay(m_ticks / TicksPerMillisecond) : QTime();
}

QDateTime Timestamp::toDateTime() const
{
    return isValid() ? QDateTime(m_date, time(), Qt::UTC) : QDateTime();
}

qint64 Timestamp::serial() const
{
    return m_date.toJulianDay() * TicksPerDay + m_ticks;
}

QVariant Timestamp::toVariant() const
{
    if (!isValid())
        return {};
    prepareVariants();
    return QVariant::fromValue(*this);
}

} // namespace fb
