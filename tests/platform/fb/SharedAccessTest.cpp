// Databases opened embedded stay open to the other processes of the machine.
#include "FbFixture.h"

#include "fb/SharedAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <thread>
#include <vector>

namespace {

using SharedAccessTest = test::FbFixture;

TEST_F(SharedAccessTest, AnotherProcessReadsADatabaseThisOneHasOpen)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    // This process holds an attachment with a transaction that has written.
    fb::Transaction tr(m_db);
    tr.start();
    fb::Statement(m_db, tr, QStringLiteral("insert into CLIENTES values (50, 'Año abierto', 'A')")).execute(tr);
    tr.commitRetaining();

    // The child inherits the engine's root that this process set up.
    QProcess otro;
    otro.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_path});
    ASSERT_TRUE(otro.waitForStarted());
    otro.write("select 'filas=' || count(*) from CLIENTES;\nexit;\n");
    otro.closeWriteChannel();
    ASSERT_TRUE(otro.waitForFinished(30000));
    const QString salida = QString::fromLocal8Bit(otro.readAllStandardOutput() + otro.readAllStandardError());
    EXPECT_EQ(otro.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("filas=3"))) << salida.toStdString();

    // And this process goes on working with it, character sets included.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CLIENTES")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select NOMBRE from CLIENTES where CODIGO = 50")).toString(),
              QStringLiteral("Año abierto"));
}

TEST(SharedAccessRoot, ProcessesPreparingItAtOnceShareOneCompleteRoot)
{
    test::TempFolder carpeta;
    std::vector<QString> raices(8);
    {
        std::vector<std::thread> hilos;
        for (QString& raiz : raices)
            hilos.emplace_back([&raiz, &carpeta] { raiz = fb::prepareSharedAccessRoot(carpeta.path()); });
        for (std::thread& h : hilos)
            h.join();
    }
    const QString raiz = raices.front();
    ASSERT_FALSE(raiz.isEmpty());
    for (const QString& otra : raices)
        EXPECT_EQ(otra, raiz);
    // Only the winner's root is left, nothing half made.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(raiz).fileName()});

    // The character sets are real files in a real folder; the configuration sets the mode.
    const QFileInfo intl(QDir(raiz).filePath("intl"));
    EXPECT_TRUE(intl.isDir() && !intl.isSymLink());
    for (const QFileInfo& f : QDir(intl.filePath()).entryInfoList(QDir::Files))
        EXPECT_FALSE(f.isSymLink()) << f.filePath().toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(raiz).filePath("intl/fbintl.conf")));
    QFile conf(QDir(raiz).filePath("firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("ServerMode = SuperClassic"));
    EXPECT_TRUE(QFileInfo(QDir(raiz).filePath("plugins")).isDir());

    // Made once: later calls find it.
    EXPECT_EQ(fb::prepareSharedAccessRoot(carpeta.path()), raiz);
}

} // namespace
