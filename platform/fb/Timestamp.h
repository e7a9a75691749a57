#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>

#include <compare>
#include <optional>

namespace fb {

// A date and a time of day as the engine keeps them: a wall-clock value to a tenth of a
// millisecond, in no time zone. It reads the same whatever the machine's zone: an hour its
// clocks skip or repeat is a time like any other.
//
// The values of TIMESTAMP columns and of date-time fields are variants holding one (made by
// toVariant). Such a variant converts to QDateTime, QDate, QTime and QString as a QDateTime of
// the same wall clock did: toDateTime gives that wall clock in Qt::UTC (the one spec with no
// hour skipped or repeated), so that its date(), time() and texts are the stored ones.
class Timestamp {
public:
    static constexpr qint32 TicksPerMillisecond = 10;
    static constexpr qint32 TicksPerDay = 24 * 60 * 60 * 1000 * TicksPerMillisecond;

    Timestamp() = default;   // invalid
    // `ticks`: tenths of a millisecond since midnight, 0 to TicksPerDay - 1.
    Timestamp(const QDate& date, qint32 ticks);
    // The wall clock a QDateTime shows (its date() and time()), in whatever spec it is: a local
    // one that fell in a skipped hour keeps the hour it was given. Invalid without a valid date.
    static Timestamp fromDateTime(const QDateTime& value);
    static Timestamp startOfDay(const QDate& date);
    // The last instant of the day the engine can store.
    static Timestamp endOfDay(const QDate& date);
    // The value a variant holds: a Timestamp, a QDateTime, a QDate (midnight); nullopt for a
    // null variant or any other type.
    static std::optional<Timestamp> from(const QVariant& value);
    static bool holds(const QVariant& value);

    bool isValid() const { return m_date.isValid(); }
    QDate date() const { return m_date; }
    qint32 ticks() const { return m_ticks; }
    QTime time() const;            // to the millisecond (the tenth is cut)
    QDateTime toDateTime() const;  // the same wall clock in Qt::UTC, to the millisecond
    // Ticks since the Julian day 0: one number that orders and compares as the value does.
    qint64 serial() const;

    // A variant holding this value; a null variant when invalid.
    QVariant toVariant() const;

    friend bool operator==(const Timestamp&, const Timestamp&) = default;
    friend std::strong_ordering operator<=>(const Timestamp& a, const Timestamp& b)
    {
        return a.serial() <=> b.serial();
    }

private:
    QDate m_date;
    qint32 m_ticks = 0;
};

} // namespace fb

Q_DECLARE_METATYPE(fb::Timestamp)
