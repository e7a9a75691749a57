/*
 * Makes form keys move between fields when EnterToTab is on; with it off, every key falls to the
 * standard button.
 */
#include "TvxButton.h"

#include <QKeyEvent>

namespace Asentra {

TvxButton::TvxButton(const QString& texto, QWidget* parent) : QPushButton(texto, parent) {}

void TvxButton::keyPressEvent(QKeyEvent* event)
{
    // Handled keys return without calling the base handler, so Enter never clicks the button while
    // EnterToTab is on.
    if (EnterToTab) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            focusNextChild();
            return;
        case Qt::Key_Up:
            focusPreviousChild();
            return;
        case Qt::Key_Down:
            click();
            return;
        default:
            break;
        }
    }
    QPushButton::keyPressEvent(event);
}

} // namespace Asentra
