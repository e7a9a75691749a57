// What scripts/demo and scripts/test do about the group of Firebird's lock folder before they
// build (scripts/firebird-group): run again inside the group for a user just added to it, from a
// clone in any folder, in any login; and stop at once, saying what root must run, for a user who
// cannot use the folder. Each case runs copies of the scripts in a temporary folder.
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/LockFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kNobody = 65534;

QString script(const QString& name)
{
    return QStringLiteral(TRAVESAN_SCRIPTS_DIR "/") + name;
}

void executable(const QString& path, const QByteArray& text)
{
    test::writeFile(path, text);
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

void copyScript(const QString& name, const QString& folder)
{
    ASSERT_TRUE(QFile::copy(script(name), folder + QLatin1Char('/') + name));
}

QProcessEnvironment withoutLocale()
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "TRAVESAN_SG", "FIREBIRD_LOCK"})
        entorno.remove(QString::fromLatin1(variable));
    return entorno;
}

// A user whom the machine has just added to the group firebird, in a login that does not have it
// yet (stand-ins for id and getent say so; sg hands its command to /bin/sh, as the real one
// does): the script runs again inside the group, from a clone in a folder with Spanish letters,
// with its arguments as they were, whatever the login's locale.
TEST(FirebirdGroup, AUserJustAddedToTheGroupRunsTheScriptAgainInsideItFromAnyFolder)
{
    test::TempFolder raiz;
    const QString clon = raiz.file(QStringLiteral("Compañía Traspasán"));
    const QString dobles = raiz.file(QStringLiteral("dobles"));
    ASSERT_TRUE(QDir().mkpath(clon + QStringLiteral("/scripts")));
    ASSERT_TRUE(QDir().mkpath(dobles));
    ASSERT_TRUE(QDir().mkpath(raiz.file(QStringLiteral("bloqueos"))));
    copyScript(QStringLiteral("firebird-group"), clon + QStringLiteral("/scripts"));
    executable(clon + QStringLiteral("/scripts/sonda"),
               "#!/usr/bin/env bash\n"
               "set -euo pipefail\n"
               "cd \"$(dirname \"$0\")/..\"\n"
               "source scripts/firebird-group\n"
               "printf '%s|' \"$PWD\" \"$TRAVESAN_SG\" \"$@\"\n");
    executable(dobles + QStringLiteral("/id"),
               "#!/bin/sh\n"
               "case \"$1\" in -u) echo 1000 ;; -un) echo contable ;; -nG) echo contable ;; esac\n");
    executable(dobles + QStringLiteral("/getent"), "#!/bin/sh\necho 'firebird:x:999:otro,contable'\n");
    executable(dobles + QStringLiteral("/sg"), "#!/bin/sh\n[ \"$1\" = firebird ] && [ \"$2\" = -c ] && exec /bin/sh -c \"$3\"\nexit 99\n");

    const QStringList argumentos{QStringLiteral("2"), QStringLiteral("Año ñ"), QStringLiteral("O'Donnell \"Núñez\""),
                                 QStringLiteral("$HOME `x` \\"), QString()};
    for (const char* sesion : {"", "C", "C.UTF-8"}) {
        SCOPED_TRACE(sesion);
        QProcessEnvironment entorno = withoutLocale();
        if (*sesion)
            entorno.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(sesion));
        entorno.insert(QStringLiteral("PATH"), dobles + QLatin1Char(':') + entorno.value(QStringLiteral("PATH")));
        entorno.insert(QStringLiteral("FIREBIRD_LOCK"), raiz.file(QStringLiteral("bloqueos")));
        QProcess sonda;
        sonda.setProcessEnvironment(entorno);
        sonda.start(clon + QStringLiteral("/scripts/sonda"), argumentos);
        ASSERT_TRUE(sonda.waitForFinished(30000));
        const QString error = QString::fromUtf8(sonda.readAllStandardError());
        EXPECT_EQ(sonda.exitCode(), 0) << error.toStdString();
        EXPECT_EQ(sonda.readAllStandardOutput().toStdString(),
                  ((QStringList{clon, QStringLiteral("1")} + argumentos).join(QLatin1Char('|')) + QLatin1Char('|'))
                      .toStdString())
            << error.toStdString();
        EXPECT_EQ(error.toStdString(), "sonda: running in the group firebird (it counts everywhere from your next login)\n");
    }
}

// A user outside the group of the engine's lock folder cannot have the demo: scripts/demo says
// what root must run and stops there, before it builds anything.
TEST(FirebirdGroup, TheDemoStopsAtOnceForAUserWhoCannotUseTheLockFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a script as another user needs root";
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const std::optional<gid_t> grupoCarpeta = test::lockFolderGroup();
    if (setpriv.isEmpty() || !grupoCarpeta)
        GTEST_SKIP() << "no lock folder kept to a group here (the Firebird server package makes one)";
    const group* grupo = ::getgrgid(*grupoCarpeta);
    ASSERT_NE(grupo, nullptr);

    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    test::TempFolder raiz;
    const QString clon = raiz.file(QStringLiteral("Traspasán"));
    ASSERT_TRUE(QDir().mkpath(clon + QStringLiteral("/scripts")));
    copyScript(QStringLiteral("demo"), clon + QStringLiteral("/scripts"));
    copyScript(QStringLiteral("firebird-group"), clon + QStringLiteral("/scripts"));
    // Installing packages is not what is tried here.
    executable(clon + QStringLiteral("/scripts/install-deps"), "#!/bin/sh\nexit 0\n");
    for (const QString& f : {raiz.path(), clon, clon + QStringLiteral("/scripts")})
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), kNobody, kNobody), 0);

    QProcess demo;
    demo.setProcessEnvironment(withoutLocale());
    demo.setWorkingDirectory(raiz.path());
    demo.start(setpriv, {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                         QStringLiteral("--clear-groups"), clon + QStringLiteral("/scripts/demo")});
    ASSERT_TRUE(demo.waitForFinished(60000));
    const QString dicho = QString::fromUtf8(demo.readAllStandardError());
    EXPECT_EQ(demo.exitCode(), 1) << dicho.toStdString();
    const passwd* nadie = ::getpwuid(kNobody);
    ASSERT_NE(nadie, nullptr);
    const QString usuario = QString::fromLocal8Bit(nadie->pw_name);
    EXPECT_TRUE(dicho.endsWith(QStringLiteral("demo: stopped, nothing built: %1 cannot use %2, where Firebird coordinates "
                                              "the programs that open a database, so no database opens. As root, run  "
                                              "usermod -aG %3 %1  and log in again, then run scripts/demo again.\n")
                                   .arg(usuario, fb::engineLockFolder(), QString::fromLocal8Bit(grupo->gr_name))))
        << dicho.toStdString();
    EXPECT_FALSE(dicho.contains(QStringLiteral("building"))) << dicho.toStdString();
    EXPECT_FALSE(QFileInfo::exists(clon + QStringLiteral("/build")));
}

} // namespace
