/*
 * Checks that the version string equals TRAVESAN_PROJECT_VERSION and has exactly three
 * dot-separated parts.
 */
#include "os/Version.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(Version, IsTheVersionTheBuildWasConfiguredWith)
{
    EXPECT_EQ(os::versionString(), QStringLiteral(TRAVESAN_PROJECT_VERSION));
    EXPECT_EQ(os::versionString().split(u'.').size(), 3);
}
