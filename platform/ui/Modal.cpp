#include "ui/Modal.h"

#include "seam/SharedHandler.h"
#include "seam/TerminationRequest.h"

#include <QApplication>
#include <QDialog>

namespace ui {

namespace {
ModalHandler* g_modal = nullptr;   // test seam: a GuionDialogos while a test runs
constexpr char kSharedName[] = "travesan.ui.modalHandler";
}

int ejecutarModal(QDialog& dialog)
{
    if (terminationRequested()) {
        dialog.reject();
        return QDialog::Rejected;
    }
    if (ModalHandler* handler = modalHandler())
        return handler->run(dialog);
    return dialog.exec();
}

void rechazarVentanasModales()
{
    // Each rejected window ends its own loop; an outer one returns once the inner ones have.
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        auto* dialogo = qobject_cast<QDialog*>(ventana);
        if (dialogo && dialogo->isVisible() && dialogo->isModal())
            dialogo->reject();
    }
}

void setModalHandler(ModalHandler* handler)
{
    g_modal = handler;
    publishSharedHandler(kSharedName, handler);
}

ModalHandler* modalHandler()
{
    return g_modal ? g_modal : sharedHandler<ModalHandler>(kSharedName);
}

} // namespace ui
