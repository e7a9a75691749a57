#pragma once

// Whether a line edit shows a text whole, for the tests of every window's amounts and numbers
// (header only: the fixtures library does not link Qt Widgets' styles into every test).

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace test {

// The room a line edit gives its text: the style's contents rectangle less the text margins
// and the edit's own two-pixel side margins, as QLineEdit paints it.
inline int EspacioTexto(const QLineEdit& e)
{
    QStyleOptionFrame opcion;
    opcion.initFrom(&e);
    opcion.lineWidth = e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, &e);
    const QRect contenido = e.style()->subElementRect(QStyle::SE_LineEditContents, &opcion, &e);
    return contenido.width() - e.textMargins().left() - e.textMargins().right() - 4;
}

// Whether `texto`, in the edit's font, fits that room.
inline bool CabeEntero(const QLineEdit& e, const QString& texto)
{
    return e.fontMetrics().horizontalAdvance(texto) <= EspacioTexto(e);
}

} // namespace test
