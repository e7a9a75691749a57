#include "ui/Modal.h"

#include "seam/SharedHandler.h"

#include <QDialog>

namespace ui {

namespace {
ModalHandler* g_modal = nullptr;   // test seam: a GuionDialogos while a test runs
constexpr char kSharedName[] = "travesan.ui.modalHandler";
}

int ejecutarModal(QDialog& dialog)
{
    if (ModalHandler* handler = modalHandler())
        return handler->run(dialog);
    return dialog.exec();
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
