#include "FormDialogoAviso.h"

#include "PanelBlanco.h"

#include "ui/WholeMessage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

TFormDialogoAviso::TFormDialogoAviso(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormDialogoAviso");
    // The size of a short notice; a longer one makes it grow when shown.
    setMinimumSize(461, 271);
    resize(minimumSize());

    const CuerpoAviso cuerpo = MontarCuerpoAviso(this);
    Imagen = cuerpo.Imagen;
    LabelMensaje = cuerpo.Mensaje;
    m_vista = cuerpo.Vista;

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

void TFormDialogoAviso::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::growToShowWhole(*this, *m_vista);
}
