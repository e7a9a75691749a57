#pragma once

namespace ui {

// How the wait cursor reaches the screen. platform/ui installs the Qt override cursor; without
// a handler (headless tools, tests of the non-widget layers) nothing is shown.
class CursorHandler {
public:
    virtual ~CursorHandler() = default;
    virtual void showWait() = 0;   // push the wait cursor (the SQL-wait cursor, the hourglass)
    virtual void restore() = 0;    // pop what the matching showWait pushed
};

// Installs the handler (not owned; nullptr: none). Change it only while no WaitCursor lives,
// or a restore would reach a handler that never showed the cursor.
void setCursorHandler(CursorHandler* handler);

// Shows the wait cursor while alive, also while an exception unwinds a long database step.
// Nestable: the default cursor returns when the outermost one ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// How many WaitCursor objects are alive.
int waitCursorDepth();

} // namespace ui
