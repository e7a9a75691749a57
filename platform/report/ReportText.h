#pragma once

#include "report/ReportElement.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace report {

// Base of the elements that print text. Without word wrap the text is one line cut at the
// element's edges; with word wrap it breaks into lines and the element (and its band) grows
// downwards to show all of it.
class ReportText : public ReportElement {
public:
    ReportText(QString name, const QRectF& geometry);

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap) { m_wordWrap = wrap; }

    // The text the element prints for this context.
    virtual QString textFor(const ElementContext& context) const = 0;

    void lay(const ElementContext& context, QPointF origin,
             std::vector<PrintedItem>& out) const override;

protected:
    // A text resolved only once page numbers are known ("%1" page, "%2" pages).
    virtual std::optional<QString> pagePattern() const { return std::nullopt; }

private:
    QFont m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wordWrap = false;
};

} // namespace report
