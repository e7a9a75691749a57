/*
 * Builds the parts of notice windows: a white framed panel, a word-wrapped plain-text label, and
 * the full body layout that places them over a button row.
 */
#include "PanelBlanco.h"

#include "ui/WholeMessage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget* PanelBlanco(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
    // Without automatic background filling, the white Window colour set in the palette would not
    // be painted.
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel* EtiquetaMensaje(QWidget* parent, const QString& nombre)
{
    auto* label = new QLabel(parent);
    label->setObjectName(nombre);
    label->setWordWrap(true);
    // Plain text keeps any markup inside a message from being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// Ventana must not have a layout yet: the vertical layout built at the end becomes its layout.
CuerpoAviso MontarCuerpoAviso(QWidget* Ventana)
{
    QWidget* panel = PanelBlanco(Ventana);
    CuerpoAviso cuerpo{};
    cuerpo.Imagen = new QLabel(panel);
    cuerpo.Imagen->setObjectName(QStringLiteral("Imagen"));
    cuerpo.Imagen->setFixedSize(48, 48);
    cuerpo.Mensaje = EtiquetaMensaje(panel, QStringLiteral("LabelMensaje"));
    cuerpo.Vista = ui::scrollingView(*cuerpo.Mensaje, panel);
    auto* fila = new QHBoxLayout(panel);
    fila->addWidget(cuerpo.Imagen, 0, Qt::AlignTop);
    fila->addWidget(cuerpo.Vista, 1);
    // Botones is parented once it is added to the window layout; the leading stretch pushes the
    // buttons added later to the right.
    cuerpo.Botones = new QHBoxLayout;
    cuerpo.Botones->addStretch();
    auto* layout = new QVBoxLayout(Ventana);
    layout->addWidget(panel, 1);
    layout->addLayout(cuerpo.Botones);
    return cuerpo;
}
