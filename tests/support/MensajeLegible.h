#pragma once

// Whether a window lets a person read the whole message it shows in a scrolling view: a
// word-wrapped label in a QScrollArea, or a text edit.

#include <QString>

class QAbstractScrollArea;
class QWidget;

namespace test {

// What keeps part of the message out of a person's reach: the window beyond the available
// area of its screen, the view beyond the window, a label whose wrapped lines do not fit it, or
// contents that the view's shown scroll bars cannot bring into sight. Empty when every line can
// be read.
QString MensajeFueraDeAlcance(const QWidget& ventana, const QAbstractScrollArea& vista);

// Whether the view shows its whole message at once, without scrolling.
bool MensajeALaVista(const QAbstractScrollArea& vista);

} // namespace test
