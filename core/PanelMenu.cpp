/*
 * A clickable strip holding one bold label, recoloured while the mouse is over it, that emits
 * Click for a left press followed by a left release inside it. The press decides in m_pulsado
 * whether the click may count, first asking a focused EditFecha to confirm its date. The release
 * consumes that flag, so a release without its own counted press never clicks. SetColor paints
 * both the frame and the label.
 */
#include "PanelMenu.h"

#include "EditFecha.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <utility>

PanelMenu::PanelMenu(const QString& Caption, const QString& Nombre, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(Nombre);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(30);
    m_label = new QLabel(Caption, this);
    m_label->setObjectName(Nombre + QStringLiteral("Label"));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(13);
    f.setBold(true);
    m_label->setFont(f);
    // The label lets mouse events pass through, so presses on the text reach this frame's
    // handlers.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_label);
    SetColor(ColorNormal());
}

QString PanelMenu::Caption() const { return m_label->text(); }

QColor PanelMenu::Color() const { return palette().color(QPalette::Window); }

void PanelMenu::SetColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    m_label->setPalette(p);
}

void PanelMenu::mousePressEvent(QMouseEvent* event)
{
    m_pulsado = event->button() == Qt::LeftButton;
    // When Confirmar returns false the flag is cleared, so the matching release emits nothing.
    if (auto* fecha = qobject_cast<EditFecha*>(QApplication::focusWidget()); fecha && m_pulsado)
        m_pulsado = fecha->Confirmar();
    QFrame::mousePressEvent(event);
}

void PanelMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // std::exchange clears the flag whichever branch follows, so a later release with no fresh
    // press cannot click.
    const bool pulsado = std::exchange(m_pulsado, false);
    if (pulsado && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    QFrame::mouseReleaseEvent(event);
}

void PanelMenu::enterEvent(QEnterEvent* event)
{
    SetColor(ColorEncima());
    QFrame::enterEvent(event);
}

void PanelMenu::leaveEvent(QEvent* event)
{
    SetColor(ColorNormal());
    QFrame::leaveEvent(event);
}
