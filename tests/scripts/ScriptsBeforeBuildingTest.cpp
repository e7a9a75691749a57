// What scripts/demo and scripts/test tell before they build, where the build would end in a
// failure minutes later: a login without a display for the demo's window, and a build/ (or
// demo/) that holds another user's files. Each case runs copies of the scripts in a temporary
// folder, with a stand-in for the installing step that says it was reached.
#include "ScriptClone.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr char kReached[] = "install-deps reached\n";

// A clone in a folder with Spanish letters holding the script `name` and what it sources, whose
// installing step only says it was reached.
QString cloneFor(const test::TempFolder& raiz, const QString& name)
{
    const QString clone = raiz.file(QStringLiteral("Compañía Traspasán"));
    if (!test::copyScripts(clone, {name, QStringLiteral("own-folders")}))
        return QString();
    test::executable(clone + QStringLiteral("/scripts/install-deps"),
                     QByteArray("#!/bin/sh\nprintf '") + kReached + "' >&2\nexit 3\n");
    return clone;
}

struct Said {
    int exitCode;
    QString text;
};

Said run(const QStringList& command, const QProcessEnvironment& environment)
{
    QProcess script;
    script.setProcessEnvironment(environment);
    script.start(command.front(), command.mid(1));
    if (!script.waitForFinished(60000))
        return {-1, QStringLiteral("(did not end)")};
    return {script.exitCode(), QString::fromUtf8(script.readAllStandardOutput() + script.readAllStandardError())};
}

// A login with no display (su -, ssh) would build for minutes and then end in Qt's abort: the
// demo stops first, in one sentence. Any of the ways Qt finds where to show lets it go on.
TEST(DemoScript, WithoutADisplayItStopsBeforeAnythingElseSayingWhereToRunIt)
{
    test::TempFolder raiz;
    const QString clone = cloneFor(raiz, QStringLiteral("demo"));
    ASSERT_FALSE(clone.isEmpty());
    const struct {
        const char* variable;
        const char* value;
    } logins[] = {{nullptr, nullptr}, {"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "offscreen"}};
    for (const auto& login : logins) {
        SCOPED_TRACE(login.variable ? login.variable : "no display");
        QProcessEnvironment environment = test::withoutLocale();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(variable));
        if (login.variable)
            environment.insert(QString::fromLatin1(login.variable), QString::fromLatin1(login.value));
        const Said said = run({clone + QStringLiteral("/scripts/demo")}, environment);
        if (login.variable) {
            EXPECT_EQ(said.exitCode, 3) << said.text.toStdString();
            EXPECT_EQ(said.text.toStdString(), std::string("demo: checking the packages the build needs\n") + kReached);
        } else {
            EXPECT_EQ(said.exitCode, 1) << said.text.toStdString();
            EXPECT_EQ(said.text.toStdString(),
                      "demo: stopped, nothing built: this login has no display for Travesan's window (no DISPLAY or "
                      "WAYLAND_DISPLAY): run scripts/demo as yourself in a terminal of your graphical session.\n");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(clone + QStringLiteral("/build")));
}

// After root ran a script in a user's clone, build/ (and the demo's demo/) hold root's files,
// which the user's own run cannot replace; a run as root in a user's clone would leave him such
// files. Either way the script names whose files they are and what to do, and builds nothing.
TEST(BuildFolder, FilesOfAnotherUserAreToldWithWhatToDoBeforeBuilding)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user need root";
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "setpriv is not installed";
    if (!test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    const QString ordinary = test::userName(test::kOrdinaryUser);
    const struct {
        const char* script;
        const char* folders;  // what the script writes into, each holding a file of the other user
        bool runByRoot;
        QString said;
    } cases[] = {
        {"demo", "build demo", false,
         QStringLiteral("demo: stopped, nothing built: build/ and demo/ hold files of root, which %1 cannot replace: "
                        "as root, run  chown -R %1: build demo  in %2, then run scripts/demo again.\n")},
        {"test", "build", false,
         QStringLiteral("test: stopped, nothing built: build/ holds files of root, which %1 cannot replace: as root, "
                        "run  chown -R %1: build  in %2, then run scripts/test again.\n")},
        {"demo", "build", true,
         QStringLiteral("demo: stopped, nothing built: build/ holds files of %1: run scripts/demo as %1; as root it "
                        "would leave there files that %1 cannot replace.\n")},
        {"test", "build", true,
         QStringLiteral("test: stopped, nothing built: build/ holds files of %1: run scripts/test as %1; as root it "
                        "would leave there files that %1 cannot replace.\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + (c.runByRoot ? " run by root" : " run by " + ordinary.toStdString()));
        test::TempFolder raiz;
        const QString clone = cloneFor(raiz, QString::fromLatin1(c.script));
        ASSERT_FALSE(clone.isEmpty());
        const unsigned runner = c.runByRoot ? 0 : test::kOrdinaryUser;
        const unsigned other = c.runByRoot ? test::kOrdinaryUser : 0;
        QStringList ofTheRunner{raiz.path(), clone};
        QStringList ofTheOther;
        // build/ itself may be the runner's, a file inside it another user's.
        for (const QString& folder : QString::fromLatin1(c.folders).split(u' ')) {
            const QString path = clone + QLatin1Char('/') + folder;
            ASSERT_TRUE(QDir().mkpath(path));
            test::writeFile(path + QStringLiteral("/.build.lock"), {});
            ofTheRunner << path;
            ofTheOther << path + QStringLiteral("/.build.lock");
        }
        ASSERT_TRUE(test::giveTo(runner, ofTheRunner) && test::giveTo(other, ofTheOther));

        QProcessEnvironment environment = test::withoutLocale();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString script = clone + QStringLiteral("/scripts/") + QString::fromLatin1(c.script);
        const Said said = run(c.runByRoot ? QStringList{script} : test::asOrdinaryUser(script, {}), environment);
        EXPECT_EQ(said.exitCode, 1) << said.text.toStdString();
        const QString expected = c.runByRoot ? c.said.arg(ordinary) : c.said.arg(ordinary, clone);
        EXPECT_EQ(said.text.toStdString(), expected.toStdString());
    }
}

} // namespace
