#include "ui/LockWait.h"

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

} // namespace ui
