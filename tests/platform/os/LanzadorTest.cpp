#include "os/Lanzador.h"

#include "os/RecordingLanzador.h"

#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/LockFolder.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads what a started program writes into a named pipe up to the end of the first line that
// holds `start` (the first line when empty), waiting at most `timeoutMs` for each piece. The
// pipe is opened for reading and writing so that opening never blocks and the absence of a
// writer is never an end of file.
QByteArray readLineFromFifo(const QString& path, int timeoutMs, const QByteArray& start = {})
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray data;
    const auto complete = [&] {
        const qsizetype at = data.indexOf(start);
        return at >= 0 && data.indexOf('\n', at) >= 0;
    };
    pollfd descriptor{fd, POLLIN, 0};
    while (!complete() && poll(&descriptor, 1, timeoutMs) > 0) {
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            data.append(buffer, n);
    }
    close(fd);
    const qsizetype at = data.indexOf(start);
    return at < 0 ? QByteArray() : data.mid(at, data.indexOf('\n', at) + 1 - at);
}

TEST(ProcessLanzador, StartsTheProgramOfTheWorkingFolderWithEachArgumentWhole)
{
    test::TempFolder dir;
    const QString fifo = QDir(dir.path()).filePath(QStringLiteral("resultado.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString companion = QDir(dir.path()).filePath(QStringLiteral("Travesan_A3"));
    {
        QFile script(companion);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n{ printf '%s|' \"$PWD\" \"$@\"; echo; } > resultado.fifo\n");
    }
    QFile::setPermissions(companion, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    os::ProcessLanzador lanzador;
    lanzador.start(QStringLiteral("Travesan_A3"),
                   {QStringLiteral("1"), QStringLiteral("C:\\Datos\\Gestión 2022.fdb"), QString()},
                   dir.path());

    EXPECT_EQ(QString::fromUtf8(readLineFromFifo(fifo, 30000)),
              dir.path() + QStringLiteral("|1|C:\\Datos\\Gestión 2022.fdb||\n"));
}

// The engine leaves every file it opens (the databases, its lock files) open across exec: a
// companion program would hold them for as long as it runs, and a Firebird server on the machine
// would be refused the company meanwhile.
TEST(ProcessLanzador, TheStartedProgramHoldsNoFileOfTheEngineOrOfTheDatabases)
{
    test::TempFolder dir;
    const QString gestion = dir.file(QStringLiteral("gestion.fdb"));
    const QString contable = dir.file(QStringLiteral("contable.fdb"));
    fb::Database abierta = fb::Database::create(gestion, test::embeddedParams());
    fb::Database otra = fb::Database::create(contable, test::embeddedParams());
    otra.executeImmediate(QStringLiteral("create table T (N integer)"));
    fb::Transaction tr(otra);
    tr.start();
    fb::Statement(otra, tr, QStringLiteral("insert into T values (1)")).execute(tr);

    const QString fifo = dir.file(QStringLiteral("resultado.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString companion = dir.file(QStringLiteral("Travesan_Zorun"));
    {
        QFile script(companion);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // What each of its descriptors is, on one line.
        script.write("#!/bin/sh\n"
                     "{ for f in /proc/$$/fd/*; do printf '%s|' \"$(readlink \"$f\")\"; done; echo; }"
                     " > resultado.fifo\n");
    }
    QFile::setPermissions(companion, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    os::ProcessLanzador().start(QStringLiteral("Travesan_Zorun"), {}, dir.path());

    const QString abiertos = QString::fromLocal8Bit(readLineFromFifo(fifo, 30000)).trimmed();
    ASSERT_FALSE(abiertos.isEmpty());
    const QString bloqueos = QDir(fb::engineLockFolder()).canonicalPath() + u'/';
    for (const QString& fichero : abiertos.split(u'|', Qt::SkipEmptyParts)) {
        SCOPED_TRACE(abiertos.toStdString());
        EXPECT_NE(fichero.toStdString(), gestion.toStdString());
        EXPECT_NE(fichero.toStdString(), contable.toStdString());
        EXPECT_FALSE(fichero.startsWith(bloqueos)) << fichero.toStdString();
    }
    tr.rollback();
}

// The termination signals the program blocks in every thread reach the program it starts.
TEST(ProcessLanzador, TheStartedProgramBlocksNoSignal)
{
    test::TempFolder dir;
    const QString fifo = dir.file(QStringLiteral("resultado.fifo"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dd = QStandardPaths::findExecutable(QStringLiteral("dd"));
    ASSERT_FALSE(dd.isEmpty());

    sigset_t terminacion;
    sigemptyset(&terminacion);
    sigaddset(&terminacion, SIGTERM);
    sigaddset(&terminacion, SIGINT);
    sigset_t antes;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &terminacion, &antes), 0);
    // Started directly (a shell would clear the mask itself): dd copies its own status.
    os::ProcessLanzador().start(dd, {QStringLiteral("if=/proc/self/status"), QStringLiteral("of=resultado.fifo"),
                                     QStringLiteral("status=none")},
                                dir.path());
    pthread_sigmask(SIG_SETMASK, &antes, nullptr);

    EXPECT_EQ(readLineFromFifo(fifo, 30000, "SigBlk:").simplified().toStdString(), "SigBlk: 0000000000000000");
}

// A program that cannot be started is told by the system's cause, whether it is found before
// starting or by the started process itself (a file the system cannot run).
TEST(ProcessLanzador, AProgramThatDoesNotStartThrowsTheSystemsCause)
{
    test::TempFolder dir;
    test::writeFile(dir.file(QStringLiteral("SinPermiso")), "#!/bin/sh\n");
    test::writeFile(dir.file(QStringLiteral("NoEjecutable")), QByteArray("\x7f" "ELF roto", 9));
    QFile::setPermissions(dir.file(QStringLiteral("NoEjecutable")), QFile::ReadOwner | QFile::ExeOwner);
    QDir(dir.path()).mkdir(QStringLiteral("Carpeta"));
    struct Caso {
        QString programa;
        QString carpeta;
        std::errc causa;
    };
    const Caso casos[] = {
        {QStringLiteral("Travesan_Inexistente"), dir.path(), std::errc::no_such_file_or_directory},
        {QStringLiteral("Travesan_A3"), dir.file(QStringLiteral("no-existe")), std::errc::no_such_file_or_directory},
        {dir.file(QStringLiteral("SinPermiso")), dir.path(), std::errc::permission_denied},
        {dir.file(QStringLiteral("Carpeta")), dir.path(), std::errc::permission_denied},
        {QStringLiteral("NoEjecutable"), dir.path(), std::errc::executable_format_error},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.programa.toStdString());
        try {
            os::ProcessLanzador().start(caso.programa, {}, caso.carpeta);
            ADD_FAILURE() << "started";
        } catch (const os::LaunchError& e) {
            EXPECT_EQ(e.code(), std::make_error_code(caso.causa));
        }
    }
}

TEST(RecordingLanzador, ReplacesTheRealOneWhileItLives)
{
    os::Lanzador* before = &os::lanzador();
    {
        os::RecordingLanzador recording;
        os::lanzador().start(QStringLiteral("Travesan_Zorun.exe"), {QStringLiteral("1"), QStringLiteral("2")},
                             QStringLiteral("/opt/travesan"));
        recording.failWith = QStringLiteral("no se encuentra");
        EXPECT_THROW(os::lanzador().start(QStringLiteral("Otro"), {}, QString()), os::LaunchError);

        const QList<os::RecordingLanzador::Start> expected = {
            {QStringLiteral("Travesan_Zorun.exe"), {QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("/opt/travesan")},
            {QStringLiteral("Otro"), {}, QString()},
        };
        EXPECT_EQ(recording.starts, expected);
    }
    EXPECT_EQ(&os::lanzador(), before);
}

} // namespace
