#include "ui/Application.h"
#include "ui/GuionDialogos.h"

#include <gtest/gtest.h>

// The program's own application object, so that its notify is what the tests exercise.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    ui::GuionDialogos::setAlFallarPorDefecto(
        [](const QString& texto) { ADD_FAILURE() << texto.toStdString(); });
    // A script without steps under every test: a dialog a test did not script fails that test
    // instead of waiting for a user.
    ui::GuionDialogos guardia;
    return RUN_ALL_TESTS();
}
