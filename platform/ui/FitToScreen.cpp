#include "ui/FitToScreen.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// The screen the window is on: the one under its middle, else the one Qt gave it.
QScreen* screenOf(const QWidget& window)
{
    if (QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center()))
        return screen;
    return window.screen();
}

// `start`, moved as little as it takes for `length` to lie within [low, high); where it is
// longer, it starts at `low`.
int within(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

class FitWhenShown : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog))
                fitToScreen(*widget);
        }
        return false;
    }
};

} // namespace

void fitToScreen(QWidget& window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Known once the window has been on a screen with a frame; until then taken as none.
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    const QSize frame = outer.size() - inner.size();

    const QSize size = inner.size().boundedTo(area.size() - frame).expandedTo(window.minimumSize());
    if (size != inner.size())
        window.resize(size);
    const QSize whole = size + frame;
    const QPoint corner(within(outer.x(), whole.width(), area.left(), area.left() + area.width()),
                        within(outer.y(), whole.height(), area.top(), area.top() + area.height()));
    if (corner != outer.topLeft())
        window.move(corner);
}

void fitWindowsWhenShown(QApplication& application)
{
    application.installEventFilter(new FitWhenShown(&application));
}

} // namespace ui
