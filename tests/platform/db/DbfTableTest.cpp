/*
 * Tests a dBase table that writes its records to a .dbf file in a temporary directory and reads
 * them back. Each test starts from the six-column journal layout that SetUp creates. It then
 * drives the table through Open, Append or Edit, the field setters, Post and Close. The result is
 * checked either through a second table on the same file or by reading the file's raw bytes, and
 * the one test that sets the clock with os::setAhora resets it at its end.
 */
#include "db/DbfTable.h"
#include "db/Error.h"
#include "os/FileOperations.h"
#include "os/Reloj.h"

#include "DiscoPequeno.h"
#include "TempFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using db::FieldType;

class DbfTableTest : public ::testing::Test {
protected:
    // CreateTable writes an empty Diario file with these six definitions; the tests still call
    // Open before they write to it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        table.SetDatabaseName(dir.path());
        table.SetTableName(QStringLiteral("Diario"));
        table.AddField(QStringLiteral("ASIEN"), FieldType::Integer, 6);
        table.AddField(QStringLiteral("FECHA"), FieldType::Date);
        table.AddField(QStringLiteral("SUBCTA"), FieldType::String, 12);
        table.AddField(QStringLiteral("CONCEPTO"), FieldType::String, 25);
        // EURODEBE is 16 wide with 2 decimals, which is why 1234.5 lands on disk as the
        // 16-character right-aligned 1234.50 checked below.
        db::Field& euro = table.AddField(QStringLiteral("EURODEBE"), FieldType::Float, 16);
        euro.SetDecimals(2);
        table.AddField(QStringLiteral("PUNTEO"), FieldType::Boolean);
        table.CreateTable();
    }

    // Writes one record through Append, six setters and Post; importe and punteo are QVariant so
    // that a null QVariant can leave those columns empty.
    void append(int asiento, QDate fecha, const QString& subcta, const QString& concepto,
                QVariant importe, QVariant punteo)
    {
        table.Append();
        table.FieldByName(QStringLiteral("ASIEN")).SetAsInteger(asiento);
        table.FieldByName(QStringLiteral("FECHA")).SetAsDate(fecha);
        table.FieldByName(QStringLiteral("SUBCTA")).SetAsString(subcta);
        table.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(concepto);
        table.FieldByName(QStringLiteral("EURODEBE")).SetValue(importe);
        table.FieldByName(QStringLiteral("PUNTEO")).SetValue(punteo);
        table.Post();
    }

    QTemporaryDir dir;
    db::DbfTable table{QStringLiteral("tDiario")};
};

TEST_F(DbfTableTest, AppendedRowsReadBackThroughANewTable)
{
    table.Open();
    append(1, QDate(2024, 2, 29), QStringLiteral("430000001"), QStringLiteral("Año nuevo, €uro"),
           1234.5, true);
    // A record with a null date, an empty concept and a null amount and flag, which must read back
    // as an invalid QDate and null QVariants.
    append(2, {}, QStringLiteral("700000000"), QString(), QVariant(), QVariant());
    // 123456 uses all six digits of ASIEN, and the 35-character concept is longer than CONCEPTO's
    // 25.
    append(123456, QDate(1999, 12, 31), QStringLiteral("572000001"),
           QStringLiteral("Concepto que no cabe en veinticinco"), -0.01, false);
    // Ł and ź have no cp1252 byte, so they come back as ?, while ó survives.
    append(7, {}, QStringLiteral("1"), QStringLiteral("Łódź"), QVariant(), QVariant());
    table.Close();

    // A fresh table with only a directory and a name set learns its fields from the file header,
    // so the names, their order and their types are checked against SetUp's definitions.
    db::DbfTable read(QStringLiteral("lectura"));
    read.SetDatabaseName(dir.path());
    // The name may carry the .dbf suffix; SetUp's plain Diario produced this same Diario.dbf file.
    read.SetTableName(QStringLiteral("Diario.dbf"));
    read.Open();
    EXPECT_EQ(read.RecordCount(), 4);
    EXPECT_EQ(read.FieldNames(),
              (QStringList{"ASIEN", "FECHA", "SUBCTA", "CONCEPTO", "EURODEBE", "PUNTEO"}));
    EXPECT_EQ(read.FieldByName(QStringLiteral("EURODEBE")).DataType(), FieldType::Float);
    EXPECT_EQ(read.FieldByName(QStringLiteral("ASIEN")).DataType(), FieldType::Integer);

    struct Row {
        int asiento;
        QDate fecha;
        QString concepto;
        QVariant importe;
        QVariant punteo;
    };
    const Row expected[] = {
        {1, QDate(2024, 2, 29), QStringLiteral("Año nuevo, €uro"), 1234.5, true},
        {2, QDate(), QString(), QVariant(), QVariant()},
        {123456, QDate(1999, 12, 31), QStringLiteral("Concepto que no cabe en v"), -0.01, false},
        {7, QDate(), QStringLiteral("?ód?"), QVariant(), QVariant()},
    };
    read.First();
    for (const Row& row : expected) {
        SCOPED_TRACE(row.asiento);
        // ASSERT stops the loop if the file holds fewer records than expected, instead of reading
        // past the end.
        ASSERT_EQ(read.Eof(), false);
        EXPECT_EQ(read.FieldByName(QStringLiteral("ASIEN")).AsInteger(), row.asiento);
        EXPECT_EQ(read.FieldByName(QStringLiteral("FECHA")).AsDate(), row.fecha);
        EXPECT_EQ(read.FieldByName(QStringLiteral("CONCEPTO")).AsString(), row.concepto);
        EXPECT_EQ(read.FieldByName(QStringLiteral("EURODEBE")).Value(), row.importe);
        EXPECT_EQ(read.FieldByName(QStringLiteral("PUNTEO")).Value(), row.punteo);
        read.Next();
    }
    read.Close();

    // The bytes on disk: cp1252 text, "." decimals right-aligned, YYYYMMDD dates.
    QFile file(dir.filePath(QStringLiteral("Diario.dbf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_NE(bytes.indexOf(QByteArray("A\xf1o nuevo, \x80uro")), -1);
    EXPECT_NE(bytes.indexOf(QByteArray("20240229")), -1);
    // Nine spaces plus 1234.50 fill the 16-character width; the negative amount below needs eleven
    // spaces.
    EXPECT_NE(bytes.indexOf(QByteArray("         1234.50")), -1);
    EXPECT_NE(bytes.indexOf(QByteArray("           -0.01")), -1);
}

// Edits and deletes survive a close and reopen, and EmptyTable drops every record while the table
// stays open for new appends.
TEST_F(DbfTableTest, EditDeleteAndEmpty)
{
    table.Open();
    append(1, {}, QStringLiteral("1"), QStringLiteral("uno"), 1.0, false);
    append(2, {}, QStringLiteral("2"), QStringLiteral("dos"), 2.0, false);
    append(3, {}, QStringLiteral("3"), QStringLiteral("tres"), 3.0, false);
    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("CONCEPTO")).SetAsString(QStringLiteral("Único"));
    table.Post();
    table.Next();
    // Next moved to record 2, so the delete removes ASIEN 2 and leaves 1 and 3.
    table.Delete();
    table.Close();
    // Reopening puts the cursor on the first record, the edited one.
    table.Open();
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.FieldByName(QStringLiteral("CONCEPTO")).AsString(), QStringLiteral("Único"));
    table.Next();
    EXPECT_EQ(table.FieldByName(QStringLiteral("ASIEN")).AsInteger(), 3);

    // The table stays active, so the append below works without another Open.
    table.EmptyTable();
    EXPECT_EQ(table.Active(), true);
    EXPECT_EQ(table.RecordCount(), 0);
    append(4, {}, QStringLiteral("4"), QStringLiteral("cuatro"), 4.0, true);
    table.Close();
    table.Open();
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName(QStringLiteral("ASIEN")).AsInteger(), 4);
}

// dBase readers show the header's date of last update as the table's date.
TEST_F(DbfTableTest, TheHeaderCarriesTheDateOfTheLastChange)
{
    const auto fecha = [this] {
        QFile file(table.FilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(4);
        // Bytes 1 to 3 of the header hold the years since 1900, the month and the day; the cast
        // keeps a year byte above 127 from turning negative.
        return QDate(1900 + static_cast<unsigned char>(header[1]), header[2], header[3]);
    };
    // Sets the clock the table reads to 9:30 of the given day, so that the header date is
    // predictable.
    const auto hoy = [](QDate dia) { os::setAhora(QDateTime(dia, QTime(9, 30))); };
    hoy(QDate(2026, 3, 14));
    table.CreateTable();
    EXPECT_EQ(fecha(), QDate(2026, 3, 14));

    hoy(QDate(2026, 12, 1));
    table.Open();
    append(1, {}, QStringLiteral("1"), QStringLiteral("uno"), 1.0, false);
    table.Close();
    EXPECT_EQ(fecha(), QDate(2026, 12, 1));

    hoy(QDate(2027, 1, 2));
    table.Open();
    table.Close();
    EXPECT_EQ(fecha(), QDate(2026, 12, 1));   // read only: unchanged
    table.EmptyTable();
    // EmptyTable rewrites the file, so it stamps the clock's current day.
    EXPECT_EQ(fecha(), QDate(2027, 1, 2));
    // Restores the real clock so that later tests do not run on a set date.
    os::setAhora(std::nullopt);
}

// shapelib writes through stdio and ignores what the system answers: the table must still tell
// a write that a full disk refused, never leave a cut file behind as if all were well.
TEST_F(DbfTableTest, AWriteRefusedByAFullDiskFailsWithTheSystemsReason)
{
    test::TempFolder carpeta;
    test::DiscoPequeno disco(carpeta.file(QStringLiteral("disco")));
    // Without permission to mount the small disk, the test is skipped rather than failed.
    if (!disco.Montado())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    table.SetDatabaseName(disco.Carpeta());
    table.CreateTable();
    // The table file exists before the disk is filled, so only the later record writes can run out
    // of space.
    ASSERT_TRUE(disco.Llenar());
    table.Open();
    QString razon;
    // Counts the appends that returned; the loop ends at the first thrown FileError.
    int escritos = 0;
    try {
        // 200 records of 70 bytes need pages the disk no longer has.
        for (; escritos < 200; ++escritos)
            append(escritos, QDate(2026, 1, 1), QStringLiteral("4300001"), QStringLiteral("Cobro"),
                   1.0, true);
    } catch (const os::FileError& e) {
        razon = e.reason();
        EXPECT_EQ(e.path(), table.FilePath());
    }
    EXPECT_LT(escritos, 200);
    // The reason is the system's own text for ENOSPC, in the local 8-bit encoding.
    EXPECT_EQ(razon, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    // Cancel discards any record the thrown append left unposted before the table is closed.
    table.Cancel();
    table.Close();
}

TEST_F(DbfTableTest, MissingFileAndTooWideNumberFail)
{
    // A table with no component name; Open on a file that does not exist throws and leaves the
    // table inactive.
    db::DbfTable missing;
    missing.SetDatabaseName(dir.path());
    missing.SetTableName(QStringLiteral("NoExiste"));
    EXPECT_THROW(missing.Open(), db::Error);
    EXPECT_EQ(missing.Active(), false);

    table.Open();
    table.Append();
    table.FieldByName(QStringLiteral("ASIEN")).SetAsInteger(1234567);
    // 1234567 has seven digits for the six-wide ASIEN, so Post throws and the record stays in
    // Insert state.
    EXPECT_THROW(table.Post(), db::Error);
    EXPECT_EQ(table.State(), db::DataSetState::Insert);
    table.Cancel();
    // Cancel drops the rejected record, so nothing was written.
    EXPECT_EQ(table.RecordCount(), 0);
}

} // namespace
