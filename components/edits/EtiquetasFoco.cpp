/*
 * Highlights a focused control and its labels, and puts their earlier look back afterwards.
 * EtiquetasFoco keeps two label slots; each slot watches its label's destruction, so a dead label
 * clears its slot. resaltar saves each label's palette and font before turning it bold, and red if
 * asked; the two restore methods only touch labels with a saved look. ColorFoco does the same for
 * the control itself, between entrar and salir.
 */
#include "EtiquetasFoco.h"

#include <QLabel>
#include <QObject>

EtiquetasFoco::~EtiquetasFoco()
{
    for (Etiqueta& e : m_etiquetas)
        QObject::disconnect(e.conexion);
}

void EtiquetasFoco::poner(int i, QLabel* label)
{
    Etiqueta& e = m_etiquetas[i];
    if (e.label == label)
        return;
    // The old label's death must no longer clear a slot that now holds another label.
    QObject::disconnect(e.conexion);
    e.label = label;
    e.guardada = false;
    if (label)
        e.conexion = QObject::connect(label, &QObject::destroyed, [this, i] { olvidada(i); });
}

void EtiquetasFoco::olvidada(int i)
{
    m_etiquetas[i].label = nullptr;
    m_etiquetas[i].guardada = false;
    // 1 - i is the other slot: 0 gives 1, 1 gives 0.
    if (!m_etiquetas[1 - i].label)
        m_activa = false;
}

void EtiquetasFoco::resaltar(bool enRojo)
{
    if (!m_activa)
        return;
    for (Etiqueta& e : m_etiquetas) {
        if (!e.label)
            continue;
        e.palette = e.label->palette();
        e.font = e.label->font();
        e.guardada = true;
        if (enRojo) {
            QPalette p = e.palette;
            p.setColor(QPalette::WindowText, Qt::red);
            e.label->setPalette(p);
        }
        QFont f = e.font;
        f.setBold(true);
        e.label->setFont(f);
    }
}

void EtiquetasFoco::restaurar()
{
    for (Etiqueta& e : m_etiquetas) {
        // A label set after resaltar has no saved look to give back.
        if (!e.label || !e.guardada)
            continue;
        e.label->setPalette(e.palette);
        e.label->setFont(e.font);
        e.guardada = false;
    }
}

void EtiquetasFoco::restaurarColorQuitarNegrita()
{
    for (Etiqueta& e : m_etiquetas) {
        if (!e.label || !e.guardada)
            continue;
        e.label->setPalette(e.palette);
        // Starting from the current font keeps any style set since resaltar, except the bold.
        QFont f = e.label->font();
        f.setBold(false);
        e.label->setFont(f);
        e.guardada = false;
    }
}

void ColorFoco::entrar(QWidget& control, bool cambiarColor)
{
    m_palette = control.palette();
    m_font = control.font();
    m_guardado = true;
    if (cambiarColor) {
        QPalette p = m_palette;
        p.setColor(QPalette::Base, EtiquetasFoco::colorFoco());
        control.setPalette(p);
    }
    QFont f = m_font;
    f.setBold(true);
    control.setFont(f);
}

void ColorFoco::salir(QWidget& control)
{
    // Calling salir without entrar, or twice, leaves the control as it is.
    if (!m_guardado)
        return;
    control.setPalette(m_palette);
    control.setFont(m_font);
    m_guardado = false;
}
