#pragma once

#include "seam/WaitCursor.h"

namespace ui {

// The wait cursor as Qt's application override cursor (a stack, so WaitCursor nests).
class ScreenCursor final : public CursorHandler {
public:
    void showWait() override;
    void restore() override;
};

} // namespace ui
