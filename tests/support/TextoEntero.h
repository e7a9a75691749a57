#pragma once

// Whether a text shows whole on a window: a line edit's amount or number, a label's wrapped or
// middle-shortened text.

#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

class QLabel;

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

// Whether `label` shows `texto` whole, as a person reads it on the window: its lines, wrapped at
// the label's width, fit inside the label; and the label says `texto` itself, or a version of it
// shortened in the middle of a word ("…") with the whole text as its tooltip. Empty when so;
// otherwise what is wrong.
QString TextoNoEntero(const QLabel& label, const QString& texto);

} // namespace test
