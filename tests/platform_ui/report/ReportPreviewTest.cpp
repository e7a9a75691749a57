/*
 * Tests ReportPreview, the widget that shows a ReportDocument page by page. It covers the first,
 * previous, next and last actions, the thumbnail list, the status texts, text search, zoom and
 * printing. threePages builds a 60-row document that spans three pages and shows each page number
 * in its header. ScriptedPreview overrides choosePrinter so printing writes a PDF file without a
 * dialog, and overrides save to count calls.
 */
#include "ReportTestData.h"

#include "report/ReportDataText.h"
#include "report/ReportPageNumber.h"
#include "report/ReportPreview.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Three pages, each with its number in the page header.
ReportDocument threePages()
{
    MemoryReportData rows({"Linea"});
    // Sixty rows of 12 mm detail, under a 10 mm header, give three pages.
    for (int i = 1; i <= 60; ++i)
        rows.addRow({i});
    Report report;
    report.setData(&rows);
    report.pageHeader().setHeight(10);
    report.pageHeader().add<ReportPageNumber>("Pagina", QRectF(0, 0, 60, 6), "Página %1 de %2");
    report.detail().setHeight(12);
    report.detail().add<ReportDataText>("Linea", QRectF(0, 0, 20, 5), "Linea");
    return report.layout();
}

// Prints to a PDF file instead of asking; records saves.
class ScriptedPreview : public ReportPreview {
public:
    // Output path for printing; it must be set before print is triggered.
    QString pdf;
    int saves = 0;
    void save() override { ++saves; }

protected:
    bool choosePrinter(QPrinter& printer) override
    {
        // Returning true after setting PDF output makes printing proceed straight to the file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
};

TEST(ReportPreview, MovesBetweenPagesAndKeepsCommandsInStep)
{
    ReportPreview preview;
    preview.setDocument(threePages());
    preview.show();
    ASSERT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(preview.thumbnails()->count(), 3);

    struct Step {
        QAction* action;
        int page;
    };
    // Each step triggers one action and gives the page it must land on; the steps are run in
    // order, starting from page 1.
    const Step steps[] = {{preview.nextAction(), 2}, {preview.lastAction(), 3},
                          {preview.previousAction(), 2}, {preview.firstAction(), 1}};
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_FALSE(preview.previousAction()->isEnabled());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        step.action->trigger();
        EXPECT_EQ(preview.currentPage(), step.page);
        // Status slot 0 holds the page text, and the thumbnail row is zero-based.
        EXPECT_EQ(preview.statusText(0), QString("Página %1 de 3").arg(step.page));
        EXPECT_EQ(preview.thumbnails()->currentRow(), step.page - 1);
        EXPECT_EQ(preview.firstAction()->isEnabled(), step.page > 1);
        EXPECT_EQ(preview.nextAction()->isEnabled(), step.page < 3);
    }
    // Selecting a thumbnail moves the current page as well, so list and page stay in step both
    // ways.
    preview.thumbnails()->setCurrentRow(2);
    EXPECT_EQ(preview.currentPage(), 3);
    // At the last page nextPage leaves the page unchanged instead of moving past the end.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 3);
}

TEST(ReportPreview, SearchGoesToTheNextPageHoldingTheTextAndRoundAgain)
{
    ReportPreview preview;
    preview.setDocument(threePages());
    // Lines 1-22 lie on page 1, 23-44 on page 2, 45-60 on page 3.
    struct Case {
        const char* text;
        int expected;
    };
    // Each search starts after the current page. "PÁGINA 3" matches "Página 3 de 3" regardless of
    // case. "página" from page 3 wraps to page 1. "12" appears only on page 1, so the search wraps
    // round to it. "nada" is not found, so findNext returns false and the page stays put.
    const Case cases[] = {{"30", 2}, {"PÁGINA 3", 3}, {"página", 1}, {"12", 1}, {"nada", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        preview.searchField()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(preview.findNext(), QString(c.text) != "nada");
        EXPECT_EQ(preview.currentPage(), c.expected);
    }
    // Status slot 2 reports a failed search.
    EXPECT_EQ(preview.statusText(2), "Texto no encontrado");
}

TEST(ReportPreview, ZoomScalesThePageShown)
{
    ReportPreview preview;
    preview.setDocument(threePages());
    preview.show();

    preview.setZoom(100);
    const int width100 = preview.shownPage().width();
    // At 100% the shown page is A4's 210 mm width at the screen's logical DPI, within 2 pixels.
    EXPECT_NEAR(width100, 210 / 25.4 * preview.logicalDpiX(), 2);
    preview.setZoom(200);
    EXPECT_NEAR(preview.shownPage().width(), 2 * width100, 2);
    // Status slot 1 shows the zoom percentage.
    EXPECT_EQ(preview.statusText(1), "200%");

    preview.resize(1000, 800);
    // Whole-page mode fits the page inside the 800-pixel-high window.
    preview.zoomToWholePage();
    EXPECT_EQ(preview.zoomMode(), ReportPreview::ZoomMode::WholePage);
    EXPECT_LT(preview.shownPage().height(), 800);
}

TEST(ReportPreview, PrintsThroughTheChosenPrinterAndForwardsSave)
{
    QTemporaryDir dir;
    ScriptedPreview preview;
    preview.pdf = dir.filePath("impreso.pdf");
    preview.setDocument(threePages());

    // The save action only forwards to the overridable save().
    preview.saveAction()->trigger();
    EXPECT_EQ(preview.saves, 1);

    preview.setPrintAllowed(false);
    EXPECT_FALSE(preview.printAction()->isEnabled());
    // With printing disallowed, both the action and a direct print() call produce no file.
    preview.print();
    EXPECT_FALSE(QFile::exists(preview.pdf));

    preview.setPrintAllowed(true);
    ASSERT_TRUE(preview.printAction()->isEnabled());
    preview.printAction()->trigger();

    QProcess pdftotext;
    pdftotext.start("pdftotext", {preview.pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // All three pages reach the printed PDF, including the page numbers.
    EXPECT_EQ(text.split('\f', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(text.contains("Página 3 de 3")) << text.toStdString();
}

} // namespace
