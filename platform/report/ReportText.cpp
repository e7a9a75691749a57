/*
 * Lays a text element out as one printed text item, wrapped through TextMeasure when word wrap is
 * on. Derived classes supply the text through textFor.
 */
#include "report/ReportText.h"

#include "report/ElementContext.h"
#include "report/TextMeasure.h"

#include <algorithm>

namespace report {

ReportText::ReportText(QString name, const QRectF& geometry)
    : ReportElement(std::move(name), geometry)
{
    m_font.setPointSizeF(9);
}

void ReportText::lay(const ElementContext& context, QPointF origin,
                     std::vector<PrintedItem>& out) const
{
    if (!isVisible())
        return;
    PrintedItem item;
    item.kind = PrintedItem::Kind::Text;
    item.name = name();
    item.font = m_font;
    item.color = m_color;
    item.alignment = m_alignment;
    item.wrapped = m_wordWrap;
    // Kept on the item so that page numbers can be filled in after all pages are known.
    item.pagePattern = pagePattern();
    item.lineHeight = TextMeasure::lineHeight(m_font);
    const QString text = textFor(context);
    item.lines = m_wordWrap ? TextMeasure::wrap(text, m_font, geometry().width())
                            : QStringList{text};
    QRectF rect = geometry().translated(origin);
    // Only wrapped text grows, and it never shrinks below its geometry: 3 lines of 4 mm in a 10 mm
    // element give 12 mm.
    if (m_wordWrap)
        rect.setHeight(std::max(rect.height(), item.lineHeight * double(item.lines.size())));
    item.rect = rect;
    out.push_back(std::move(item));
}

} // namespace report
