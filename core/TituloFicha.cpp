#include "TituloFicha.h"

#include <QFontMetrics>

TituloFicha::TituloFicha(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}

QSize TituloFicha::sizeHint() const
{
    // A wrapping label hints at a width of its own choosing, narrower than the title on one
    // line; the title's own line is the one wanted wherever it fits.
    const QMargins m = contentsMargins();
    const int ancho = fontMetrics().horizontalAdvance(text()) + 2 * margin() + m.left() + m.right();
    return {ancho, heightForWidth(ancho)};
}
