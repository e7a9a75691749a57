/*
 * Checks that test::TestDatabases builds a database from an SQL script once and reads the script
 * the same way whether it is saved as UTF-8 or as ISO8859-1. It also checks that each copy handed
 * to a test is independent of the built database. firstValue attaches, runs a query and returns
 * the first column of the first row, or a null QVariant when there are no rows.
 */
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Opens its own attachment and transaction on each call, so it reads whatever file it is given,
// separate from any other attachment.
QVariant firstValue(const QString& path, const QString& sql)
{
    fb::Database db = fb::Database::attach(path, test::embeddedParams());
    fb::Transaction tr(db);
    tr.start();
    fb::Statement st(db, tr, sql);
    st.execute(tr);
    return st.fetch() ? st.value(0) : QVariant();
}

// Scripts saved as UTF-8 and as ISO8859-1 build the same data; a test's copy is its own.
TEST(TestDatabasesTest, BuildsOnceReadsBothEncodingsAndCopiesPerTest)
{
    test::TempFolder scripts;
    const QByteArray schema = "CREATE TABLE T (TEXTO VARCHAR(20));\n";
    const struct {
        const char* file;
        QByteArray bytes;
    } cases[] = {
        {"utf8.sql", schema + QStringLiteral("INSERT INTO T VALUES ('Año');").toUtf8()},
        {"latin1.sql", schema + QStringLiteral("INSERT INTO T VALUES ('Año');").toLatin1()},
    };
    test::TestDatabases databases;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString script = scripts.file(QString::fromLatin1(c.file));
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        const QString built = databases.built(script);
        // Asking again for the same script returns the same built file, with no rebuild.
        EXPECT_EQ(databases.built(script), built);
        EXPECT_EQ(firstValue(built, QStringLiteral("SELECT TEXTO FROM T")),
                  QVariant(QStringLiteral("Año")));

        // The copy goes into a folder of its own that the test owns.
        test::TempFolder mine;
        const QString copy = databases.copy(script, mine);
        {
            fb::Database db = fb::Database::attach(copy, test::embeddedParams());
            // The block ends this attachment before the copy and the built file are read again.
            db.executeImmediate(QStringLiteral("DELETE FROM T"));
        }
        EXPECT_EQ(firstValue(copy, QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(0));
        // The deletion in the copy leaves the built database's one row in place.
        EXPECT_EQ(firstValue(built, QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(1));
    }
}

} // namespace
