#pragma once

class QAbstractScrollArea;
class QLabel;
class QScrollArea;
class QWidget;

namespace ui {

// A window that shows a message in a scrolling view shows it whole where its screen has room:
// the window grows by what the view hides of the message, first in width (a word wider than the
// view, such as a folder's path), then in height, never beyond the available area of its
// screen, and moves to stay on that area. What still does not fit then scrolls in the view. The
// window never shrinks. `view` is a QScrollArea over a word-wrapped label (scrollingView) or a
// read-only text edit that wraps at its width.
//
// For a window being shown (its showEvent), or shown already: its layout has given the view
// its size, and a resize lays the window out again at once.
void growToShowWhole(QWidget& window, QAbstractScrollArea& view);

// A frameless view of `label`, a word-wrapped label, that scrolls through it where it is
// taller or wider than the view; the label keeps the background it stands on.
QScrollArea* scrollingView(QLabel& label, QWidget* parent);

} // namespace ui
