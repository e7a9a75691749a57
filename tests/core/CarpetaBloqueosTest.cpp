// The engine's one lock folder, whatever the login sets. A user outside its group (the Firebird
// server package keeps it to its group) is told in Spanish, once, what to do, and no engine text:
// here the demo data tool, which opens its databases as the program does and tells a failure as
// the program does.
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/LockFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr int kOtherUser = 54321;

TEST(CarpetaBloqueos, UnUsuarioFueraDelGrupoDeLaCarpetaDeBloqueosSabeQueHacer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a program of another user needs root";
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const std::optional<gid_t> grupoCarpeta = test::lockFolderGroup();
    if (setpriv.isEmpty() || !grupoCarpeta)
        GTEST_SKIP() << "no lock folder kept to a group here (the Firebird server package makes one)";
    const group* grupo = ::getgrgid(*grupoCarpeta);
    ASSERT_NE(grupo, nullptr);
    const QString nombreGrupo = QString::fromLocal8Bit(grupo->gr_name);

    // A lock folder of the user's own in the login does not take the refusal away.
    for (const bool carpetaPropia : {false, true}) {
        SCOPED_TRACE(carpetaPropia ? "FIREBIRD_LOCK set to a folder of the user's" : "FIREBIRD_LOCK unset");
        test::TempFolder casa;
        const QString demo = casa.file(QStringLiteral("demo"));
        const QString propia = casa.file(QStringLiteral("bloqueos"));
        ASSERT_TRUE(QDir().mkpath(demo) && QDir().mkpath(propia));
        for (const QString& f : {casa.path(), demo, propia})
            ASSERT_EQ(::chown(QFile::encodeName(f).constData(), kOtherUser, kOtherUser), 0);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"FIREBIRD", "FIREBIRD_LOCK", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            entorno.remove(QString::fromLatin1(variable));
        entorno.insert(QStringLiteral("HOME"), casa.path());
        if (carpetaPropia)
            entorno.insert(QStringLiteral("FIREBIRD_LOCK"), propia);
        QProcess herramienta;
        herramienta.setProcessEnvironment(entorno);
        herramienta.start(setpriv, {QStringLiteral("--reuid=%1").arg(kOtherUser),
                                    QStringLiteral("--regid=%1").arg(kOtherUser), QStringLiteral("--clear-groups"),
                                    QStringLiteral(TRAVESAN_DEMO_DATOS), demo, QStringLiteral("Tevla5 SQL")});
        ASSERT_TRUE(herramienta.waitForFinished(60000));
        QString aviso = QString::fromUtf8(herramienta.readAllStandardError()).trimmed();
        EXPECT_EQ(herramienta.exitCode(), 1) << aviso.toStdString();
        if (carpetaPropia) {
            const QString apartada = fb::ownLockFolderSetAside(propia) + u'\n';
            EXPECT_TRUE(aviso.startsWith(apartada)) << aviso.toStdString();
            aviso.remove(0, apartada.size());
            EXPECT_TRUE(QDir(propia).isEmpty());
        }
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("No se pudo crear la demo: Su usuario (%1) no puede usar la carpeta %2")
                                         .arg(kOtherUser)
                                         .arg(fb::engineLockFolder())))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("debe pertenecer al grupo «%1»").arg(nombreGrupo)))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("«sudo usermod -aG %1 %2»").arg(nombreGrupo).arg(kOtherUser)))
            << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("operating system"))) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("\n"))) << aviso.toStdString();
    }
}

// A login that sets FIREBIRD_LOCK would give each program a lock table of its own, blind to the
// locks of every other program on the same database. The demo data tool, travesan_indices and
// travesan_firebird (with the Firebird tool it starts) open the company's databases through the
// engine's one lock folder instead: nothing is written in the folder the login names, and each
// says so in one line.
TEST(CarpetaBloqueos, CadaProgramaDejaDeLadoUnaCarpetaDeBloqueosPropiaYLoDiceEnUnaLinea)
{
    if (fb::lockFolderRefusal())
        GTEST_SKIP() << "this user cannot use the engine's lock folder (not in its group)";
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    test::TempFolder raiz;
    const QString demo = raiz.file(QStringLiteral("Compañía"));
    const QString propia = raiz.file(QStringLiteral("bloqueos propios"));
    ASSERT_TRUE(QDir().mkpath(demo) && QDir().mkpath(propia));
    const QString gestion = demo + QStringLiteral("/gestion.fdb");
    const struct {
        const char* programa;
        QStringList argumentos;
        QByteArray entrada;
    } programas[] = {
        {TRAVESAN_DEMO_DATOS, {demo, QStringLiteral("Tevla5 SQL")}, {}},
        {TRAVESAN_INDICES, {gestion}, {}},
        {TRAVESAN_FIREBIRD, {QStringLiteral("isql-fb"), QStringLiteral("-q"), QStringLiteral("-user"),
                             QStringLiteral("SYSDBA"), gestion},
         "select count(*) from EMPRESAS;\nexit;\n"},
    };
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("FIREBIRD_LOCK"), propia);
    entorno.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
    for (const auto& p : programas) {
        SCOPED_TRACE(p.programa);
        QProcess programa;
        programa.setProcessEnvironment(entorno);
        programa.start(QString::fromUtf8(p.programa), p.argumentos);
        ASSERT_TRUE(programa.waitForStarted());
        programa.write(p.entrada);
        programa.closeWriteChannel();
        ASSERT_TRUE(programa.waitForFinished(120000));
        const QString errores = QString::fromUtf8(programa.readAllStandardError());
        EXPECT_EQ(programa.exitCode(), 0) << errores.toStdString();
        EXPECT_EQ(errores.toStdString(), (fb::ownLockFolderSetAside(propia) + u'\n').toStdString());
        const QStringList escrito =
            QDir(propia).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        EXPECT_TRUE(escrito.isEmpty()) << escrito.join(u' ').toStdString();
    }
}

} // namespace
