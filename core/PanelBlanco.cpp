#include "PanelBlanco.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

QWidget* PanelBlanco(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* EtiquetaMensaje(QWidget* parent, const QString& nombre)
{
    auto* label = new QLabel(parent);
    label->setObjectName(nombre);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}
