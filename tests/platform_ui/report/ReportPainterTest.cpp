/*
 * Tests that ReportPainter turns a laid-out ReportDocument into a PDF file, a raster page image
 * and a replayable QPicture. Each test builds a Report, calls layout() and passes the document or
 * one of its pages to a static ReportPainter function. The PDF is read back through the pdftotext
 * and pdfinfo command-line tools to check the texts of each page and the page size. Raster output
 * is checked by sampling pixel colours at positions given in millimetres.
 */
#include "ReportTestData.h"

#include "report/ReportImage.h"
#include "report/ReportLabel.h"
#include "report/ReportPageNumber.h"
#include "report/ReportPainter.h"
#include "report/ReportShape.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

QString pdfText(const QString& path)
{
    // Runs pdftotext with -layout and "-" as the output, so the text comes on stdout and pages are
    // split by form feeds. On a timeout (30 s) or a non-zero exit it returns a marker holding the
    // tool's stderr instead of failing, so the assertions that follow print that message.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QImage solidImage(QColor color)
{
    // A 40 by 20 pixel image of one colour, used both as a file on disk and as encoded bytes.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The colour at a point given in millimetres of a page drawn at 100 dpi.
QColor colourAt(const QImage& page, QPointF mm)
{
    // Millimetres become pixels as mm / 25.4 * 100, truncated; for example 30 mm gives 118.1,
    // which becomes pixel 118.
    return page.pixelColor(int(mm.x() / 25.4 * 100), int(mm.y() / 25.4 * 100));
}

TEST(ReportPainter, PdfHoldsTheTextsOfEveryPage)
{
    auto rows = reporttest::journalRows();
    Report report;
    reporttest::buildJournalReport(report);
    report.setData(rows.get());
    report.pageSetup().orientation = QPageLayout::Landscape;
    report.pageHeader().setHeight(10);
    report.pageHeader().add<ReportLabel>("Titulo", QRectF(0, 0, 120, 6),
                                         "Traspaso Contable de Compras");
    report.pageHeader().add<ReportPageNumber>("Pagina", QRectF(200, 0, 60, 6), "Página %1 de %2");
    // The page header and the journal bands no longer fit on one landscape page once the detail
    // band is 40 mm high.
    report.detail().setHeight(40);   // two pages in landscape
    const ReportDocument document = report.layout();
    ASSERT_EQ(document.pageCount(), 2);

    QTemporaryDir dir;
    const QString path = dir.filePath("listado.pdf");
    ReportPainter::writePdf(document, path, "Listado");
    // Drawing the same pages again must give the same texts: painting changes nothing.
    ReportPainter::writePdf(document, path, "Listado");

    const QString text = pdfText(path);
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    // Page 1 holds type A: the invoice 1 sum 30.50 (10 + 20.5) and the type sum 35.75 (10 + 20.5 +
    // 5.25).
    for (const char* expected : {"Traspaso Contable de Compras", "Página 1 de 2", "4300001",
                                    "30.50", "35.75"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected << "\n"
                                                 << pages[0].toStdString();
    // The grand total 41.75 is the sum of all six amounts.
    for (const char* expected : {"Página 2 de 2", "Total general", "41.75"})
        EXPECT_TRUE(pages[1].contains(QString::fromUtf8(expected))) << expected << "\n"
                                                 << pages[1].toStdString();
    // The grand total must appear exactly once, so the summary is printed on the last page only.
    EXPECT_EQ(text.count("41.75"), 1);

    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // A4 in landscape is 842 by 595 points; the regex allows any run of spaces after the label.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size: +842 x 595 pts \\(A4\\)")))
        << info.toStdString();
}

TEST(ReportPainter, PdfToAnUnwritablePathThrows)
{
    Report report;
    // The summary band gives the document something to paint.
    report.summary().setHeight(5);
    const ReportDocument document = report.layout();
    // /proc cannot hold new folders, so creating the file fails and writePdf must throw
    // ReportError.
    EXPECT_THROW(ReportPainter::writePdf(document, "/proc/no-such-folder/listado.pdf"),
                 ReportError);
}

TEST(ReportPainter, ImagesComeFromFilesBlobsAndBlobFields)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.png");
    ASSERT_TRUE(solidImage(Qt::red).save(logo));
    QByteArray blue;
    QBuffer buffer(&blue);
    buffer.open(QIODevice::WriteOnly);
    // The blue image is encoded as BMP into a byte array through a QBuffer, giving a blob for both
    // setData and the data field.
    solidImage(Qt::blue).save(&buffer, "BMP");

    MemoryReportData rows({"Logotipo"});
    rows.addRow({blue});
    rows.addRow({QByteArray()});   // an empty blob prints nothing
    Report report;
    report.setData(&rows);
    // With 10 mm margins, band rectangles are shifted by 10 mm. The header images land at x 10..50
    // and 60..100, y 10..30. The detail rows start after the 30 mm header, at y 40 and y 65.
    report.pageSetup().margins = QMarginsF(10, 10, 10, 10);
    report.pageHeader().setHeight(30);
    report.pageHeader().add<ReportImage>("DeFichero", QRectF(0, 0, 40, 20)).loadFile(logo);
    report.pageHeader().add<ReportImage>("DeBytes", QRectF(50, 0, 40, 20)).setData(blue);
    report.detail().setHeight(25);
    report.detail().add<ReportImage>("DeCampo", QRectF(0, 0, 40, 20)).setField("Logotipo");
    auto& frame = report.detail().add<ReportShape>("Marco", QRectF(100, 0, 40, 20),
                                                   ReportShape::Shape::Rectangle);
    frame.setBrush(Qt::green);

    const ReportDocument document = report.layout();
    // The first page is rasterised at 100 dpi, matching colourAt.
    const QImage page = ReportPainter::pageImage(document.pages.front(), 100);

    EXPECT_EQ(colourAt(page, {30, 20}), QColor(Qt::red));     // file, header at 10 mm
    EXPECT_EQ(colourAt(page, {80, 20}), QColor(Qt::blue));    // bytes
    // y 50 lies in the first detail row's image (40..60). y 75 lies in the second row's image
    // (65..85), which stays white because that row's blob is empty.
    EXPECT_EQ(colourAt(page, {30, 50}), QColor(Qt::blue));    // field of the first row
    EXPECT_EQ(colourAt(page, {30, 75}), QColor(Qt::white));   // empty field of the second
    // The frame spans x 110..150 in the second detail row.
    EXPECT_EQ(colourAt(page, {130, 75}), QColor(Qt::green));
    // Loading a file that does not exist throws at once, before any painting.
    EXPECT_THROW(ReportImage("X", QRectF()).loadFile(dir.filePath("falta.png")), ReportError);
}

TEST(ReportPainter, PicturePageReplaysTheSameDrawing)
{
    Report report;
    report.summary().setHeight(30);
    report.summary().add<ReportShape>("Barra", QRectF(0, 0, 50, 20), ReportShape::Shape::Rectangle)
        .setBrush(Qt::darkCyan);
    const ReportDocument document = report.layout();

    const QPicture picture = ReportPainter::pagePicture(document.pages.front());
    QImage replayed(100, 100, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    QPainter painter(&replayed);
    painter.drawPicture(0, 0, picture);
    painter.end();

    // Converts millimetres to pixels at the picture's own logical DPI, so the sample is taken 20
    // mm in on each axis, inside the 50 by 20 mm bar.
    const double px = picture.logicalDpiX() / 25.4;
    EXPECT_EQ(replayed.pixelColor(int(20 * px), int(20 * px)), QColor(Qt::darkCyan));
}

} // namespace
