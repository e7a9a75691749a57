#include <QApplication>

#include <gtest/gtest.h>

// Window tests run offscreen (QT_QPA_PLATFORM=offscreen is set by CTest).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
