// What scripts/demo and scripts/test do about Firebird's lock folder before they build
// (scripts/firebird-group, scripts/install-deps): run again inside the group for a user just
// added to it, from a clone in any folder, in any login; set aside a lock folder of the login's
// own; stop at once, saying once what root must run, for a user who cannot use the folder; and,
// run by root in a user's clone, add that user (run alone, failing to, end non-zero).
// Each case runs copies of the scripts in a temporary folder.
#include "ScriptClone.h"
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
#include <unistd.h>

namespace {

using test::executable;
using test::withoutLocale;

// Stand-ins for what installing asks the system: every package is there already.
void packagesInstalled(const QString& folder)
{
    executable(folder + QStringLiteral("/dpkg-query"), "#!/bin/sh\nprintf 'install ok installed'\n");
}

// A user whom the machine has just added to the group firebird, in a login that does not have it
// yet (stand-ins for id and getent say so; sg hands its command to /bin/sh, as the real one
// does): the script runs again inside the group, from a clone in a folder with Spanish letters,
// with its arguments as they were, whatever the login's locale.
TEST(FirebirdGroup, AUserJustAddedToTheGroupRunsTheScriptAgainInsideItFromAnyFolder)
{
    if (fb::lockFolderRefusal())
        GTEST_SKIP() << "this user cannot use the engine's lock folder (not in its group)";
    test::TempFolder raiz;
    const QString clon = raiz.file(QStringLiteral("Compañía Traspasán"));
    const QString dobles = raiz.file(QStringLiteral("dobles"));
    ASSERT_TRUE(test::copyScripts(clon, {QStringLiteral("firebird-group")}));
    ASSERT_TRUE(QDir().mkpath(dobles));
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

// A login that sets FIREBIRD_LOCK would give the programs a script starts a lock table of
// their own: the script sets it aside, saying so in one line, and nothing it starts sees it. The
// engine's own folder under another spelling is no other folder: nothing is said.
TEST(FirebirdGroup, ALockFolderOfTheLoginsOwnIsSetAsideSayingSoOnce)
{
    if (fb::lockFolderRefusal())
        GTEST_SKIP() << "this user cannot use the engine's lock folder (not in its group)";
    test::TempFolder raiz;
    const QString clon = raiz.file(QStringLiteral("Compañía"));
    ASSERT_TRUE(test::copyScripts(clon, {QStringLiteral("firebird-group")}));
    executable(clon + QStringLiteral("/scripts/sonda"),
               "#!/usr/bin/env bash\n"
               "set -euo pipefail\n"
               "cd \"$(dirname \"$0\")/..\"\n"
               "source scripts/firebird-group\n"
               "bash -c 'printf %s \"${FIREBIRD_LOCK-sin FIREBIRD_LOCK}\"'\n");
    const QString propia = raiz.file(QStringLiteral("bloqueos propios"));
    ASSERT_TRUE(QDir().mkpath(propia));
    const struct {
        QString enLaSesion;
        QString dicho;
    } casos[] = {
        {propia, QStringLiteral("sonda: FIREBIRD_LOCK=%1 set aside: every program opens the databases with Firebird's "
                                "lock folder that all programs of this machine share, %2\n")
                     .arg(propia, fb::engineLockFolder())},
        {fb::engineLockFolder() + QStringLiteral("/"), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enLaSesion.toStdString());
        QProcessEnvironment entorno = withoutLocale();
        entorno.insert(QStringLiteral("TRAVESAN_SG"), QStringLiteral("1"));
        entorno.insert(QStringLiteral("FIREBIRD_LOCK"), c.enLaSesion);
        QProcess sonda;
        sonda.setProcessEnvironment(entorno);
        sonda.start(clon + QStringLiteral("/scripts/sonda"));
        ASSERT_TRUE(sonda.waitForFinished(30000));
        EXPECT_EQ(sonda.exitCode(), 0);
        EXPECT_EQ(sonda.readAllStandardOutput().toStdString(), "sin FIREBIRD_LOCK");
        EXPECT_EQ(QString::fromUtf8(sonda.readAllStandardError()).toStdString(), c.dicho.toStdString());
    }
    EXPECT_TRUE(QDir(propia).isEmpty());
}

// A user outside the group of the engine's lock folder, who may not use sudo, can have neither
// the demo nor the tests: scripts/demo and scripts/test say what root must run, once, and stop
// there, before they build anything.
TEST(FirebirdGroup, TheScriptsStopAtOnceForAUserWhoCannotUseTheLockFolderSayingSoOnce)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting a script as another user needs root";
    const std::optional<gid_t> grupoCarpeta = test::lockFolderGroup();
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty() || !grupoCarpeta)
        GTEST_SKIP() << "no lock folder kept to a group here (the Firebird server package makes one)";
    const group* grupo = ::getgrgid(*grupoCarpeta);
    ASSERT_NE(grupo, nullptr);
    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;

    for (const QString& guion : {QStringLiteral("demo"), QStringLiteral("test")}) {
        SCOPED_TRACE(guion.toStdString());
        test::TempFolder raiz;
        const QString clon = raiz.file(QStringLiteral("Traspasán"));
        const QString dobles = raiz.file(QStringLiteral("dobles"));
        ASSERT_TRUE(test::copyScripts(clon, {guion, QStringLiteral("install-deps"), QStringLiteral("firebird-group"),
                                             QStringLiteral("own-folders"), QStringLiteral("display")}));
        ASSERT_TRUE(QDir().mkpath(dobles));
        packagesInstalled(dobles);
        executable(dobles + QStringLiteral("/sudo"), "#!/bin/sh\necho 'Sorry, user may not run sudo.' >&2\nexit 1\n");
        ASSERT_TRUE(test::giveTo(test::kOrdinaryUser, {raiz.path(), clon, clon + QStringLiteral("/scripts")}));

        QProcessEnvironment entorno = withoutLocale();
        entorno.insert(QStringLiteral("PATH"), dobles + QLatin1Char(':') + entorno.value(QStringLiteral("PATH")));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess ejecucion;
        ejecucion.setProcessEnvironment(entorno);
        ejecucion.setWorkingDirectory(raiz.path());
        const QStringList orden = test::asOrdinaryUser(clon + QStringLiteral("/scripts/") + guion, {});
        ejecucion.start(orden.front(), orden.mid(1));
        ASSERT_TRUE(ejecucion.waitForFinished(60000));
        const QString dicho = QString::fromUtf8(ejecucion.readAllStandardOutput() + ejecucion.readAllStandardError());
        EXPECT_EQ(ejecucion.exitCode(), 1) << dicho.toStdString();
        const QString usuario = test::userName(test::kOrdinaryUser);
        EXPECT_TRUE(dicho.endsWith(QStringLiteral("%4: stopped, nothing built: %1 cannot use %2, where Firebird "
                                                  "coordinates the programs that open a database, so no database "
                                                  "opens. As root, run  usermod -aG %3 %1  and log in again, then "
                                                  "run scripts/%4 again.\n")
                                       .arg(usuario, fb::engineLockFolder(), QString::fromLocal8Bit(grupo->gr_name),
                                            guion)))
            << dicho.toStdString();
        EXPECT_EQ(dicho.count(QStringLiteral("usermod")), 1) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("building"))) << dicho.toStdString();
        EXPECT_FALSE(QFileInfo::exists(clon + QStringLiteral("/build")));
    }
}

// scripts/install-deps run alone by a user who cannot be added to the group (sudo refused) says
// what root must run and ends non-zero: what it had to do was not done. Stand-ins for id and
// getent make the user one outside the group, whoever runs the test.
TEST(FirebirdGroup, InstallDepsRunAloneEndsNonZeroWhenTheUserCouldNotBeAdded)
{
    test::TempFolder raiz;
    const QString clon = raiz.file(QStringLiteral("Compañía"));
    const QString dobles = raiz.file(QStringLiteral("dobles"));
    ASSERT_TRUE(test::copyScripts(clon, {QStringLiteral("install-deps")}));
    ASSERT_TRUE(QDir().mkpath(dobles));
    packagesInstalled(dobles);
    executable(dobles + QStringLiteral("/id"),
               "#!/bin/sh\n"
               "case \"$1\" in -u) echo 1000 ;; -un) echo contable ;; -nG) echo contable ;; esac\n");
    executable(dobles + QStringLiteral("/getent"), "#!/bin/sh\necho 'firebird:x:999:otro'\n");
    executable(dobles + QStringLiteral("/sudo"), "#!/bin/sh\necho 'Sorry, user may not run sudo.' >&2\nexit 1\n");

    QProcessEnvironment entorno = withoutLocale();
    entorno.insert(QStringLiteral("PATH"), dobles + QLatin1Char(':') + entorno.value(QStringLiteral("PATH")));
    QProcess instalar;
    instalar.setProcessEnvironment(entorno);
    instalar.setWorkingDirectory(clon);
    instalar.start(QStringLiteral("scripts/install-deps"));
    ASSERT_TRUE(instalar.waitForFinished(60000));
    const QString dicho = QString::fromUtf8(instalar.readAllStandardOutput() + instalar.readAllStandardError());
    EXPECT_EQ(instalar.exitCode(), 1) << dicho.toStdString();
    EXPECT_TRUE(dicho.endsWith(QStringLiteral("Could not add contable to the group firebird.\nAs root, run  usermod "
                                              "-aG firebird contable  and log in again (until then Travesan, the demo "
                                              "and the database tests cannot open a database).\n")))
        << dicho.toStdString();
}

// On a Debian without sudo, root runs scripts/install-deps from the user's clone (su -c, which
// keeps the user's folder and PATH): it adds the clone's owner to the group, not root.
TEST(FirebirdGroup, RootRunningInstallDepsInAUsersCloneAddsThatUserToTheGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a clone of another user needs root";
    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    test::TempFolder raiz;
    const QString clon = raiz.file(QStringLiteral("Compañía"));
    const QString dobles = raiz.file(QStringLiteral("dobles"));
    ASSERT_TRUE(test::copyScripts(clon, {QStringLiteral("install-deps")}));
    ASSERT_TRUE(QDir().mkpath(dobles));
    packagesInstalled(dobles);
    // The group the user is not in yet, and the change root makes, as the system's tools see them.
    executable(dobles + QStringLiteral("/getent"), "#!/bin/sh\necho 'firebird:x:999:otro'\n");
    executable(dobles + QStringLiteral("/usermod"),
               "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/usermod.hecho\"\n");
    ASSERT_TRUE(test::giveTo(test::kOrdinaryUser, {clon}));

    QProcessEnvironment entorno = withoutLocale();
    entorno.insert(QStringLiteral("PATH"), dobles + QStringLiteral(":/usr/local/bin:/usr/bin:/bin"));
    QProcess instalar;
    instalar.setProcessEnvironment(entorno);
    instalar.setWorkingDirectory(clon);
    instalar.start(QStringLiteral("scripts/install-deps"));
    ASSERT_TRUE(instalar.waitForFinished(60000));
    const QString dicho = QString::fromUtf8(instalar.readAllStandardOutput() + instalar.readAllStandardError());
    EXPECT_EQ(instalar.exitCode(), 0) << dicho.toStdString();
    const QString usuario = test::userName(test::kOrdinaryUser);
    EXPECT_EQ(test::readFile(dobles + QStringLiteral("/usermod.hecho")).toStdString(),
              ("-aG|firebird|" + usuario + "|").toStdString())
        << dicho.toStdString();
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("Adding %1 to the group firebird").arg(usuario))) << dicho.toStdString();
}

} // namespace
