#include "ui/LockWait.h"

#include <QEventLoop>
#include <QTimer>

namespace ui {

LockWait::LockWait(WaitDisplay* display, const QString& text, std::chrono::milliseconds limit,
                   std::chrono::milliseconds showAfter)
    : m_display(display), m_text(text), m_limit(limit), m_showAfter(showAfter)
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
        m_started.start();
    }
    if (m_display && (m_shown || m_started.elapsed() >= m_showAfter.count())) {
        m_shown = true;
        m_display->showWait(m_text);
    }
    m_stopped = m_stopped || (m_display && m_display->stopRequested());
    return !m_stopped && !m_deadline.hasExpired();
}

void LockWait::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_shown)
        m_display->showWait(m_text);
}

void LockWait::pause(std::chrono::milliseconds duration)
{
    if (m_display && m_display->stopRequested())
        return;
    // A loop of its own: the window's messages (paints, the stop button) are handled while
    // the wait sleeps, and the run goes on where it was once the time is up.
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

void LockWait::end()
{
    if (m_shown && m_display)
        m_display->endWait();
    m_waiting = m_shown = false;
}

} // namespace ui
