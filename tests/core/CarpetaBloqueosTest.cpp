// A user outside the group of the engine's lock folder (the Firebird server package keeps it to
// its group) is told in Spanish, once, what to do, and no engine text: here the demo data tool,
// which opens its databases as the program does and tells a failure as the program does.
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

    test::TempFolder casa;
    const QString demo = casa.file(QStringLiteral("demo"));
    ASSERT_TRUE(QDir().mkpath(demo));
    for (const QString& f : {casa.path(), demo})
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), kOtherUser, kOtherUser), 0);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"FIREBIRD", "FIREBIRD_LOCK", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        entorno.remove(QString::fromLatin1(variable));
    entorno.insert(QStringLiteral("HOME"), casa.path());
    QProcess herramienta;
    herramienta.setProcessEnvironment(entorno);
    herramienta.start(setpriv, {QStringLiteral("--reuid=%1").arg(kOtherUser), QStringLiteral("--regid=%1").arg(kOtherUser),
                                QStringLiteral("--clear-groups"), QStringLiteral(TRAVESAN_DEMO_DATOS), demo,
                                QStringLiteral("Tevla5 SQL")});
    ASSERT_TRUE(herramienta.waitForFinished(60000));
    const QString aviso = QString::fromUtf8(herramienta.readAllStandardError()).trimmed();
    EXPECT_EQ(herramienta.exitCode(), 1) << aviso.toStdString();
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("No se pudo crear la demo: Su usuario (%1) no puede usar la carpeta %2")
                                     .arg(kOtherUser)
                                     .arg(fb::engineLockFolder())))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("debe pertenecer al grupo «%1»").arg(nombreGrupo))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("«sudo usermod -aG %1 %2»").arg(nombreGrupo).arg(kOtherUser)))
        << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("operating system"))) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("\n"))) << aviso.toStdString();
}

} // namespace
