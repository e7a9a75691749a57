#pragma once

class QDialog;

namespace ui {

// Every modal window of the system runs through here, so that a test can answer it
// (GuionDialogos). Without an installed handler it runs the dialog's own exec(). Returns the
// dialog's result code (QDialog::Accepted, QDialog::Rejected or the code given to done()).
// The caller owns the dialog; one with Qt::WA_DeleteOnClose is released after it closed.
int ejecutarModal(QDialog& dialog);

// What runs a modal window instead of exec(): the test seam.
class ModalHandler {
public:
    virtual ~ModalHandler() = default;
    virtual int run(QDialog& dialog) = 0;
};

// Installs the handler (not owned); nullptr restores exec().
void setModalHandler(ModalHandler* handler);
ModalHandler* modalHandler();

} // namespace ui
