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
    // line; the title's own line is the one wanted wherever it fits. Measured as the label lays
    // its text out: the advance rounded to whole pixels can fall short of the line by a
    // fraction, and the painter then wraps the last word.
    const QMargins m = contentsMargins();
    const QRect linea = fontMetrics().boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                                   int(alignment()), text());
    const int ancho = linea.width() + 2 * margin() + m.left() + m.right();
    return {ancho, heightForWidth(ancho)};
}
