/*
 * Draws laid-out pages onto painters, paged devices, images and pictures. paintPage is the single
 * drawing routine: it maps millimetres to device pixels through MmMapper and dispatches each item
 * by kind. print and writePdf set an A4, zero-margin page layout and hand the device to paintAll,
 * which walks the chosen page range; pageImage and pagePicture wrap paintPage for one page.
 */
#include "report/ReportPainter.h"

#include "report/ReportError.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;

// Scales millimetres by dpi / 25.4 per axis. Example: at 600 dpi, 10 mm becomes about 236 device
// pixels.
class MmMapper {
public:
    MmMapper(double dpiX, double dpiY) : m_x(dpiX / kMmPerInch), m_y(dpiY / kMmPerInch) {}
    QPointF point(QPointF mm) const { return {mm.x() * m_x, mm.y() * m_y}; }
    QRectF rect(const QRectF& mm) const { return {point(mm.topLeft()), point(mm.bottomRight())}; }
    double width(double mm) const { return mm * m_x; }

private:
    double m_x;
    double m_y;
};

QPen penFor(const PrintedItem& item, const MmMapper& map)
{
    // A zero or negative width means no outline; otherwise the pen is at least one device pixel so
    // thin rules stay visible.
    if (item.penWidth <= 0)
        return Qt::NoPen;
    QPen pen(item.penColor);
    pen.setWidthF(std::max(1.0, map.width(item.penWidth)));
    return pen;
}

void drawText(QPainter& painter, const PrintedItem& item, const MmMapper& map)
{
    painter.setFont(item.font);
    painter.setPen(item.color);
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    // Unwrapped text is one line, vertically placed by its alignment or at the top when none is
    // given.
    if (!item.wrapped) {
        // One line, cut at the element's edges.
        const Qt::Alignment vertical = item.alignment & Qt::AlignVertical_Mask;
        painter.drawText(map.rect(item.rect), int(horizontal | (vertical ? vertical : Qt::AlignTop)),
                         item.lines.value(0));
        return;
    }
    // Each wrapped line gets its own rect, lineHeight below the previous, and is not clipped, so
    // text may run past the item's rect.
    for (qsizetype i = 0; i < item.lines.size(); ++i) {
        const QRectF line(item.rect.left(), item.rect.top() + item.lineHeight * double(i),
                          item.rect.width(), item.lineHeight);
        painter.drawText(map.rect(line), int(horizontal | Qt::AlignTop | Qt::TextDontClip),
                         item.lines[i]);
    }
}

void drawImage(QPainter& painter, const PrintedItem& item, const MmMapper& map)
{
    QRectF target = map.rect(item.rect);
    // Without stretch the picture is scaled to fit and centred. Example: a 200x100 image in a
    // 100x100 target draws 100x50 with 25 spare above and below.
    if (!item.stretch) {
        const QSizeF size = QSizeF(item.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center().x() - size.width() / 2,
                        target.center().y() - size.height() / 2, size.width(), size.height());
    }
    painter.drawImage(target, item.image);
}

void beginOrThrow(QPainter& painter, QPaintDevice& device)
{
    if (!painter.begin(&device))
        throw ReportError("Cannot open the device to print the report");
}

// Pages from..to (1-based, inclusive; 0 for all).
void paintAll(const ReportDocument& document, QPagedPaintDevice& device, int from, int to)
{
    // Converts the 1-based inclusive range to a half-open index range, clamping the end to the
    // page count. Example: 2 to 3 of 5 pages draws indexes 1 and 2.
    const std::size_t first = from > 0 ? static_cast<std::size_t>(from - 1) : 0;
    const std::size_t last = to > 0 ? std::min(static_cast<std::size_t>(to), document.pages.size())
                                    : document.pages.size();
    QPainter painter;
    beginOrThrow(painter, device);
    for (std::size_t i = first; i < last; ++i) {
        // A new device page is started before every page but the first, since begin already
        // supplies one.
        if (i > first && !device.newPage())
            throw ReportError("Cannot start a new page while printing the report");
        ReportPainter::paintPage(painter, document.pages[i], device.logicalDpiX(),
                                 device.logicalDpiY());
    }
    if (!painter.end())
        throw ReportError("Cannot finish printing the report");
}

QPageLayout::Orientation orientationOf(const ReportDocument& document)
{
    // Landscape when the first page is wider than tall; an empty document is portrait.
    if (!document.pages.empty())
        if (const QSizeF size = document.pages.front().paperSize; size.width() > size.height())
            return QPageLayout::Landscape;
    return QPageLayout::Portrait;
}

} // namespace

void ReportPainter::paintPage(QPainter& painter, const ReportPage& page, double dpiX, double dpiY)
{
    const MmMapper map(dpiX, dpiY);
    // save and restore keep the caller's painter state, since pen, brush and hints are changed for
    // each item.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PrintedBand& band : page.bands)
        for (const PrintedItem& item : band.items) {
            painter.setPen(penFor(item, map));
            // An invalid brush colour means the shape is not filled.
            painter.setBrush(item.brush.isValid() ? QBrush(item.brush) : QBrush(Qt::NoBrush));
            switch (item.kind) {
            case PrintedItem::Kind::Text:
                drawText(painter, item, map);
                break;
            case PrintedItem::Kind::Rectangle:
                painter.drawRect(map.rect(item.rect));
                break;
            case PrintedItem::Kind::Ellipse:
                painter.drawEllipse(map.rect(item.rect));
                break;
            case PrintedItem::Kind::Line:
                painter.drawLine(map.point(item.rect.topLeft()), map.point(item.rect.bottomRight()));
                break;
            case PrintedItem::Kind::Image:
                drawImage(painter, item, map);
                break;
            }
        }
    painter.restore();
}

void ReportPainter::print(const ReportDocument& document, QPagedPaintDevice& device)
{
    // Margins are zero because the report's own margins are already in item positions.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientationOf(document),
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    paintAll(document, device, 0, 0);
}

void ReportPainter::print(const ReportDocument& document, QPrinter& printer)
{
    // Full page makes the printer's origin the physical paper corner, matching paintPage's
    // millimetre origin.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientationOf(document),
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Only an explicit page range from the print dialog limits the pages; any other choice prints
    // all.
    const bool range = printer.printRange() == QPrinter::PageRange;
    paintAll(document, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}

void ReportPainter::writePdf(const ReportDocument& document, const QString& path,
                             const QString& title)
{
    QPdfWriter writer(path);
    // QPdfWriter is a paged device, so this goes through the generic print at 600 dpi.
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Travesan"));
    print(document, writer);
}

QImage ReportPainter::pageImage(const ReportPage& page, double dpi)
{
    // Example: an A4 page at 96 dpi is about 794 by 1123 pixels, with 3780 dots per metre.
    const double scale = dpi / kMmPerInch;
    QImage image(static_cast<int>(std::lround(page.paperSize.width() * scale)),
                 static_cast<int>(std::lround(page.paperSize.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = static_cast<int>(std::lround(scale * 1000.0));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // Filled white first, since the page's items paint no background.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dpi, dpi);
    return image;
}

QPicture ReportPainter::pagePicture(const ReportPage& page)
{
    QPicture picture;
    QPainter painter(&picture);
    paintPage(painter, page, picture.logicalDpiX(), picture.logicalDpiY());
    // The painter is ended before returning so the recording is complete.
    painter.end();
    return picture;
}

} // namespace report
