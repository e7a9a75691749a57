/*
 * Draws grid column titles over a configurable number of lines and sets grid row heights.
 * SetLineasTitulo stores the count and resizes the header; paintSection wraps each title with
 * TituloEnLineas for the style to draw, and sectionSizeFromContents makes sections tall enough.
 */
#include "AspectoRejilla.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace {

// Space the style leaves around a title's text.
constexpr int kMargen = 6;

} // namespace

CabeceraRejilla::CabeceraRejilla(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

void CabeceraRejilla::SetLineasTitulo(int lineas)
{
    // Counts below 1 become 1; 2 lines with a font height of 15 need 36 pixels.
    m_lineas = std::max(1, lineas);
    setMinimumHeight(m_lineas * fontMetrics().height() + kMargen);
    updateGeometries();
    viewport()->update();
}

QString CabeceraRejilla::TituloEnLineas(const QString& titulo, int ancho) const
{
    if (m_lineas <= 1)
        return titulo;
    const QFontMetrics metricas = fontMetrics();
    QStringList lineas;
    QString actual;
    for (const QString& palabra : titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString junto = actual.isEmpty() ? palabra : actual + QLatin1Char(' ') + palabra;
        // The last line takes whatever is left; the style elides it.
        if (actual.isEmpty() || metricas.horizontalAdvance(junto) <= ancho
            || lineas.size() == m_lineas - 1) {
            actual = junto;
            continue;
        }
        lineas << actual;
        actual = palabra;
    }
    if (!actual.isEmpty())
        lineas << actual;
    return lineas.join(QLatin1Char('\n'));
}

void CabeceraRejilla::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (m_lineas <= 1 || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader opcion;
    initStyleOption(&opcion);
    initStyleOptionForIndex(&opcion, logicalIndex);
    opcion.rect = rect;
    opcion.textAlignment = defaultAlignment();
    // The margin is taken off so wrapping matches the text area the style leaves.
    opcion.text = TituloEnLineas(opcion.text, rect.width() - kMargen);
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opcion, painter, this);
    painter->restore();
}

QSize CabeceraRejilla::sectionSizeFromContents(int logicalIndex) const
{
    QSize tamano = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (m_lineas > 1)
        tamano.setHeight(std::max(tamano.height(), m_lineas * fontMetrics().height() + kMargen));
    return tamano;
}

int AltoFilaNormal(const QTableView& rejilla)
{
    return rejilla.fontMetrics().height() + 6;
}

void FijarAltoFilas(QTableView& rejilla, int porcentaje)
{
    // A minimum of 1 keeps small percentages from being raised to the header's minimum section
    // size.
    rejilla.verticalHeader()->setMinimumSectionSize(1);
    // A font height of 14 gives a normal row of 20 and, at 115 %, 23 after integer division.
    rejilla.verticalHeader()->setDefaultSectionSize(AltoFilaNormal(rejilla) * porcentaje / 100);
}
