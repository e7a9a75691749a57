/*
 * Checks that db::PackedRow gives back every QVariant it encodes, and that a MemoryData subclass
 * does the same for rows of every field type. cases() gathers values at the edges: several kinds
 * of null, numeric limits, negative zero, non-Latin-1 and very long strings, byte arrays with
 * zeros, dates, times, date-times in each time spec, an unrelated type and a nested list.
 * expectSame compares more than == does. The first tests pack all values together and each alone.
 * The fixture then fills a nine-field dataset and drives sort, filter, edit, cancel, delete,
 * locate and lookup, checking every field of every row after each step.
 */
#include "db/MemoryData.h"
#include "db/PackedRow.h"
#include "fb/Timestamp.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using db::FieldType;
using db::PackedRow;

struct Case {
    const char* name;
    QVariant value;
};

// Mixes Latin-1 letters with Greek, CJK, an emoji outside the BMP (a surrogate pair in QString)
// and Polish letters, so no single-byte encoding can hold it.
const QString kNonLatin = QStringLiteral("Añover — Ελλάς 東京 \U0001F600 ŁÓDŹ");

std::vector<Case> cases()
{
    const QDate date(2026, 3, 29);
    // The 250 ms part checks that sub-second precision survives. The same date and time feed the
    // date, time and date-time cases.
    const QTime time(2, 30, 15, 250);
    return {
        {"invalid", QVariant()},
        {"typed null int", QVariant(QMetaType::fromType<int>())},
        {"typed null string", QVariant(QMetaType::fromType<QString>())},
        {"typed null date-time", QVariant(QMetaType::fromType<QDateTime>())},
        {"false", QVariant(false)},
        {"true", QVariant(true)},
        {"int min", QVariant(std::numeric_limits<int>::min())},
        {"int max", QVariant(std::numeric_limits<int>::max())},
        {"uint max", QVariant(std::numeric_limits<uint>::max())},
        {"qlonglong min", QVariant(std::numeric_limits<qlonglong>::min())},
        {"qulonglong max", QVariant(std::numeric_limits<qulonglong>::max())},
        {"double", QVariant(-1234.5678)},
        {"double smallest", QVariant(std::numeric_limits<double>::denorm_min())},
        {"double negative zero", QVariant(-0.0)},
        {"null string", QVariant(QString())},
        {"empty string", QVariant(QString(QLatin1StringView("")))},
        {"string", QVariant(QStringLiteral("Distribuciones Gómez, S.L."))},
        {"non-Latin-1 string", QVariant(kNonLatin)},
        {"long string", QVariant(kNonLatin.repeated(2000))},
        {"null bytes", QVariant(QByteArray())},
        {"empty bytes", QVariant(QByteArray(""))},
        {"bytes with zeros", QVariant(QByteArray("\0\xff\x01", 3))},
        {"date", QVariant(date)},
        {"invalid date", QVariant(QDate())},
        {"far date", QVariant(QDate(-4713, 1, 2))},
        {"time", QVariant(time)},
        {"midnight", QVariant(QTime(0, 0))},
        {"invalid time", QVariant(QTime())},
        {"local date-time", QVariant(QDateTime(date, time))},
        {"utc date-time", QVariant(QDateTime(date, time, Qt::UTC))},
        {"offset date-time", QVariant(QDateTime(date, time, Qt::OffsetFromUTC, -5 * 3600 - 1800))},
        {"zone date-time",
         QVariant(QDateTime(date, time, QTimeZone(QByteArrayLiteral("Atlantic/Canary"))))},
        {"invalid date-time", QVariant(QDateTime())},
        {"stored date-time", fb::Timestamp(date, 90'151'234).toVariant()},
        {"other type", QVariant(QUrl(QStringLiteral("https://ejemplo.es/a?b=ñ")))},
        {"list", QVariant(QVariantList{1, QStringLiteral("dos"), QVariant()})},
    };
}

// The same value: metatype, validity, nullness, value, and what == does not look at.
void expectSame(const QVariant& actual, const QVariant& expected)
{
    // Typed nulls are valid but null, while QVariant() is neither valid nor typed. These first
    // three checks tell them apart.
    EXPECT_EQ(actual.isValid(), expected.isValid());
    EXPECT_EQ(actual.typeId(), expected.typeId());
    EXPECT_EQ(actual.isNull(), expected.isNull());
    EXPECT_EQ(actual, expected);
    switch (expected.typeId()) {
    case QMetaType::QString:
        // QString's == treats a null string and an empty one as equal, so nullness is compared on
        // its own; the same holds for QByteArray.
        EXPECT_EQ(actual.toString().isNull(), expected.toString().isNull());
        break;
    case QMetaType::QByteArray:
        EXPECT_EQ(actual.toByteArray().isNull(), expected.toByteArray().isNull());
        break;
    case QMetaType::Double:
        // -0.0 == 0.0, so only signbit shows whether negative zero survived.
        EXPECT_EQ(std::signbit(actual.toDouble()), std::signbit(expected.toDouble()));
        break;
    case QMetaType::QDateTime: {
        const QDateTime a = actual.toDateTime();
        const QDateTime e = expected.toDateTime();
        EXPECT_EQ(a.isValid(), e.isValid());
        // QDateTime's == compares instants, so equal moments in different specs would pass. Spec,
        // wall-clock date and time, offset and zone id are therefore compared separately.
        EXPECT_EQ(a.timeSpec(), e.timeSpec());
        // An invalid date-time has no date, time or offset to compare.
        if (e.isValid()) {
            EXPECT_EQ(a.date(), e.date());
            EXPECT_EQ(a.time(), e.time());
            EXPECT_EQ(a.offsetFromUtc(), e.offsetFromUtc());
            EXPECT_EQ(a.timeZone().id(), e.timeZone().id());
        }
        break;
    }
    default:
        break;
    }
}

TEST(PackedRow, EveryValueComesBackAsItWentIn)
{
    const std::vector<Case> table = cases();
    std::vector<QVariant> values;
    for (const Case& c : table)
        values.push_back(c.value);
    // All in one row (past 64 KB, with the long string) and each alone (a small row).
    const PackedRow row(values);
    ASSERT_EQ(row.size(), table.size());
    const std::vector<QVariant> decoded = row.values();
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        // Each value is read three ways: by index from the full row, from the bulk values()
        // decode, and from a row holding only that value.
        expectSame(row.value(i), table[i].value);
        expectSame(decoded[i], table[i].value);
        const PackedRow alone({table[i].value});
        expectSame(alone.value(0), table[i].value);
    }
}

TEST(PackedRow, EmptyRowAndReusedBuffer)
{
    // A default-constructed row and one built from an empty vector both hold no values.
    EXPECT_EQ(PackedRow().size(), 0u);
    EXPECT_EQ(PackedRow(std::vector<QVariant>{}).size(), 0u);
    // Decoding into a longer buffer leaves exactly the row's values.
    std::vector<QVariant> buffer{QVariant(1), QVariant(2), QVariant(3)};
    // The buffer starts with three values and must end with exactly the one packed value, so
    // unpackInto resizes it rather than overwriting a prefix.
    PackedRow({QVariant(QStringLiteral("x"))}).unpackInto(buffer);
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer[0], QVariant(QStringLiteral("x")));
}

// Every field type of a dataset through the row cache: sorted, filtered, edited, cancelled,
// deleted and located, each row keeps every value it was given.
class PackedRowsDataSet : public db::MemoryData {
public:
    using DataSet::SortRows;
};

class PackedRowsDataSetTest : public ::testing::Test {
protected:
    // The eight fields after the ID are kept as QVariant in column order, so a row can leave any
    // of them null with {}.
    struct Fila {
        int id;
        QVariant nombre, importe, grande, fecha, hora, momento, datos, activo;
    };

    void SetUp() override
    {
        table.AddField(QStringLiteral("ID"), FieldType::Integer);
        table.AddField(QStringLiteral("NOMBRE"), FieldType::Memo);
        table.AddField(QStringLiteral("IMPORTE"), FieldType::Currency);
        table.AddField(QStringLiteral("GRANDE"), FieldType::LargeInt);
        table.AddField(QStringLiteral("FECHA"), FieldType::Date);
        table.AddField(QStringLiteral("HORA"), FieldType::Time);
        table.AddField(QStringLiteral("MOMENTO"), FieldType::DateTime);
        table.AddField(QStringLiteral("DATOS"), FieldType::Blob);
        table.AddField(QStringLiteral("ACTIVO"), FieldType::Boolean);
        table.Open();
        // Rows are appended in filas order with ids 1 to 4, so ID n is found at filas[n - 1],
        // which expectRows relies on.
        for (const Fila& fila : filas)
            append(fila);
        table.First();
    }

    void append(const Fila& fila)
    {
        table.Append();
        set(fila);
        table.Post();
    }

    void set(const Fila& fila)
    {
        table.FieldByName(QStringLiteral("ID")).SetAsInteger(fila.id);
        const QVariant values[] = {fila.nombre, fila.importe, fila.grande, fila.fecha,
                                   fila.hora, fila.momento, fila.datos, fila.activo};
        for (std::size_t i = 0; i < std::size(values); ++i)
            table.Fields(static_cast<int>(i) + 1).SetValue(values[i]);
    }

    // The rows in dataset order, each checked field by field against `expected` (by ID).
    void expectRows(const std::vector<int>& ids)
    {
        std::vector<int> seen;
        for (table.First(); !table.Eof(); table.Next()) {
            const int id = table.FieldByName(QStringLiteral("ID")).AsInteger();
            seen.push_back(id);
            // filas.at throws if the dataset yields an ID outside 1 to 4.
            const Fila& fila = filas.at(static_cast<std::size_t>(id - 1));
            SCOPED_TRACE(id);
            const QVariant values[] = {fila.nombre, fila.importe, fila.grande, fila.fecha,
                                       fila.hora, fila.momento, fila.datos, fila.activo};
            for (std::size_t i = 0; i < std::size(values); ++i)
                expectSame(table.Fields(static_cast<int>(i) + 1).Value(), values[i]);
        }
        EXPECT_EQ(seen, ids);
    }

    // A date-time field holds the wall clock it is given as the engine keeps it.
    static QVariant momento(const QDate& d, const QTime& t)
    {
        return fb::Timestamp::fromDateTime(QDateTime(d, t)).toVariant();
    }

    const QDate dia{2026, 10, 25};
    std::vector<Fila> filas{
        {1, QStringLiteral("Zoilo"), 10.5, qlonglong{1} << 40, dia, QTime(9, 0),
         momento(dia, QTime(2, 30)), QByteArray("\0a", 2), true},
        {2, kNonLatin.repeated(50), -3.25, {}, {}, {}, {}, {}, false},
        {3, {}, {}, std::numeric_limits<qlonglong>::min(), dia.addDays(1), QTime(0, 0),
         fb::Timestamp::endOfDay(dia.addDays(-300)).toVariant(), QByteArray(""), {}},
        {4, QStringLiteral("ángela"), 0.0, qlonglong{0}, QDate(1900, 1, 1), QTime(23, 59),
         momento(QDate(1970, 1, 1), QTime(0, 0)), {}, true},
    };
    PackedRowsDataSet table;
};

TEST_F(PackedRowsDataSetTest, SortFilterEditCancelDeleteLocate)
{
    expectRows({1, 2, 3, 4});

    table.SortOnFields(QStringLiteral("NOMBRE"));
    expectRows({3, 2, 1, 4});   // null first, then case-folded: "añover…" < "zoilo" < "ángela"
    const auto instant = [](const QVariant& v) {
        // A null MOMENTO maps to the smallest qint64, so rows without a moment sort first.
        return v.isValid() ? v.toDateTime().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    // SortRows takes a comparator over whole decoded rows. Index 6 is MOMENTO, because ID is index
    // 0.
    table.SortRows([&](const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
        return instant(a[6]) < instant(b[6]);
    });
    // Trace: row 2 has no moment, row 4 is 1970, row 3 is an end of day 300 days before dia, and
    // row 1 is on dia itself.
    expectRows({2, 4, 3, 1});

    table.OnFilterRecord = [](db::DataSet& ds, bool& accept) {
        // The filter rejects rows whose FECHA is null, which here is only row 2.
        accept = !ds.FieldByName(QStringLiteral("FECHA")).IsNull();
    };
    table.SetFiltered(true);
    expectRows({4, 3, 1});
    // The filter is turned off before the Locate calls so every row can be reached.
    table.SetFiltered(false);

    // An edit cancelled leaves the row as it was; one posted changes only the field set, and
    // the old value stays readable until the post.
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 4));
    table.Edit();
    table.FieldByName(QStringLiteral("MOMENTO")).Clear();
    // Cancelling after clearing MOMENTO must leave row 4's original moment in place; expectRows on
    // the next line checks it.
    table.Cancel();
    expectRows({2, 4, 3, 1});
    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 4));
    table.Edit();
    table.FieldByName(QStringLiteral("NOMBRE")).SetAsString(kNonLatin);
    expectSame(table.FieldByName(QStringLiteral("NOMBRE")).OldValue(), filas[3].nombre);
    table.Post();
    // The expected data is updated only after the post, so the checks match what the dataset now
    // holds.
    filas[3].nombre = kNonLatin;
    expectRows({2, 4, 3, 1});

    ASSERT_TRUE(table.Locate(QStringLiteral("ID"), 3));
    // Deleting row 3 leaves the order 2, 4, 1.
    table.Delete();
    expectRows({2, 4, 1});

    // Located by a non-Latin-1 prefix and by a date; looked up without moving.
    db::LocateOptions prefix;
    prefix.partialKey = true;
    // Rows 2 and 4 both start with this eight-character prefix. Row 2 is first in dataset order,
    // so RecNo 1 shows that Locate stops at the first match.
    ASSERT_TRUE(table.Locate(QStringLiteral("NOMBRE"), kNonLatin.left(8), prefix));
    EXPECT_EQ(table.RecNo(), 1);
    ASSERT_TRUE(table.Locate(QStringLiteral("FECHA"), QDate(1900, 1, 1)));
    EXPECT_EQ(table.FieldByName(QStringLiteral("ID")).AsInteger(), 4);
    expectSame(table.Lookup(QStringLiteral("ID"), {1}, QStringLiteral("MOMENTO")), filas[0].momento);
    // Row 3 was deleted, so locating its ID fails.
    EXPECT_FALSE(table.Locate(QStringLiteral("ID"), 3));
}

} // namespace
