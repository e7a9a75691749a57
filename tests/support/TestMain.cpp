#include <QCoreApplication>

#include <gtest/gtest.h>

// Tests without windows still need an application object for Qt's event loop and codecs.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
