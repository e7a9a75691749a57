#include "ui/Modal.h"

#include <QDialog>

namespace ui {

namespace {
ModalHandler* g_modal = nullptr;   // test seam: a GuionDialogos while a test runs
}

int ejecutarModal(QDialog& dialog)
{
    if (g_modal)
        return g_modal->run(dialog);
    return dialog.exec();
}

void setModalHandler(ModalHandler* handler) { g_modal = handler; }

ModalHandler* modalHandler() { return g_modal; }

} // namespace ui
