#include "ui/StoppableWait.h"

#include "ui/EventLoop.h"

#include <QAbstractButton>
#include <QLabel>

namespace ui {

StoppableWait::StoppableWait(QLabel& label, QAbstractButton& stop)
    : QObject(&label), m_label(label), m_stop(stop)
{
    m_stop.hide();
    connect(&m_stop, &QAbstractButton::clicked, this, [this] { m_stopRequested = true; });
}

void StoppableWait::show(const QString& text)
{
    if (!m_waiting) {
        m_waiting = true;
        m_labelBefore = m_label.text();
        m_label.setText(text);
        m_stop.show();
    }
    procesarMensajes();
}

void StoppableWait::end()
{
    if (m_waiting) {
        m_waiting = false;
        m_label.setText(m_labelBefore);
        m_stop.hide();
    }
    procesarMensajes();
}

} // namespace ui
