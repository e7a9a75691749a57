#include "FormDialogoAviso.h"

#include "PanelBlanco.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TFormDialogoAviso::TFormDialogoAviso(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormDialogoAviso");
    setFixedSize(461, 271);

    const CuerpoAviso cuerpo = MontarCuerpoAviso(this);
    Imagen = cuerpo.Imagen;
    LabelMensaje = cuerpo.Mensaje;

    BotonAceptar = new QPushButton("&Aceptar", this);
    BotonAceptar->setObjectName("BotonAceptar");
    BotonAceptar->setDefault(true);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    cuerpo.Botones->addWidget(BotonAceptar);
}

void TFormDialogoAviso::setMensaje(const QString& mensaje) { LabelMensaje->setText(mensaje); }

void TFormDialogoAviso::keyPressEvent(QKeyEvent* event)
{
    // "Aceptar" is also the cancel button: Escape answers it, it does not reject.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
