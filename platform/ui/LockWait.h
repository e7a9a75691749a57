#pragma once

#include <QDeadlineTimer>

#include <chrono>

namespace ui {

// What a progress window shows while its run waits for a row another transaction holds: that it
// waits, and a stop button a person may press meanwhile.
class LockWaitDisplay {
public:
    virtual ~LockWaitDisplay() = default;
    // Says that the run waits (or goes back to what it showed before) and lets pending window
    // messages through, so that a click on the stop button is heard.
    virtual void showLockWait(bool waiting) = 0;
    virtual bool stopRequested() const = 0;
};

// One bounded wait for rows another transaction holds, made of the engine's short lock waits:
// the first conflict starts it and tells it on the display (which may be null); after each
// conflict keepWaiting says whether to run the statement again. Ending the wait (end(), or the
// destructor) puts the display back. The display must outlive the wait.
class LockWait {
public:
    LockWait(LockWaitDisplay* display, std::chrono::milliseconds limit);
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // False when the wait is to be given up: it ran out, or a person asked to stop.
    bool keepWaiting();
    void end();

private:
    LockWaitDisplay* m_display;
    std::chrono::milliseconds m_limit;
    bool m_waiting = false;
    QDeadlineTimer m_deadline;
};

} // namespace ui
