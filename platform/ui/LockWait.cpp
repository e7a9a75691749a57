#include "ui/LockWait.h"

namespace ui {

LockWait::LockWait(WaitDisplay* display, const QString& text, std::chrono::milliseconds limit)
    : m_display(display), m_text(text), m_limit(limit)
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
        m_display->showWait(m_text);
    return !m_deadline.hasExpired() && !(m_display && m_display->stopRequested());
}

void LockWait::end()
{
    if (m_waiting && m_display)
        m_display->endWait();
    m_waiting = false;
}

} // namespace ui
