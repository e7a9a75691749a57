/*
 * Checks that a "host/port:path" name reaches a real Firebird server over TCP, and skips when the
 * server variables are missing. It creates a database in a folder with Spanish letters in its name
 * and writes accented text. It then reattaches, reads the text back and reads its own protocol
 * from MON$ATTACHMENTS. Finally it checks that a wrong password is refused without echoing the
 * password, then drops the database.
 */
#include "FbFixture.h"

#include "fb/Error.h"

#include <QDir>
#include <QProcessEnvironment>

namespace {

// "host/port:path" through a Firebird server on loopback; scripts/test starts one and exports
// where it listens and its SYSDBA password.
TEST(ServerTest, HostPathGoesThroughTheServer)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString server = env.value(QStringLiteral("TRAVESAN_FB_SERVER"));
    const QString password = env.value(QStringLiteral("TRAVESAN_FB_SERVER_PASSWORD"));
    if (server.isEmpty() || password.isEmpty())
        GTEST_SKIP() << "TRAVESAN_FB_SERVER / TRAVESAN_FB_SERVER_PASSWORD not set: run scripts/test, "
                        "which starts a Firebird server on 127.0.0.1";

    // A folder with Spanish letters: the server receives the name as UTF-8 too.
    test::TempFolder folder;
    const QString carpeta = folder.file(QStringLiteral("Contabilidad Año ñ"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString name = server + QLatin1Char(':') + carpeta + QStringLiteral("/servidor.fdb");
    const QStringList params{QStringLiteral("USER_NAME=SYSDBA"),
                             QStringLiteral("PASSWORD=") + password};
    {
        // The creating attachment lives only in this block, so it is closed before the attach
        // below.
        fb::Database db = fb::Database::create(name, params);
        db.executeScript(QStringLiteral("CREATE TABLE T (TEXTO VARCHAR(30));\n"
                                        "INSERT INTO T VALUES (\"Año, señal, ü, º\");"));
    }
    fb::Database db = fb::Database::attach(name, params);
    {
        fb::Transaction tr(db);
        tr.start();
        // Filtering MON$ATTACHMENTS to CURRENT_CONNECTION leaves one row there, so the join yields
        // exactly T's single row.
        fb::Statement st(db, tr, QStringLiteral("SELECT TEXTO, MON$REMOTE_PROTOCOL FROM T, MON$ATTACHMENTS "
                                                "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        st.execute(tr);
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(0), QVariant(QStringLiteral("Año, señal, ü, º")));
        EXPECT_EQ(st.value(1).toString().trimmed(), QStringLiteral("TCPv4"));
    }

    try {
        fb::Database::attach(name, {QStringLiteral("USER_NAME=SYSDBA"),
                                    QStringLiteral("PASSWORD=x") + password});
        FAIL() << "wrong password accepted";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.code(), 335544472L);
        // The error message must not carry the real password.
        EXPECT_FALSE(e.message().contains(password)) << e.what();
    }
    // Dropping through the attachment that is still open removes the file from the server's
    // folder.
    db.drop();
}

} // namespace
