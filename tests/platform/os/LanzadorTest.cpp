#include "os/Lanzador.h"

#include "os/RecordingLanzador.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads one line a started program writes into a named pipe, waiting at most `timeoutMs` for
// each piece. The pipe is opened for reading and writing so that opening never blocks and the
// absence of a writer is never an end of file.
QByteArray readLineFromFifo(const QString& path, int timeoutMs)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray data;
    pollfd descriptor{fd, POLLIN, 0};
    while (!data.endsWith('\n') && poll(&descriptor, 1, timeoutMs) > 0) {
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            data.append(buffer, n);
    }
    close(fd);
    return data;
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

TEST(ProcessLanzador, AMissingProgramThrows)
{
    test::TempFolder dir;
    os::ProcessLanzador lanzador;
    EXPECT_THROW(lanzador.start(QStringLiteral("Travesan_Inexistente"), {}, dir.path()), os::LaunchError);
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
