#include "seam/WaitCursor.h"

namespace ui {

namespace {
CursorHandler* g_cursor = nullptr;   // test seam: installed by platform/ui
int g_depth = 0;                     // UI thread only, like every window of the system
}

void setCursorHandler(CursorHandler* handler) { g_cursor = handler; }

WaitCursor::WaitCursor()
{
    ++g_depth;
    if (g_cursor)
        g_cursor->showWait();
}

WaitCursor::~WaitCursor()
{
    --g_depth;
    if (g_cursor)
        g_cursor->restore();
}

int waitCursorDepth() { return g_depth; }

} // namespace ui
