/*
 * Thin wrappers over Qt's event processing and deferred object deletion.
 */
#include "ui/EventLoop.h"

#include <QCoreApplication>
#include <QObject>

namespace ui {

void procesarMensajes() { QCoreApplication::processEvents(); }

void releaseLater(QObject& object) { object.deleteLater(); }

} // namespace ui
