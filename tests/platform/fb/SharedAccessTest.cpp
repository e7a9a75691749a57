// Databases opened embedded stay open to the other processes of the machine.
#include "FbFixture.h"
#include "TestDatabases.h"

#include "fb/LockFolder.h"
#include "fb/SharedAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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
    otro.setProcessEnvironment(test::firebirdToolEnvironment());
    otro.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_path});
    ASSERT_TRUE(otro.waitForStarted());
    otro.write("select 'filas=' || count(*) from CLIENTES;\nexit;\n");
    otro.closeWriteChannel();
    ASSERT_TRUE(otro.waitForFinished(30000));
    const QString salida = QString::fromUtf8(otro.readAllStandardOutput() + otro.readAllStandardError());
    EXPECT_EQ(otro.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("filas=3"))) << salida.toStdString();

    // And this process goes on working with it, character sets included.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CLIENTES")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("select NOMBRE from CLIENTES where CODIGO = 50")).toString(),
              QStringLiteral("Año abierto"));
}

// A program of ours started from a login that sets FIREBIRD: the system's root there (which runs
// the engine in its exclusive mode) is only what its shared root is made from, so it reads the
// database this process has open; a shared root another program of the user handed down is kept.
TEST_F(SharedAccessTest, AProgramStartedWithFirebirdSetInTheLoginStillSharesTheDatabase)
{
    const QString sistema = fb::systemFirebirdRoot();
    ASSERT_FALSE(sistema.isEmpty());
    test::TempFolder casa;
    const QByteArray propia = qgetenv("FIREBIRD");
    const struct {
        const char* caso;
        QString enLaSesion;
        QByteArray raizEsperada;
    } casos[] = {
        {"the system's root", sistema,
         QFile::encodeName(casa.file(QStringLiteral(".cache/")) + QFileInfo(QString::fromLocal8Bit(propia)).fileName())},
        {"a shared root handed down", QString::fromLocal8Bit(propia), propia},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            entorno.remove(QString::fromLatin1(variable));
        entorno.insert(QStringLiteral("HOME"), casa.path());
        entorno.insert(QStringLiteral("FIREBIRD"), c.enLaSesion);
        QProcess programa;
        programa.setProcessEnvironment(entorno);
        programa.start(QStringLiteral(TRAVESAN_PROGRAMA_COMPARTIDO), {m_path, QStringLiteral("leer")});
        ASSERT_TRUE(programa.waitForFinished(30000));
        const QByteArray salida = programa.readAllStandardOutput();
        EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
        EXPECT_EQ(salida.toStdString(), ("FIREBIRD=" + c.raizEsperada + "\nfilas=2\n").toStdString());
    }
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

// Another local user made a folder under the name the root once had in the shared temporary
// folder. Two programs of this user, started afresh (no FIREBIRD of their own), still share a
// database: their root is in the user's own cache folder, where nobody else can make it first.
TEST(SharedAccessRoot, AnotherUsersFolderInTheTemporaryFolderTakesNothingAway)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    test::TempFolder casa;       // the user's home
    test::TempFolder temporal;   // the shared temporary folder
    test::TempFolder ensayo;
    // The old name: the same root name, in the temporary folder, owned by someone else.
    const QString nombre = QFileInfo(fb::prepareSharedAccessRoot(ensayo.path())).fileName();
    ASSERT_FALSE(nombre.isEmpty());
    const QString ajena = temporal.file(nombre);
    ASSERT_TRUE(QDir().mkpath(ajena));
    ASSERT_EQ(::chown(QFile::encodeName(ajena).constData(), 4321, 4321), 0);

    const QString base = ensayo.file(QStringLiteral("demo.fdb"));
    {
        fb::Database db = fb::Database::create(base, test::embeddedParams());
        db.executeScript(QString::fromUtf8(test::kFbSchema));
    }

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* nombreVariable : {"FIREBIRD", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        entorno.remove(QString::fromLatin1(nombreVariable));
    entorno.insert(QStringLiteral("HOME"), casa.path());
    entorno.insert(QStringLiteral("TMPDIR"), temporal.path());
    const auto programa = [&](QProcess& p, const char* modo) {
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(TRAVESAN_PROGRAMA_COMPARTIDO), {base, QString::fromLatin1(modo)});
    };
    // The first program keeps the database open while the second one reads it.
    QProcess primero;
    programa(primero, "retener");
    ASSERT_TRUE(primero.waitForStarted());
    QByteArray salidaPrimero;
    while (!salidaPrimero.contains("filas=") && primero.waitForReadyRead(30000))
        salidaPrimero += primero.readAllStandardOutput();
    ASSERT_TRUE(salidaPrimero.contains("filas=2")) << (salidaPrimero + primero.readAllStandardError()).toStdString();

    QProcess segundo;
    programa(segundo, "leer");
    ASSERT_TRUE(segundo.waitForFinished(30000));
    const QByteArray salidaSegundo = segundo.readAllStandardOutput();
    EXPECT_EQ(segundo.exitCode(), 0) << segundo.readAllStandardError().toStdString();
    EXPECT_TRUE(salidaSegundo.contains("filas=2")) << salidaSegundo.toStdString();

    primero.write("fin\n");
    primero.closeWriteChannel();
    ASSERT_TRUE(primero.waitForFinished(30000));
    EXPECT_EQ(primero.exitCode(), 0);

    // Both found the same root, the user's own, private one.
    const QString raiz = casa.file(QStringLiteral(".cache/") + nombre);
    EXPECT_TRUE(salidaPrimero.contains("FIREBIRD=" + QFile::encodeName(raiz) + "\n")) << salidaPrimero.toStdString();
    EXPECT_TRUE(salidaSegundo.contains("FIREBIRD=" + QFile::encodeName(raiz) + "\n")) << salidaSegundo.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(raiz).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The other user's folder is left as it was.
    EXPECT_TRUE(QDir(ajena).isEmpty());
}

// A login that sets FIREBIRD_LOCK would give a program a lock table of its own, blind to every
// other program's locks on one database: two programs would change one row at once. Whichever of
// the two has it set, the second is refused while the first holds the row; the folder it names
// is left untouched, and the program that had it set says so, once, on its standard error.
TEST(SharedAccessRoot, TwoProgramsOneWithALockFolderOfItsOwnNeverChangeOneRowAtOnce)
{
    test::TempFolder carpeta;
    const QString base = carpeta.file(QStringLiteral("compartida.fdb"));
    {
        fb::Database db = fb::Database::create(base, test::embeddedParams());
        db.executeScript(QString::fromUtf8(test::kFbSchema));
    }
    const QString propia = carpeta.file(QStringLiteral("bloqueos propios"));
    ASSERT_TRUE(QDir().mkpath(propia));
    const auto programa = [&](QProcess& p, bool conCarpetaPropia) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("FIREBIRD_LOCK"));
        if (conCarpetaPropia)
            entorno.insert(QStringLiteral("FIREBIRD_LOCK"), propia);
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(TRAVESAN_PROGRAMA_COMPARTIDO), {base, QStringLiteral("actualizar")});
    };
    const QString dicho = fb::ownLockFolderSetAside(propia) + u'\n';
    for (const bool elPrimeroLaTiene : {true, false}) {
        SCOPED_TRACE(elPrimeroLaTiene ? "the first one has it set" : "the second one has it set");
        QProcess primero;
        programa(primero, elPrimeroLaTiene);
        ASSERT_TRUE(primero.waitForStarted());
        QByteArray salidaPrimero;
        while (!salidaPrimero.contains("actualizado") && primero.waitForReadyRead(30000))
            salidaPrimero += primero.readAllStandardOutput();
        ASSERT_TRUE(salidaPrimero.contains("actualizado"))
            << (salidaPrimero + primero.readAllStandardError()).toStdString();

        QProcess segundo;
        programa(segundo, !elPrimeroLaTiene);
        segundo.write("fin\n");
        segundo.closeWriteChannel();
        ASSERT_TRUE(segundo.waitForFinished(30000));
        const QString errorSegundo = QString::fromUtf8(segundo.readAllStandardError());
        EXPECT_EQ(segundo.exitCode(), 1) << errorSegundo.toStdString();
        EXPECT_TRUE(errorSegundo.contains(QStringLiteral("update conflicts with concurrent update")))
            << errorSegundo.toStdString();
        EXPECT_FALSE(segundo.readAllStandardOutput().contains("actualizado"));

        primero.write("fin\n");
        primero.closeWriteChannel();
        ASSERT_TRUE(primero.waitForFinished(30000));
        const QString errorPrimero = QString::fromUtf8(primero.readAllStandardError());
        EXPECT_EQ(primero.exitCode(), 0) << errorPrimero.toStdString();

        const QString deQuienLaTiene = elPrimeroLaTiene ? errorPrimero : errorSegundo;
        EXPECT_TRUE(deQuienLaTiene.startsWith(dicho)) << deQuienLaTiene.toStdString();
        EXPECT_EQ(deQuienLaTiene.count(QStringLiteral("FIREBIRD_LOCK")), 1) << deQuienLaTiene.toStdString();
        EXPECT_FALSE((elPrimeroLaTiene ? errorSegundo : errorPrimero).contains(QStringLiteral("FIREBIRD_LOCK")));
        const QStringList escrito =
            QDir(propia).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        EXPECT_TRUE(escrito.isEmpty()) << escrito.join(u' ').toStdString();
    }
}

// Another user of the machine, in the group of the engine's lock folder (the Firebird server
// package's), reads a database this process has open and holds it open while this process writes
// to it: all of them through that one lock folder, none of their own. Outside the group, the
// folder refuses the user, and the program can tell so before the engine does.
TEST_F(SharedAccessTest, TwoUsersShareADatabaseThroughTheLockFoldersGroup)
{
    constexpr int kOtherUser = 54321;
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a program of another user needs root";
    const std::optional<gid_t> grupo = test::lockFolderGroup();
    if (!grupo)
        GTEST_SKIP() << "no lock folder kept to a group here (the Firebird server package makes one)";
    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    // The database and its folder are the other user's too; the user's home is its own.
    ASSERT_EQ(::chmod(QFile::encodeName(m_folder.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0666), 0);
    test::TempFolder casa;
    ASSERT_EQ(::chown(QFile::encodeName(casa.path()).constData(), kOtherUser, kOtherUser), 0);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"FIREBIRD", "FIREBIRD_LOCK", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        entorno.remove(QString::fromLatin1(variable));
    entorno.insert(QStringLiteral("HOME"), casa.path());
    const auto otroUsuario = [&](QProcess& p, const char* modo, bool enElGrupo) {
        QStringList argumentos{m_path, QString::fromLatin1(modo), QStringLiteral("usuario"),
                               QString::number(kOtherUser)};
        if (enElGrupo)
            argumentos << QStringLiteral("grupo") << QString::number(*grupo);
        p.setProcessEnvironment(entorno);
        p.start(QStringLiteral(TRAVESAN_PROGRAMA_COMPARTIDO), argumentos);
    };

    QProcess lector;
    otroUsuario(lector, "retener", true);
    ASSERT_TRUE(lector.waitForStarted());
    QByteArray leido;
    while (!leido.contains("filas=") && lector.waitForReadyRead(30000))
        leido += lector.readAllStandardOutput();
    ASSERT_TRUE(leido.contains("filas=2")) << (leido + lector.readAllStandardError()).toStdString();
    {
        fb::Transaction tr(m_db);
        tr.start();
        fb::Statement(m_db, tr, QStringLiteral("insert into CLIENTES values (51, 'Otro usuario', 'B')")).execute(tr);
        tr.commit();
    }
    QProcess segundo;
    otroUsuario(segundo, "leer", true);
    ASSERT_TRUE(segundo.waitForFinished(30000));
    EXPECT_TRUE(segundo.readAllStandardOutput().contains("filas=3")) << segundo.readAllStandardError().toStdString();
    lector.write("fin\n");
    lector.closeWriteChannel();
    ASSERT_TRUE(lector.waitForFinished(30000));
    EXPECT_EQ(lector.exitCode(), 0);

    QProcess fuera;
    otroUsuario(fuera, "leer", false);
    ASSERT_TRUE(fuera.waitForFinished(30000));
    EXPECT_EQ(fuera.exitCode(), 1);
    EXPECT_TRUE(fuera.readAllStandardError().contains("Permission denied"));
}

} // namespace
