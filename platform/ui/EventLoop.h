#pragma once

class QObject;

namespace ui {

// Lets pending window messages through during a long run (paints, clicks on a progress
// window's cancel button). Never releases a window released with releaseLater by the running
// handler: that waits until the handler has returned to the event loop.
void procesarMensajes();

// Releases a window (or any object) once the running event handler has returned, so that a
// window can leave itself from its own click handler and the handler's remaining steps still
// run on the live window. Safe to call twice.
void releaseLater(QObject& object);

} // namespace ui
