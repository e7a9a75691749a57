#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <chrono>

namespace ui {

// What a progress window offers the waits of its run (for another delivery into a folder, for
// rows another transaction holds): while one lasts the window says what is awaited and shows
// its stop button ("Detener"). Both progress windows of the system speak these three words.
class WaitDisplay {
public:
    virtual ~WaitDisplay() = default;
    // Says `text`, shows the stop button and lets pending window messages through, so that a
    // click on the button is heard. Called again and again while the wait lasts.
    virtual void showWait(const QString& text) = 0;
    // The wait is over: the window shows what it showed before, without the button.
    virtual void endWait() = 0;
    // Whether a person asked the run to stop (the button, or closing the window).
    virtual bool stopRequested() const = 0;
};

// One bounded wait for rows another transaction holds, made of the engine's short lock waits:
// the first conflict starts it and shows `text` on the display (which may be null); after each
// conflict keepWaiting says whether to run the statement again. Ending the wait (end(), or the
// destructor) puts the display back. The display must outlive the wait.
class LockWait {
public:
    LockWait(WaitDisplay* display, const QString& text, std::chrono::milliseconds limit);
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // False when the wait is to be given up: it ran out, or a person asked to stop.
    bool keepWaiting();
    void end();

private:
    WaitDisplay* m_display;
    QString m_text;
    std::chrono::milliseconds m_limit;
    bool m_waiting = false;
    QDeadlineTimer m_deadline;
};

} // namespace ui
