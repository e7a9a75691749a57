#include "ui/WholeMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// What `view` hides of its contents at the size it has now: the width and height they need
// beyond its viewport.
QSize hidden(const QAbstractScrollArea& view)
{
    const QSize shown = view.viewport()->size();
    QSize needed = shown;
    if (const auto* area = qobject_cast<const QScrollArea*>(&view); area && area->widget()) {
        const QWidget& contents = *area->widget();
        // A wrapped label is never narrower than its widest word.
        const int width = std::max(shown.width(), contents.minimumSizeHint().width());
        needed = {width, contents.hasHeightForWidth() ? contents.heightForWidth(width)
                                                      : contents.sizeHint().height()};
    } else if (const auto* text = qobject_cast<const QTextEdit*>(&view)) {
        // The document's size lays the whole text out at the view's width: a long text is
        // otherwise laid out lazily, and its scroll range only estimated.
        needed.setHeight(static_cast<int>(std::ceil(text->document()->size().height())));
    }
    return (needed - shown).expandedTo(QSize(0, 0));
}

// The window manager's frame around the window: known once it was mapped; before, room for a
// title bar.
QMargins frameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    if (margins.isNull())
        margins.setTop(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    return margins;
}

// Lays the window out at once, its view included: a view shows or hides its scroll bars only on
// a layout request, which a change of their range merely posts.
void layOutNow(QWidget& window, QAbstractScrollArea& view)
{
    if (QLayout* layout = window.layout())
        layout->activate();
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&view, &request);
}

void resizeNow(QWidget& window, QAbstractScrollArea& view, const QSize& size)
{
    window.resize(size);
    layOutNow(window, view);
}

} // namespace

void growToShowWhole(QWidget& window, QAbstractScrollArea& view)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QMargins frame = frameMargins(window);
    const QRect available = screen->availableGeometry().marginsRemoved(frame);
    const QSize largest = available.size().expandedTo(window.size());
    const QRect before = window.geometry();
    layOutNow(window, view);

    // Width first: a wider view wraps the text into fewer lines. Twice, as the scroll bars
    // that go away leave the view room of their own.
    for (int round = 0; round < 2; ++round) {
        const int lackingWidth = hidden(view).width();
        if (lackingWidth > 0)
            resizeNow(window, view, (window.size() + QSize(lackingWidth, 0)).boundedTo(largest));
        const int lackingHeight = hidden(view).height();
        if (lackingHeight > 0)
            resizeNow(window, view, (window.size() + QSize(0, lackingHeight)).boundedTo(largest));
    }
    if (window.size() == before.size())
        return;

    // Grown about its centre, then pushed back onto the screen's available area.
    QRect placed(QPoint(), window.size());
    placed.moveCenter(before.center());
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              std::max(available.top(), available.bottom() + 1 - placed.height())));
    window.setGeometry(placed);
}

QScrollArea* scrollingView(QLabel& label, QWidget* parent)
{
    auto* view = new QScrollArea(parent);
    view->setObjectName(label.objectName() + QStringLiteral("Vista"));
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(true);
    view->setWidget(&label);
    // Transparent: the panel it stands on shows through.
    view->viewport()->setAutoFillBackground(false);
    label.setAutoFillBackground(false);
    return view;
}

} // namespace ui
