#pragma once

#include "report/PrintedItem.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace report {

struct ElementContext;

// Something placed on a band. Its geometry is in millimetres: left from the left margin, top
// from the top of its band. Elements belong to their band; before-print hooks may change them
// (text, font, visibility), and the change stays until changed again.
class ReportElement {
public:
    ReportElement(QString name, const QRectF& geometry);
    virtual ~ReportElement();
    ReportElement(const ReportElement&) = delete;
    ReportElement& operator=(const ReportElement&) = delete;

    const QString& name() const { return m_name; }
    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF& geometry) { m_geometry = geometry; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Appends what the element prints when its band's top left corner is at origin
    // (millimetres on the paper). An item may reach below the geometry: the band grows.
    virtual void lay(const ElementContext& context, QPointF origin,
                     std::vector<PrintedItem>& out) const = 0;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
};

} // namespace report
