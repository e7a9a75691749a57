/*
 * Each showWait pushes a wait cursor on Qt's override stack; each restore pops one.
 */
#include "ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

void ScreenCursor::showWait() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void ScreenCursor::restore() { QGuiApplication::restoreOverrideCursor(); }

} // namespace ui
