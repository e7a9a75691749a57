/*
 * Tests that the program folder and the user name report the running process's values, that a set
 * value replaces them, and that setting an empty string brings the real values back.
 */
#include "os/Folders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Folders, ProgramFolderHoldsTheRunningExecutableAndCanBeReplaced)
{
    const QString real = os::programFolder();
    // The test binary runs as platform_tests, so the real folder must hold that executable.
    EXPECT_EQ(QFileInfo(QDir(real).filePath(QStringLiteral("platform_tests"))).isExecutable(), true);
    EXPECT_EQ(QFileInfo(real).isAbsolute(), true);

    os::setProgramFolder(QStringLiteral("/tmp/programa"));
    EXPECT_EQ(os::programFolder(), QStringLiteral("/tmp/programa"));
    // An empty string clears the replacement instead of setting an empty folder.
    os::setProgramFolder(QString());
    EXPECT_EQ(os::programFolder(), real);
}

TEST(Folders, UserNameIsTheLoginNameUnlessReplaced)
{
    const QString real = os::userName();
    EXPECT_EQ(real.isEmpty(), false);
    EXPECT_EQ(real, real.trimmed());
    os::setUserName(QStringLiteral("contable"));
    EXPECT_EQ(os::userName(), QStringLiteral("contable"));
    os::setUserName(QString());
    EXPECT_EQ(os::userName(), real);
}

} // namespace
