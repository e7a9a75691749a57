#include "os/AtomicFile.h"

#include "os/FileOperations.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

std::error_code codeOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const os::FileError& e) {
        return e.code();
    }
    return {};
}

TEST(AtomicFile, ReplacesTheTargetWholeKeepingItsRights)
{
    test::TempFolder dir;
    const QString target = dir.file(QStringLiteral("VENTAS.TXT"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    os::AtomicFile file(target);
    // More than one block of the system's writes.
    const QByteArray line(1000, 'x');
    for (int i = 0; i < 100; ++i)
        file.write(line);
    QFile current(target);
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    EXPECT_EQ(current.readAll(), "old");
    current.close();
    file.commit();
    EXPECT_EQ(QFileInfo(target).size(), 100000);
    EXPECT_EQ(QFile::permissions(target),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser);
    EXPECT_EQ(entries(dir.path()), QStringList{"VENTAS.TXT"});
}

TEST(AtomicFile, FailuresCarryTheSystemsCodeAndLeaveNothingBehind)
{
    test::TempFolder dir;
    EXPECT_EQ(codeOf([&] { os::AtomicFile(dir.file(QStringLiteral("no/VENTAS.TXT"))); }),
              std::errc::no_such_file_or_directory);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CARPETA.TXT")));
    EXPECT_EQ(codeOf([&] {
                  os::AtomicFile file(dir.file(QStringLiteral("CARPETA.TXT")));
                  file.write("x");
                  file.commit();
              }),
              std::errc::is_a_directory);
    {
        os::AtomicFile abandoned(dir.file(QStringLiteral("OTRO.TXT")));
        abandoned.write("x");
    }
    EXPECT_EQ(entries(dir.path()), QStringList{"CARPETA.TXT"});
}

} // namespace
