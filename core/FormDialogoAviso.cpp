#include "FormDialogoAviso.h"

#include "PanelBlanco.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormDialogoAviso::TFormDialogoAviso(QWidget* parent) : QDialog(parent)
{
    setObjectName("FormDialogoAviso");
    setFixedSize(461, 271);

    QWidget* panel = PanelBlanco(this);
    Imagen = new QLabel(panel);
    Imagen->setObjectName("Imagen");
    Imagen->setFixedSize(48, 48);
    LabelMensaje = EtiquetaMensaje(panel, "LabelMensaje");
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(Imagen, 0, Qt::AlignTop);
    panelLayout->addWidget(LabelMensaje, 1);

    BotonAceptar = new QPushButton("&Aceptar", this);
    BotonAceptar->setObjectName("BotonAceptar");
    BotonAceptar->setDefault(true);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(botones);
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
