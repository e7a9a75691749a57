#include "Varios.h"

#include "FormDialogoAviso.h"
#include "FormDialogoAvisoError.h"
#include "FormDialogoAvisoRepeticion.h"

#include "ui/Modal.h"

#include <QApplication>
#include <QLabel>

namespace Varios {

// Each window lives for one call only: created on the stack, shown, read back and freed, also
// when showing it throws.

bool Aviso(const QString& Titulo, const QString& Mensaje)
{
    TFormDialogoAviso dialogo;
    dialogo.setWindowTitle(Titulo);
    dialogo.setMensaje(Mensaje);
    return ui::ejecutarModal(dialogo) == QDialog::Accepted;
}

bool Aviso(const QString& Mensaje) { return Aviso(QStringLiteral("Aviso"), Mensaje); }

bool AvisoError(const QString& MensajeCorto, const QString& MensajeLargo)
{
    TFormDialogoAvisoError dialogo;
    dialogo.fMensajeCorto = MensajeCorto;
    dialogo.fMensajeLargo = MensajeLargo;
    const int resultado = ui::ejecutarModal(dialogo);
    QApplication::beep();
    return resultado == QDialog::Accepted;
}

void AvisoRepeticion(const QString& Mensaje, int& TratarTraspasada, int& TratarTodas)
{
    TFormDialogoAvisoRepeticion dialogo;
    dialogo.LabelMensaje->setText(Mensaje);
    ui::ejecutarModal(dialogo);
    TratarTraspasada = dialogo.Traspasadas;
    TratarTodas = dialogo.Todas;
}

} // namespace Varios
