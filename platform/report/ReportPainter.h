#pragma once

#include "report/ReportDocument.h"

#include <QImage>
#include <QPicture>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Draws laid-out pages. Millimetres become device pixels at the device's own resolution;
// fonts keep their point sizes. Painting reads the pages only: it runs no hook and changes no
// total, so a document may be drawn any number of times.
class ReportPainter {
public:
    // Draws one page with the painter's origin at the top left corner of the paper.
    static void paintPage(QPainter& painter, const ReportPage& page, double dpiX, double dpiY);

    // Every page onto a paged device (QPdfWriter, QPrinter), paper A4 in the orientation of the
    // first page, no device margins (the report keeps its own). Throws ReportError when the
    // device cannot be opened (unwritable file, printer not available).
    static void print(const ReportDocument& document, QPagedPaintDevice& device);
    // The same onto a printer, whose paper origin is the physical corner; only the page range
    // chosen in the printer, when one was chosen.
    static void print(const ReportDocument& document, QPrinter& printer);
    // A PDF file; throws ReportError when it cannot be written.
    static void writePdf(const ReportDocument& document, const QString& path,
                         const QString& title = {});

    // A page as a picture at dpi dots per inch on white (previews, thumbnails).
    static QImage pageImage(const ReportPage& page, double dpi);
    // A page recorded as a picture, to replay on any device.
    static QPicture pagePicture(const ReportPage& page);
};

} // namespace report
