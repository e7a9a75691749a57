// The command lines the README shows (its sh blocks) run as written: as an ordinary user of the
// machine in a fresh login without a locale, from a clone in a folder with Spanish letters, with
// the demo company made as scripts/demo makes it and open meanwhile, as Travesan would have it.
// Lines that need what a test cannot give are named and skipped, saying why.
#include "ScriptClone.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <iostream>
#include <utility>

#include <unistd.h>

namespace {

// The lines of the README's sh blocks, in order; a line ending in "\" goes on in the next.
QStringList commandLines(const QByteArray& readme)
{
    QStringList lines;
    bool inBlock = false;
    QString pending;
    for (const QString& line : QString::fromUtf8(readme).split(u'\n')) {
        if (line.startsWith(QStringLiteral("```"))) {
            inBlock = !inBlock && line == QStringLiteral("```sh");
            continue;
        }
        if (!inBlock || (pending.isEmpty() && (line.trimmed().isEmpty() || line.startsWith(u'#'))))
            continue;
        pending += line;
        if (pending.endsWith(u'\\'))
            pending.chop(1);
        else
            lines << std::exchange(pending, QString());
    }
    return lines;
}

// What a test cannot run, by the line's start, and why.
struct Skipped {
    const char* start;
    const char* why;
};
constexpr Skipped kSkipped[] = {
    {"scripts/demo", "starts Travesan's window, which needs a display (and builds for minutes)"},
    {"scripts/test", "runs every test, this one among them"},
    {"su ", "needs root's password"},
};

const char* whySkipped(const QString& line)
{
    for (const Skipped& s : kSkipped)
        if (line.startsWith(QString::fromLatin1(s.start)))
            return s.why;
    return nullptr;
}

// A fresh login of `home`'s user: no locale, no Firebird root, the system's PATH.
QProcessEnvironment freshLogin(const QString& home)
{
    QProcessEnvironment login;
    login.insert(QStringLiteral("HOME"), home);
    login.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    login.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
    const QString user = test::userName(::geteuid() == 0 ? test::kOrdinaryUser : ::geteuid());
    login.insert(QStringLiteral("USER"), user);
    login.insert(QStringLiteral("LOGNAME"), user);
    return login;
}

struct Ran {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs `line` with /bin/sh in `folder` as the user of the login (the ordinary user, in the group
// of the engine's lock folder, when the test runs as root), giving it `input`.
Ran runAsUser(const QString& line, const QString& folder, const QProcessEnvironment& login, const QByteArray& input)
{
    QStringList command{QStringLiteral("/bin/sh"), QStringLiteral("-c"), line};
    if (::geteuid() == 0)
        command = test::asOrdinaryUser(command.front(), command.mid(1), QStringLiteral("firebird"));
    QProcess shell;
    shell.setProcessEnvironment(login);
    shell.setWorkingDirectory(folder);
    shell.start(command.front(), command.mid(1));
    shell.write(input);
    shell.closeWriteChannel();
    Ran ran;
    if (!shell.waitForFinished(180000))
        return ran;
    ran.exitCode = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    ran.output = QString::fromUtf8(shell.readAllStandardOutput());
    ran.errors = QString::fromUtf8(shell.readAllStandardError());
    return ran;
}

TEST(Readme, EveryCommandLineRunsAsWrittenInAFreshLoginInAFolderWithSpanishLetters)
{
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "setpriv is not installed";
    if (::geteuid() == 0 && !test::otherUsersReachTempFolders())
        GTEST_SKIP() << test::kTempFoldersClosed;
    if (::geteuid() == 0
        && !(test::otherUsersReach(QStringLiteral(TRAVESAN_BIN_DIR))
             && test::otherUsersReach(test::repositoryFile(QStringLiteral("scripts")))))
        GTEST_SKIP() << "the clone or its build lies in a folder closed to other users: the ordinary user "
                        "cannot run its programs";
    const QStringList lines = commandLines(test::readFile(test::repositoryFile(QStringLiteral("README.md"))));
    ASSERT_FALSE(lines.isEmpty());

    // The clone: its programs are this build's, its scripts the repository's.
    test::TempFolder raiz;
    const QString home = raiz.file(QStringLiteral("casa"));
    const QString clone = raiz.file(QStringLiteral("Compañía Traspasán"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(clone + QStringLiteral("/build")));
    ASSERT_TRUE(QFile::link(QStringLiteral(TRAVESAN_BIN_DIR), clone + QStringLiteral("/build/bin")));
    ASSERT_TRUE(QFile::link(test::repositoryFile(QStringLiteral("scripts")), clone + QStringLiteral("/scripts")));
    if (::geteuid() == 0) {
        ASSERT_TRUE(test::giveTo(test::kOrdinaryUser, {raiz.path(), home, clone, clone + QStringLiteral("/build")}));
    }
    const QProcessEnvironment login = freshLogin(home);

    // The demo company, made as scripts/demo makes it, and open as Travesan would have it.
    const Ran demo = runAsUser(QStringLiteral("build/bin/travesan_demo_datos \"$PWD/demo\" \"Tevla5 SQL\""), clone,
                               login, {});
    ASSERT_EQ(demo.exitCode, 0) << demo.errors.toStdString();
    const fb::Database abierta =
        fb::Database::attach(clone + QStringLiteral("/demo/gestion.fdb"), test::embeddedParams());

    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        if (const char* why = whySkipped(line)) {
            std::cout << "[ skipped  ] " << line.toStdString() << ": " << why << std::endl;
            continue;
        }
        // A tool that reads SQL gets a question that shows it read the company.
        const Ran ran = runAsUser(line, clone, login, "select 'Empresas: ' || count(*) from EMPRESAS;\n");
        EXPECT_EQ(ran.exitCode, 0) << ran.output.toStdString() << ran.errors.toStdString();
        EXPECT_EQ(ran.errors.toStdString(), "");
        if (line.contains(QStringLiteral("isql-fb"))) {
            EXPECT_TRUE(ran.output.contains(QStringLiteral("Empresas: 1"))) << ran.output.toStdString();
        }
    }
}

} // namespace
