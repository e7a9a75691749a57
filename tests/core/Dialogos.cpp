/*
 * Sets script rules that answer each FormDialogoAviso and FormDialogoAvisoError with BotonAceptar
 * each time one shows. Before answering, each rule stores what the window displayed in vistas and
 * the progress windows still visible in progresosDetras.
 */
#include "Dialogos.h"

#include "FormDialogoAviso.h"
#include "FormDialogoAvisoError.h"

#include <QApplication>
#include <QLabel>

namespace test {

namespace {

// The texts of the progress windows shown now.
QStringList progresosVisibles()
{
    QStringList textos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"FormProgreso" && w->isVisible()) {
            const auto* etiqueta = w->findChild<QLabel*>(QStringLiteral("LabelMensaje"));
            // A progress window without the label still counts, with an empty text after its
            // caption.
            textos << w->windowTitle() + QStringLiteral(": ") + (etiqueta ? etiqueta->text() : QString());
        }
    return textos;
}

} // namespace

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
            // The posting library's notice goes by the same name: its texts are its labels'.
            const auto* aviso = dynamic_cast<TFormDialogoAviso*>(&d);
            QStringList etiquetas;
            for (const QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    etiquetas << l->text();
            vistas << Notificacion{d.objectName(), d.windowTitle(),
                                   aviso ? aviso->LabelMensaje->text() : etiquetas.join(QLatin1Char(' ')), {}};
            // Appends the visible progress texts; a notice with no progress window behind it adds
            // nothing.
            progresosDetras << progresosVisibles();
        })
        .pulsar("BotonAceptar")
        .siempre();
    guion.ventana("FormDialogoAvisoError")
        .alMostrar([this](QDialog& d) {
            auto& error = dynamic_cast<TFormDialogoAvisoError&>(d);
            // The long text comes from fMensajeLargo, not from the memo, so it is kept as given,
            // before the memo turns \r into \n.
            vistas << Notificacion{d.objectName(), d.windowTitle(), error.LabelMensajeCorto->text(),
                                   error.fMensajeLargo};
            progresosDetras << progresosVisibles();
        })
        .pulsar("BotonAceptar")
        .siempre();
}

} // namespace test
