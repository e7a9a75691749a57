#pragma once

#include "report/ReportElement.h"

#include <QByteArray>
#include <QImage>

namespace report {

// A picture: from a file, from image bytes (a blob), or from a blob field of the band's row.
// Bytes that are not an image print nothing (an empty logo field is common); a file that
// cannot be read throws ReportError.
class ReportImage : public ReportElement {
public:
    ReportImage(QString name, const QRectF& geometry);

    void loadFile(const QString& path);
    void setData(const QByteArray& bytes);
    void setField(const QString& fieldName) { m_field = fieldName; }
    // True: fills the geometry; false: keeps the picture's proportions, centred.
    void setStretch(bool stretch) { m_stretch = stretch; }

    void lay(const ElementContext& context, QPointF origin,
             std::vector<PrintedItem>& out) const override;

private:
    QImage m_image;
    QString m_field;
    bool m_stretch = true;
};

} // namespace report
