#include "ui/LockWait.h"

#include "ui/EventLoop.h"

#include <QLabel>
#include <QPushButton>

#include <utility>

namespace ui {

LockWait::LockWait(LockWaitDisplay* display, std::chrono::milliseconds limit)
    : m_display(display), m_limit(limit)
{
}

LockWait::~LockWait()
{
    end();
}

bool LockWait::keepWaiting()
{
    if (!m_waiting) {
        m_waiting = true;
        m_deadline.setRemainingTime(m_limit);
    }
    if (m_display)
        m_display->showLockWait(true);
    return !m_deadline.hasExpired() && !(m_display && m_display->stopRequested());
}

void LockWait::end()
{
    if (m_waiting && m_display)
        m_display->showLockWait(false);
    m_waiting = false;
}

LockWaitIndicator::LockWaitIndicator(QLabel& label, QPushButton& stop, QString text)
    : m_label(label), m_stop(stop), m_text(std::move(text))
{
}

void LockWaitIndicator::show(bool waiting)
{
    if (waiting != m_shown) {
        m_shown = waiting;
        if (waiting) {
            m_before = m_label.text();
            m_label.setText(m_text);
        } else {
            m_label.setText(m_before);
        }
        m_stop.setVisible(waiting);
    }
    procesarMensajes();
}

} // namespace ui
