#include "Dialogos.h"

#include "FormDialogoAviso.h"
#include "FormDialogoAvisoError.h"

#include <QLabel>

namespace test {

void PrintTo(const Notificacion& n, std::ostream* os)
{
    *os << "{" << n.ventana.toStdString() << " | " << n.titulo.toStdString() << " | "
        << QString(n.texto).replace("\r", "\\r").replace("\n", "\\n").toStdString() << " | "
        << QString(n.largo).replace("\r", "\\r").replace("\n", "\\n").toStdString() << "}";
}

Notificaciones::Notificaciones(ui::GuionDialogos& guion)
{
    guion.ventana("FormDialogoAviso")
        .alMostrar([this](QDialog& d) {
            auto& aviso = dynamic_cast<TFormDialogoAviso&>(d);
            vistas << Notificacion{d.objectName(), d.windowTitle(), aviso.LabelMensaje->text(), {}};
        })
        .pulsar("BotonAceptar")
        .siempre();
    guion.ventana("FormDialogoAvisoError")
        .alMostrar([this](QDialog& d) {
            auto& error = dynamic_cast<TFormDialogoAvisoError&>(d);
            vistas << Notificacion{d.objectName(), d.windowTitle(), error.LabelMensajeCorto->text(),
                                   error.fMensajeLargo};
        })
        .pulsar("BotonAceptar")
        .siempre();
}

} // namespace test
