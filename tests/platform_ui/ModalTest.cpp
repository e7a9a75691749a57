#include "ui/Modal.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Without a script the dialog's own modal loop runs: here a timer plays the user.
TEST(Modal, WithoutAScriptTheDialogRunsItsOwnModalLoop)
{
    ui::ModalHandler* script = ui::modalHandler();
    ui::setModalHandler(nullptr);
    QDialog dialogo;
    bool visibleEnElBucle = false;
    QTimer::singleShot(0, &dialogo, [&] {
        visibleEnElBucle = dialogo.isVisible();
        dialogo.done(5);
    });
    const int resultado = ui::ejecutarModal(dialogo);
    ui::setModalHandler(script);

    EXPECT_EQ(resultado, 5);
    EXPECT_EQ(visibleEnElBucle, true);
}

} // namespace
