// A company's database held by a program that runs the Firebird engine in its exclusive mode
// (a Firebird tool started without the program's shared root, the Firebird server), and the way
// the program gives to run those tools beside it, which, as the program, refuses a FIREBIRD that
// names no Firebird 3.
#include "CausaErrorFirebird.h"

#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/SharedAccess.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/Folders.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr long kErrorEntradaSalida = 335544344;

// A database in a folder named as companies are kept, with a blank and a Spanish letter.
class BaseEnExclusiva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_carpeta.file(QStringLiteral("Año 2024"))));
        m_ruta = m_carpeta.file(QStringLiteral("Año 2024/gestion.fdb"));
        fb::Database db = fb::Database::create(m_ruta, test::embeddedParams());
        db.executeImmediate(QStringLiteral("create table CLIENTES (NOMBRE varchar(20))"));
    }

    // The notice's text for what the engine says when this process opens the database.
    QString avisoAlAbrir()
    {
        try {
            fb::Database::attach(m_ruta, test::embeddedParams());
        } catch (const fb::Error& e) {
            return TextoErrorFirebird(e);
        }
        return QStringLiteral("(abierta)");
    }

    // A program of the machine that runs the Firebird tool `argumentos` on the database: a user
    // who never started Travesan (a home of its own, no engine root chosen), until it ends or
    // until this test ends. Returns once the tool has read the database. Firebird's own tools
    // are started in a UTF-8 locale, which they need for the folder's name; travesan_firebird
    // in a login without one (LANG unset), which it must make do with; `raizEnLaSesion` is the
    // FIREBIRD the login sets, if any.
    void herramienta(QProcess& p, const QString& programa, QStringList argumentos,
                     const QString& raizEnLaSesion = QString())
    {
        QProcessEnvironment entorno = test::firebirdToolEnvironment();
        if (programa == QStringLiteral(TRAVESAN_FIREBIRD))
            for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE"})
                entorno.remove(QString::fromLatin1(variable));
        for (const char* variable : {"FIREBIRD", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            entorno.remove(QString::fromLatin1(variable));
        entorno.insert(QStringLiteral("HOME"), m_casa.path());
        if (!raizEnLaSesion.isEmpty())
            entorno.insert(QStringLiteral("FIREBIRD"), raizEnLaSesion);
        p.setProcessEnvironment(entorno);
        p.start(programa, argumentos << QStringLiteral("-q") << QStringLiteral("-user")
                                     << QStringLiteral("SYSDBA") << m_ruta);
        ASSERT_TRUE(p.waitForStarted());
        p.write("select 'le' || 'ida ' || count(*) from CLIENTES;\n");
        QByteArray salida;
        while (!salida.contains("leida") && p.waitForReadyRead(30000))
            salida += p.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("leida ")) << (salida + p.readAllStandardError()).toStdString();
    }

    static void terminar(QProcess& p)
    {
        p.write("exit;\n");
        p.closeWriteChannel();
        p.waitForFinished(30000);
    }

    test::TempFolder m_carpeta;
    test::TempFolder m_casa;
    QString m_ruta;
};

QString usuarioActual()
{
    const passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::getuid());
}

// isql-fb started on its own opens the database in the engine's exclusive mode: the notice
// names it and says what to do, with the command that would have shared the database.
TEST_F(BaseEnExclusiva, TheNoticeNamesTheToolThatHoldsItAndHowToRunItShared)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    os::setProgramFolder(QStringLiteral("/opt/Travesan 2"));
    QProcess exclusiva;
    herramienta(exclusiva, isql, {});

    EXPECT_EQ(avisoAlAbrir().toStdString(),
              QStringLiteral("La base de datos la tiene abierta en exclusiva otro programa: isql-fb (proceso "
                             "%1, usuario %2), que usa Firebird sin compartirla con los demás programas. "
                             "Ciérrelo y vuelva a intentarlo. Las herramientas de Firebird (isql-fb, gbak…) "
                             "comparten la base de datos con Travesan si se inician con travesan_firebird, "
                             "que está junto a Travesan: «'/opt/Travesan 2/travesan_firebird' isql-fb -user "
                             "SYSDBA '%3'».\r\n\r\nDetalle: I/O error during \"lock\" operation for file \"%3\"\n"
                             "-Database already opened with engine instance, incompatible with current")
                  .arg(QString::number(exclusiva.processId()), usuarioActual(), m_ruta)
                  .toStdString());
    os::setProgramFolder(QString());
    terminar(exclusiva);
    EXPECT_EQ(avisoAlAbrir(), QStringLiteral("(abierta)"));
}

// Another user's tool holds it: this user cannot close it, and is told whom to ask.
TEST_F(BaseEnExclusiva, AnotherUsersToolIsNamedWithTheUserToAsk)
{
    constexpr int kOtherUser = 54321;
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (isql.isEmpty() || setpriv.isEmpty())
        GTEST_SKIP() << "isql-fb or setpriv is not installed";
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a program of another user needs root";
    const std::optional<gid_t> grupo = test::lockFolderGroup();
    if (!grupo)
        GTEST_SKIP() << "no lock folder kept to a group here (the Firebird server package makes one)";
    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    for (const QString& propio : {m_carpeta.path(), m_carpeta.file(QStringLiteral("Año 2024")), m_ruta, m_casa.path()})
        ASSERT_EQ(::chown(QFile::encodeName(propio).constData(), kOtherUser, kOtherUser), 0);
    os::setProgramFolder(QStringLiteral("/opt/travesan"));
    QProcess ajena;
    herramienta(ajena, setpriv,
                {QStringLiteral("--reuid=%1").arg(kOtherUser), QStringLiteral("--regid=%1").arg(kOtherUser),
                 QStringLiteral("--groups=%1").arg(*grupo), isql});

    EXPECT_EQ(avisoAlAbrir().toStdString(),
              QStringLiteral("La base de datos la tiene abierta en exclusiva un programa del usuario %2: isql-fb "
                             "(proceso %1), que usa Firebird sin compartirla con los demás programas. Pida al "
                             "usuario %2 que lo cierre, y vuelva a intentarlo. Las herramientas de Firebird "
                             "(isql-fb, gbak…) comparten la base de datos con Travesan si se inician con "
                             "travesan_firebird, que está junto a Travesan: «/opt/travesan/travesan_firebird "
                             "isql-fb -user SYSDBA '%3'».\r\n\r\nDetalle: I/O error during \"lock\" operation "
                             "for file \"%3\"\n-Database already opened with engine instance, incompatible with "
                             "current")
                  .arg(QString::number(ajena.processId()), QString::number(kOtherUser), m_ruta)
                  .toStdString());
    os::setProgramFolder(QString());
    terminar(ajena);
}

// The same error when the holder cannot be told (gone meanwhile, not visible from here): the
// kinds of program it can be, and what to do.
TEST_F(BaseEnExclusiva, WithoutAHolderToNameTheNoticeSaysWhichKindsOfProgramItCanBe)
{
    os::setProgramFolder(QStringLiteral("/opt/travesan"));
    const fb::Error error(kErrorEntradaSalida, QStringLiteral("I/O error during \"lock\" operation"),
                          {QStringLiteral("lock"), m_ruta});
    EXPECT_EQ(TextoErrorFirebird(error).toStdString(),
              QStringLiteral("La base de datos la tiene abierta en exclusiva otro programa, que usa Firebird "
                             "sin compartirla con los demás programas: una herramienta de Firebird iniciada "
                             "sin travesan_firebird, o el servidor de Firebird de este equipo. Ciérrelo, o abra "
                             "la empresa a través del servidor, y vuelva a intentarlo. Las herramientas de "
                             "Firebird (isql-fb, gbak…) comparten la base de datos con Travesan si se inician "
                             "con travesan_firebird, que está junto a Travesan: «/opt/travesan/travesan_firebird "
                             "isql-fb -user SYSDBA '%1'».\r\n\r\nDetalle: I/O error during \"lock\" operation")
                  .arg(m_ruta)
                  .toStdString());
    os::setProgramFolder(QString());
}

// The Firebird server holds a database for itself while anybody uses it through it.
TEST_F(BaseEnExclusiva, HeldByTheFirebirdServerTheNoticeSaysToGoThroughIt)
{
    const std::optional<test::LoopbackServer> servidor = test::loopbackServer();
    if (!servidor)
        GTEST_SKIP() << "no Firebird server on loopback (scripts/test starts one)";
    fb::Database porServidor = fb::Database::attach(servidor->path(m_ruta), servidor->params());

    const QRegularExpression esperado(
        QStringLiteral("^La base de datos la tiene abierta el servidor de Firebird de este equipo \\(proceso "
                       "[0-9]+\\), que no la comparte con los programas que la abren por su ruta\\. Abra la "
                       "empresa a través del servidor \\(«localhost:%1»\\), como los demás puestos, o espere "
                       "a que nadie la use a través de él\\.\r\n\r\nDetalle: I/O error during \"lock\"")
            .arg(QRegularExpression::escape(m_ruta)));
    const QString aviso = avisoAlAbrir();
    EXPECT_TRUE(esperado.match(aviso).hasMatch()) << aviso.toStdString();
}

// travesan_firebird runs a tool with the program's shared root, made first for a user who never
// started Travesan: the tool reads a database this process has open, and this process still
// opens it while the tool holds it. A login that sets FIREBIRD to the system's root (whose engine
// opens databases in its exclusive mode) changes nothing: the tool gets the same shared root.
TEST_F(BaseEnExclusiva, AToolStartedThroughTravesanFirebirdSharesTheDatabaseEitherWay)
{
    if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    fb::Database abierta = fb::Database::attach(m_ruta, test::embeddedParams());
    int filas = 0;
    for (const QString& raizEnLaSesion : {QString(), fb::systemFirebirdRoot()}) {
        SCOPED_TRACE(raizEnLaSesion.toStdString());
        QProcess compartida;
        herramienta(compartida, QStringLiteral(TRAVESAN_FIREBIRD), {QStringLiteral("isql-fb")}, raizEnLaSesion);

        fb::Database otra = fb::Database::attach(m_ruta, test::embeddedParams());
        fb::Transaction tr(otra);
        tr.start();
        fb::Statement(otra, tr, QStringLiteral("insert into CLIENTES values ('Peña')")).execute(tr);
        tr.commit();
        ++filas;
        compartida.write("commit;\nselect 'filas=' || count(*) from CLIENTES;\n");
        terminar(compartida);
        EXPECT_TRUE(compartida.readAllStandardOutput().contains("filas=" + QByteArray::number(filas)));
        EXPECT_EQ(compartida.exitCode(), 0) << compartida.readAllStandardError().toStdString();
    }

    // Its root is the user's own, in the user's cache, where Travesan finds it too.
    const QStringList raices = QDir(m_casa.file(QStringLiteral(".cache")))
                                   .entryList({QStringLiteral("travesan-firebird-*")}, QDir::Dirs);
    EXPECT_EQ(raices.size(), 1) << raices.join(u' ').toStdString();
}

// A FIREBIRD set in the login that names no Firebird 3 installation: every database would be
// refused with the engine's English ("CHARACTER SET ISO8859_1 is not defined"). Travesan (at
// start-up, before it attaches anything) and travesan_firebird refuse with one Spanish sentence,
// the same for both.
TEST(FirebirdDeLaSesion, UnaCarpetaSinFirebird3SeRechazaConUnaFraseAntesDeAbrirNada)
{
    const QString sistema = fb::systemFirebirdRoot();
    ASSERT_FALSE(sistema.isEmpty());
    test::TempFolder raiz;
    const QString vacia = raiz.file(QStringLiteral("Firebird sin instalar"));
    ASSERT_TRUE(QDir().mkpath(vacia));
    const QString frase = QStringLiteral("No se puede abrir ninguna base de datos: la carpeta que indica FIREBIRD en "
                                         "esta sesión (%1) no es una instalación de Firebird 3. Quite FIREBIRD de "
                                         "la sesión para usar el Firebird 3 del equipo, o haga que indique una "
                                         "instalación de Firebird 3.")
                              .arg(vacia);
    EXPECT_EQ(TextoSinFirebird(vacia), frase);
    EXPECT_TRUE(TextoSinFirebird(raiz.file(QStringLiteral("no existe"))).has_value());
    // The system's root, or unset (the system's is found), or a shared root handed down: usable.
    EXPECT_EQ(TextoSinFirebird(sistema), std::nullopt);
    EXPECT_EQ(TextoSinFirebird(QString()), std::nullopt);
    const QString compartida = fb::prepareSharedAccessRoot(raiz.path());
    ASSERT_FALSE(compartida.isEmpty());
    EXPECT_EQ(TextoSinFirebird(compartida), std::nullopt);

    // The tool says the same sentence, alone, and starts nothing.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("FIREBIRD"), vacia);
    QProcess herramienta;
    herramienta.setProcessEnvironment(entorno);
    herramienta.start(QStringLiteral(TRAVESAN_FIREBIRD), {QStringLiteral("sh"), QStringLiteral("-c"),
                                                          QStringLiteral("echo iniciado")});
    ASSERT_TRUE(herramienta.waitForFinished(30000));
    EXPECT_EQ(herramienta.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(herramienta.readAllStandardError()).toStdString(), (frase + u'\n').toStdString());
    EXPECT_TRUE(herramienta.readAllStandardOutput().isEmpty());
}

} // namespace
