#pragma once

class QDialog;

namespace ui {

// Every modal window of the system runs through here, so that a test can answer it
// (GuionDialogos). Without an installed handler it runs the dialog's own exec(). Returns the
// dialog's result code (QDialog::Accepted, QDialog::Rejected or the code given to done()).
// The caller owns the dialog; one with Qt::WA_DeleteOnClose is released after it closed.
// Once the program is asked to end (terminationRequested) the dialog is rejected, as its
// Escape does, without being shown: nobody is there to answer it.
int ejecutarModal(QDialog& dialog);

// Rejects every modal window shown now, as its Escape does: what the program is asked to end
// in the middle of is answered as cancelled.
void rechazarVentanasModales();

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
