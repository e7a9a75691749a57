/*
 * Lays out a picture element. A file or byte blob sets the stored image and clears any field,
 * while a field set afterwards takes precedence and is decoded from the row's bytes on every lay,
 * so the source set last wins.
 */
#include "report/ReportImage.h"

#include "report/ElementContext.h"
#include "report/ReportError.h"
#include "report/ReportRow.h"

#include <QFile>

namespace report {

ReportImage::ReportImage(QString name, const QRectF& geometry)
    : ReportElement(std::move(name), geometry)
{
}

void ReportImage::loadFile(const QString& path)
{
    // The file is read and decoded into a temporary first, so a failure throws and leaves the
    // previous image and field as they were.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError("Cannot read image " + path.toStdString() + ": "
                          + file.errorString().toStdString());
    QImage image;
    if (!image.loadFromData(file.readAll()))
        throw ReportError("Not an image: " + path.toStdString());
    m_image = image;
    m_field.clear();
}

void ReportImage::setData(const QByteArray& bytes)
{
    // Unlike loadFile, bytes that do not decode give a null image without error, and lay then
    // prints nothing for it.
    m_image = QImage::fromData(bytes);
    m_field.clear();
}

void ReportImage::lay(const ElementContext& context, QPointF origin,
                      std::vector<PrintedItem>& out) const
{
    if (!isVisible())
        return;
    const QImage image = m_field.isEmpty()
        ? m_image
        : QImage::fromData(context.row.value(m_field).toByteArray());
    if (image.isNull())
        return;
    PrintedItem item;
    item.kind = PrintedItem::Kind::Image;
    item.name = name();
    item.rect = geometry().translated(origin);
    item.image = image;
    item.stretch = m_stretch;
    out.push_back(std::move(item));
}

} // namespace report
