#pragma once

class QApplication;
class QWidget;

namespace ui {

// A window opens within the available area of the screen it opens on (the screen less its
// panels and task bars), whatever size it was made at and wherever it was put: larger than that
// area, it is made smaller, down to its minimum size; then it is moved, as little as it takes,
// so that the whole of it lies on the area, its frame too where the platform tells it; where
// even its minimum is larger, its top-left corner is on the area. A maximized or full-screen
// window is left to the platform.
//
// For a window being shown (its show event), or shown already.
void fitToScreen(QWidget& window);

// Fits every window and dialog of `application` each time it is shown: one filter on the
// application object, so that the program's windows, the modal ones and those of a loaded
// module (which share the application object) open on the screen alike. Menus, lists that drop
// down and tool tips place themselves. ui::Application installs it.
void fitWindowsWhenShown(QApplication& application);

} // namespace ui
