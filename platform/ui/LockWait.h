#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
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
    // click on the button is heard. Called again and again while the wait lasts; a new text
    // replaces the one shown.
    virtual void showWait(const QString& text) = 0;
    // The wait is over: the window shows what it showed before, without the button.
    virtual void endWait() = 0;
    // Whether a person asked the run to stop (the button, or closing the window).
    virtual bool stopRequested() const = 0;
};

// One bounded wait for something another transaction or process holds: the first call of
// keepWaiting starts it; from `showAfter` on, each call shows `text` on the display (which may
// be null); keepWaiting says whether to try again. A wait that tries without the engine's own
// lock wait paces its tries with pause(), which lets window messages through meanwhile, so the
// window paints and its stop button is heard. Ending the wait (end(), or the destructor) puts
// the display back. The display must outlive the wait.
class LockWait {
public:
    LockWait(WaitDisplay* display, const QString& text, std::chrono::milliseconds limit,
             std::chrono::milliseconds showAfter = std::chrono::milliseconds::zero());
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // False when the wait is to be given up: it ran out, or a person asked to stop (stopped()).
    bool keepWaiting();
    // What the wait says from now on (shown at once while shown).
    void setText(const QString& text);
    // Lets window messages through for `duration`, or less once a person asked to stop.
    void pause(std::chrono::milliseconds duration);
    // The wait was given up because a person asked to stop.
    bool stopped() const { return m_stopped; }
    void end();

private:
    bool shown() const;

    WaitDisplay* m_display;
    QString m_text;
    std::chrono::milliseconds m_limit;
    std::chrono::milliseconds m_showAfter;
    bool m_waiting = false;
    bool m_shown = false;
    bool m_stopped = false;
    QDeadlineTimer m_deadline;
    QElapsedTimer m_started;
};

} // namespace ui
