/*
 * Checks whether a scrolling view lets a person reach the whole message, by comparing the size of
 * the contents (from contenido) with the viewport plus the range of each shown scroll bar.
 * MensajeFueraDeAlcance gathers every failing condition into one text joined by "; ", while
 * MensajeALaVista only asks whether the contents fit the viewport with no scrolling. Both read
 * widget sizes as they stand, so the window must already be laid out.
 */
#include "MensajeLegible.h"

#include "TextoEntero.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace test {

namespace {

// The size the view's contents take: the label it scrolls, or the text laid out at its width.
QSize contenido(const QAbstractScrollArea& vista)
{
    // A scroll area reports its widget's size; one with no widget set falls through to the
    // viewport.
    if (const auto* area = qobject_cast<const QScrollArea*>(&vista); area && area->widget())
        return area->widget()->size();
    if (const auto* texto = qobject_cast<const QTextEdit*>(&vista)) {
        // The document's size is fractional, and rounding up counts a partly shown line or column
        // as out of reach, e.g. a width of 200.3 becomes 201.
        const QSizeF tamano = texto->document()->size();
        return {static_cast<int>(std::ceil(tamano.width())), static_cast<int>(std::ceil(tamano.height()))};
    }
    // Any other view counts as exactly filling its viewport, so it never shows overflow.
    return vista.viewport()->size();
}

QString rect(const QRect& r)
{
    return QStringLiteral("%1x%2 en (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// What of `tamano` the scroll bar leaves out of reach in its direction.
int fueraDeAlcance(const QScrollBar& barra, int visible, int tamano)
{
    // A hidden bar scrolls nothing, so only the visible extent is reachable; a shown bar adds its
    // maximum, e.g. a viewport of 300 with a maximum of 150 reaches 450.
    const int alcance = visible + (barra.isVisible() ? barra.maximum() : 0);
    return tamano - alcance;
}

} // namespace

QString MensajeFueraDeAlcance(const QWidget& ventana, const QAbstractScrollArea& vista)
{
    QStringList faltas;
    const QRect pantalla = ventana.screen()->availableGeometry();
    // The frame geometry includes the window's decorations, so a title bar beyond the available
    // area also counts.
    if (!pantalla.contains(ventana.frameGeometry()))
        faltas << QStringLiteral("la ventana ocupa %1, la pantalla da %2").arg(rect(ventana.frameGeometry()), rect(pantalla));
    const QRect enVentana(vista.mapTo(&ventana, QPoint(0, 0)), vista.size());
    // A viewport with no height shows nothing, even when the view lies inside the window.
    if (!ventana.rect().contains(enVentana) || vista.viewport()->height() <= 0)
        faltas << QStringLiteral("la vista ocupa %1 de una ventana de %2x%3")
                      .arg(rect(enVentana))
                      .arg(ventana.width())
                      .arg(ventana.height());
    // Only a label inside a scroll area is checked for wrapped lines; an empty result from
    // TextoNoEntero means they fit.
    if (const auto* area = qobject_cast<const QScrollArea*>(&vista))
        if (const auto* etiqueta = qobject_cast<const QLabel*>(area->widget()))
            if (const QString falta = TextoNoEntero(*etiqueta, etiqueta->text()); !falta.isEmpty())
                faltas << falta;
    const QSize tamano = contenido(vista);
    const QSize visible = vista.viewport()->size();
    const int ancho = fueraDeAlcance(*vista.horizontalScrollBar(), visible.width(), tamano.width());
    const int alto = fueraDeAlcance(*vista.verticalScrollBar(), visible.height(), tamano.height());
    // Negative shortfalls are clamped to zero in the text, so only the direction that overflows
    // shows a number, e.g. 0x40.
    if (ancho > 0 || alto > 0)
        faltas << QStringLiteral("el texto ocupa %1x%2 y las barras no alcanzan %3x%4 de él")
                      .arg(tamano.width())
                      .arg(tamano.height())
                      .arg(std::max(ancho, 0))
                      .arg(std::max(alto, 0));
    return faltas.join(QStringLiteral("; "));
}

bool MensajeALaVista(const QAbstractScrollArea& vista)
{
    const QSize tamano = contenido(vista);
    const QSize visible = vista.viewport()->size();
    // Equal sizes count as fitting, and the scroll bars play no part here.
    return tamano.width() <= visible.width() && tamano.height() <= visible.height();
}

} // namespace test
