// What scripts/demo and scripts/test tell before they build, where the build would end in a
// failure minutes later: a login without a display for the demo's window (or with one that does
// not answer), a build/ (or demo/) that holds another user's files, and root in another user's
// clone. Each case runs copies of the scripts in a temporary
// folder, with a stand-in for the installing step that says it was reached.
#include "ScriptClone.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kReached[] = "install-deps reached\n";

// A clone in a folder with Spanish letters holding the script `name` and what it sources, whose
// installing step only says it was reached.
QString cloneFor(const test::TempFolder& raiz, const QString& name)
{
    const QString clone = raiz.file(QStringLiteral("Compañía Traspasán"));
    if (!test::copyScripts(clone, {name, QStringLiteral("own-folders"), QStringLiteral("display")}))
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

// Something listening where a display would be, as an X server or a Wayland compositor does:
// the system accepts a connection before anyone answers it.
class Escucha {
public:
    Escucha() = default;
    Escucha(const Escucha&) = delete;
    Escucha& operator=(const Escucha&) = delete;
    ~Escucha()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // The unix socket `path`; `abstracto`: in the abstract namespace (no file), as X servers
    // also listen.
    bool local(const QByteArray& path, bool abstracto)
    {
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        const qsizetype inicio = abstracto ? 1 : 0;
        if (path.size() + inicio >= qsizetype(sizeof direccion.sun_path))
            return false;
        std::memcpy(direccion.sun_path + inicio, path.constData(), size_t(path.size()));
        const auto largo = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(inicio + path.size() + (abstracto ? 0 : 1)));
        return escuchar(AF_UNIX, reinterpret_cast<const sockaddr*>(&direccion), largo);
    }

    // TCP port `puerto` on the loopback address.
    bool tcp(int puerto)
    {
        sockaddr_in direccion{};
        direccion.sin_family = AF_INET;
        direccion.sin_port = htons(uint16_t(puerto));
        direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return escuchar(AF_INET, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion);
    }

private:
    bool escuchar(int familia, const sockaddr* direccion, socklen_t largo)
    {
        m_fd = ::socket(familia, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return m_fd >= 0 && ::bind(m_fd, direccion, largo) == 0 && ::listen(m_fd, 4) == 0;
    }

    int m_fd = -1;
};

QByteArray socketX(int pantalla)
{
    return "/tmp/.X11-unix/X" + QByteArray::number(pantalla);
}

// A display number no X server of this machine listens on, locally or on TCP; -1 when none is.
int pantallaLibre()
{
    for (int n = 60; n < 100; ++n) {
        Escucha local;
        Escucha red;
        if (!QFileInfo::exists(QFile::decodeName(socketX(n))) && local.local(socketX(n), true) && red.tcp(6000 + n))
            return n;
    }
    return -1;
}

// A login with no display (su -, ssh), or with one that does not answer (DISPLAY=:99 left from
// another session), would build for minutes and then end in Qt's abort: the demo stops first,
// in one sentence. A display that answers, where X or Wayland have it, or a Qt platform that
// needs none, lets it go on.
TEST(DemoScript, WithoutADisplayThatAnswersItStopsBeforeAnythingElseSayingWhereToRunIt)
{
    test::TempFolder raiz;
    const QString clone = cloneFor(raiz, QStringLiteral("demo"));
    ASSERT_FALSE(clone.isEmpty());
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
        GTEST_SKIP() << "perl (perl-base, on every Debian) is not installed: the demo cannot ask a display here";
    const int pantalla = pantallaLibre();
    if (pantalla < 0)
        GTEST_SKIP() << "every display number from 60 to 99 is in use here";
    const QString x = QStringLiteral(":%1").arg(pantalla);
    const QString xEnRed = QStringLiteral("localhost:%1.0").arg(pantalla);
    const QString sesion = raiz.file(QStringLiteral("sesión"));
    ASSERT_TRUE(QDir().mkpath(sesion));
    enum class Escuchando { Nada, X, XEnRed, Wayland };
    enum class Resultado { Sigue, SinPantalla, NoResponde };
    const struct {
        const char* caso;
        QStringList variables;  // NAME=value
        Escuchando escuchando;
        Resultado resultado;
    } logins[] = {
        {"no display", {}, Escuchando::Nada, Resultado::SinPantalla},
        {"an X display nobody listens on", {QStringLiteral("DISPLAY=") + x}, Escuchando::Nada, Resultado::NoResponde},
        {"a local X display", {QStringLiteral("DISPLAY=") + x}, Escuchando::X, Resultado::Sigue},
        {"an X display over TCP", {QStringLiteral("DISPLAY=") + xEnRed}, Escuchando::XEnRed, Resultado::Sigue},
        {"Wayland", {QStringLiteral("WAYLAND_DISPLAY=wayland-0"), QStringLiteral("XDG_RUNTIME_DIR=") + sesion},
         Escuchando::Wayland, Resultado::Sigue},
        {"a Wayland display nobody listens on",
         {QStringLiteral("WAYLAND_DISPLAY=wayland-0"), QStringLiteral("XDG_RUNTIME_DIR=") + sesion}, Escuchando::Nada,
         Resultado::NoResponde},
        {"Qt's X platform asked for, no display", {QStringLiteral("QT_QPA_PLATFORM=xcb")}, Escuchando::Nada,
         Resultado::SinPantalla},
        {"a Qt platform that needs no display", {QStringLiteral("QT_QPA_PLATFORM=offscreen")}, Escuchando::Nada,
         Resultado::Sigue},
    };
    for (const auto& login : logins) {
        SCOPED_TRACE(login.caso);
        Escucha escucha;
        switch (login.escuchando) {
        case Escuchando::Nada:
            break;
        case Escuchando::X:
            ASSERT_TRUE(escucha.local(socketX(pantalla), true));
            break;
        case Escuchando::XEnRed:
            ASSERT_TRUE(escucha.tcp(6000 + pantalla));
            break;
        case Escuchando::Wayland:
            ASSERT_TRUE(escucha.local(QFile::encodeName(sesion + QStringLiteral("/wayland-0")), false));
            break;
        }
        QProcessEnvironment environment = test::withoutLocale();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(variable));
        QStringList nombradas;
        for (const QString& v : login.variables) {
            environment.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
            if (!v.startsWith(QLatin1String("XDG_")))
                nombradas << v;
        }
        const Said said = run({clone + QStringLiteral("/scripts/demo")}, environment);
        switch (login.resultado) {
        case Resultado::Sigue:
            EXPECT_EQ(said.exitCode, 3) << said.text.toStdString();
            EXPECT_EQ(said.text.toStdString(), std::string("demo: checking the packages the build needs\n") + kReached);
            break;
        case Resultado::SinPantalla:
            EXPECT_EQ(said.exitCode, 1) << said.text.toStdString();
            EXPECT_EQ(said.text.toStdString(),
                      "demo: stopped, nothing built: this login has no display for Travesan's window (no DISPLAY or "
                      "WAYLAND_DISPLAY): run scripts/demo as yourself in a terminal of your graphical session.\n");
            break;
        case Resultado::NoResponde:
            EXPECT_EQ(said.exitCode, 1) << said.text.toStdString();
            EXPECT_EQ(said.text.toStdString(),
                      ("demo: stopped, nothing built: the display this login names for Travesan's window ("
                       + nombradas.join(QStringLiteral(" or "))
                       + ") does not answer: run scripts/demo as yourself in a terminal of your graphical session.\n")
                          .toStdString());
            break;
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

// Root (su without "-") running the demo in a user's fresh clone would build there root's files,
// which the user's own runs cannot replace: it stops before building, saying as whom to run it.
TEST(BuildFolder, RootInAnotherUsersCloneIsToldToRunTheDemoAsThatUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a clone of another user needs root";
    test::TempFolder raiz;
    const QString clone = cloneFor(raiz, QStringLiteral("demo"));
    ASSERT_FALSE(clone.isEmpty());
    ASSERT_TRUE(test::giveTo(test::kOrdinaryUser, {clone}));
    QProcessEnvironment environment = test::withoutLocale();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Said said = run({clone + QStringLiteral("/scripts/demo")}, environment);
    EXPECT_EQ(said.exitCode, 1) << said.text.toStdString();
    EXPECT_EQ(said.text.toStdString(),
              QStringLiteral("demo: stopped, nothing built: this clone belongs to %1: run scripts/demo as %1; as root "
                             "it would leave in build/ and demo/ files that %1 cannot replace.\n")
                  .arg(test::userName(test::kOrdinaryUser))
                  .toStdString());
    EXPECT_FALSE(QFileInfo::exists(clone + QStringLiteral("/build")));
}

} // namespace
