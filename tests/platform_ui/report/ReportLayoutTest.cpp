/*
 * Lays out reports and checks the printed bands through trace and through each page's bands. It
 * covers nested groups with their sums, hooks that change items or suppress bands, and text that
 * wraps and grows its band. It also covers page breaks with repeated page bands and numbers, empty
 * data, and misuse errors. A Report is built from bands and elements and given its rows with
 * setData. layout() returns a ReportDocument, and can be called again on the same report with the
 * same result.
 */
#include "ReportTestData.h"

#include "report/ReportDataText.h"
#include "report/ReportLabel.h"
#include "report/ReportPageNumber.h"
#include "report/ReportPainter.h"
#include "report/ReportRow.h"
#include "report/ReportTotal.h"

#include <gtest/gtest.h>

using namespace report;
using reporttest::trace;

namespace {

// The journal report has two type groups at level 0, each holding invoice groups at level 1. An
// invoice footer shows its sum and row count, a type footer its sum, and the summary the grand sum
// and count. For example, invoice 1 is 10 + 20.5 = 30.50 over 2 rows, type A is 30.50 + 5.25 =
// 35.75, and the grand total is 35.75 + 6.00 = 41.75 over 6 rows.
const QStringList kJournalTrace = {
    "GroupHeader[0] A",
    "GroupHeader[1] 1",
    "Detail 4300001|10",
    "Detail 7000000|20.5",
    "GroupFooter[1] 1|30.50|2.00",
    "GroupHeader[1] 2",
    "Detail 4300002|5.25",
    "GroupFooter[1] 2|5.25|1.00",
    "GroupFooter[0] Total tipo|35.75",
    "GroupHeader[0] B",
    "GroupHeader[1] 3",
    "Detail 4000001|1",
    "Detail 6000000|2",
    "Detail 4720000|3",
    "GroupFooter[1] 3|6.00|3.00",
    "GroupFooter[0] Total tipo|6.00",
    "Summary Total general|41.75|6.00",
};

TEST(ReportLayout, NestedGroupsPrintSumsPerGroupAndGrandTotal)
{
    auto rows = reporttest::journalRows();
    Report report;
    reporttest::buildJournalReport(report);
    report.setData(rows.get());

    const ReportDocument document = report.layout();

    // Seventeen bands fit on one page.
    EXPECT_EQ(document.pageCount(), 1);
    EXPECT_EQ(trace(document), kJournalTrace);
}

TEST(ReportLayout, LayingOutAndPaintingAgainLeavesTotalsUnchanged)
{
    auto rows = reporttest::journalRows();
    Report report;
    reporttest::buildJournalReport(report);
    report.setData(rows.get());

    const ReportDocument first = report.layout();
    // Painting the page twice as an image and once as a picture must leave the totals alone, and a
    // second layout must start its sums from zero again.
    ReportPainter::pageImage(first.pages.front(), 50);
    ReportPainter::pageImage(first.pages.front(), 50);
    ReportPainter::pagePicture(first.pages.front());
    const ReportDocument second = report.layout();

    EXPECT_EQ(trace(first), kJournalTrace);
    EXPECT_EQ(trace(second), kJournalTrace);
}

TEST(ReportLayout, HooksRunOncePerBandAndSeeTheRowTheBandPrintsFor)
{
    auto rows = reporttest::journalRows();
    Report report;
    reporttest::buildJournalReport(report);
    report.setData(rows.get());
    // A running sum kept by hooks, as listings do: shown in the footer, reset after it.
    auto& running = report.group("GrupoFactura").footer().add<ReportLabel>(
        "Corrida", QRectF(60, 0, 30, 5));
    double sum = 0;
    QStringList footerRows;
    // The detail hook adds each row's Importe before its band prints, so the footer label shows
    // the invoice's running sum; the footer's after-print hook clears it for the next invoice.
    report.detail().setBeforePrint([&](BandPrint& print) {
        sum += print.row.value("Importe").toDouble();
        running.setText(QString::number(sum));
    });
    report.group("GrupoFactura").footer().setBeforePrint([&](BandPrint& print) {
        // In a footer hook, print.row is the invoice's last detail row: 7000000, 4300002 and
        // 4720000.
        footerRows.append(print.row.value("Cuenta").toString());
    });
    report.group("GrupoFactura").footer().setAfterPrint([&](BandPrint&) { sum = 0; });

    const ReportDocument document = report.layout();
    const ReportDocument again = report.layout();

    // The fourth text is the running sum, written by QString::number without fixed decimals, hence
    // 30.5 beside the total's 30.50.
    const QStringList expected = {"1|30.50|2.00|30.5", "2|5.25|1.00|5.25", "3|6.00|3.00|6"};
    for (const ReportDocument* doc : {&document, &again}) {
        QStringList footers;
        for (const PrintedBand& band : doc->bands(BandKind::GroupFooter))
            if (band.groupLevel == 1)
                footers.append(band.texts().join(QLatin1Char('|')));
        EXPECT_EQ(footers, expected);
    }
    // Two layouts ran, and each footer hook ran once per band in each, giving six entries in the
    // same order twice.
    EXPECT_EQ(footerRows, (QStringList{"7000000", "4300002", "4720000",
                                       "7000000", "4300002", "4720000"}));
}

TEST(ReportLayout, HookChangesAreCopiedIntoEachPrintedBand)
{
    // A mark per row, red when wrong, and only the wrong rows printed when asked: what a
    // check listing does in its detail hook.
    MemoryReportData rows({"Documento", "Apunte"});
    rows.addRow({"F1", 1});
    rows.addRow({"F2", 0});
    rows.addRow({"F3", 1});
    // A null Apunte gives toInt 0, so F4 counts as wrong.
    rows.addRow({"F4", QVariant()});
    Report report;
    report.setData(&rows);
    report.detail().setHeight(5);
    report.detail().add<ReportDataText>("Documento", QRectF(0, 0, 20, 5), "Documento");
    auto& mark = report.detail().add<ReportLabel>("Marca", QRectF(30, 0, 10, 5));
    bool onlyWrong = false;
    report.detail().setBeforePrint([&](BandPrint& print) {
        const bool ok = print.row.value("Apunte").toInt() != 0;
        mark.setText(ok ? "OK" : "X");
        mark.setColor(ok ? Qt::darkGreen : Qt::red);
        QFont font = mark.font();
        font.setBold(!ok);
        mark.setFont(font);
        // Setting print to false drops this row's band; with onlyWrong off, every row prints.
        print.print = !onlyWrong || !ok;
    });

    // "document mark colour weight" per printed detail band.
    auto printed = [&] {
        QStringList result;
        for (const PrintedBand& band : report.layout().bands(BandKind::Detail))
            for (const PrintedItem& item : band.items)
                if (item.name == "Marca")
                    result.append(band.text("Documento") + " " + item.text() + " "
                                  + item.color.name() + (item.font.bold() ? " bold" : " regular"));
        return result;
    };
    // Each printed band keeps the text, colour and weight set for its own row, even though the
    // hook changes one shared label every time.
    EXPECT_EQ(printed(), (QStringList{"F1 OK #008000 regular", "F2 X #ff0000 bold",
                                      "F3 OK #008000 regular", "F4 X #ff0000 bold"}));
    onlyWrong = true;
    // With onlyWrong set, only F2 and F4 print, each still carrying its own mark.
    EXPECT_EQ(printed(), (QStringList{"F2 X #ff0000 bold", "F4 X #ff0000 bold"}));
}

TEST(ReportLayout, SuppressedDetailNeitherPrintsNorCounts)
{
    auto rows = reporttest::journalRows();
    Report report;
    reporttest::buildJournalReport(report);
    report.setData(rows.get());
    // Rows under 3 are left out, and the trace shows they are not counted or summed either.
    // Invoice 3 becomes 3.00 over 1 row, and the grand total is 41.75 - 1 - 2 = 38.75 over 4 rows.
    report.detail().setBeforePrint(
        [](BandPrint& print) { print.print = print.row.value("Importe").toDouble() >= 3; });

    const QStringList expected = {
        "GroupHeader[0] A",
        "GroupHeader[1] 1",
        "Detail 4300001|10",
        "Detail 7000000|20.5",
        "GroupFooter[1] 1|30.50|2.00",
        "GroupHeader[1] 2",
        "Detail 4300002|5.25",
        "GroupFooter[1] 2|5.25|1.00",
        "GroupFooter[0] Total tipo|35.75",
        "GroupHeader[0] B",
        "GroupHeader[1] 3",
        "Detail 4720000|3",
        "GroupFooter[1] 3|3.00|1.00",
        "GroupFooter[0] Total tipo|3.00",
        "Summary Total general|38.75|4.00",
    };
    EXPECT_EQ(trace(report.layout()), expected);
}

TEST(ReportLayout, DisabledGroupAndSuppressedFooterLeaveTheirBandsOut)
{
    auto rows = reporttest::journalRows();
    Report report;
    reporttest::buildJournalReport(report);
    report.setData(rows.get());
    // Disabling the invoice group removes its headers and footers.
    report.group("GrupoFactura").setEnabled(false);
    // The type footer's hook hides only type B's footer, while the summary still sums and counts
    // all six rows.
    report.group("GrupoTipo").footer().setBeforePrint(
        [](BandPrint& print) { print.print = print.row.value("Tipo") != "B"; });

    const QStringList expected = {
        "GroupHeader[0] A",
        "Detail 4300001|10",
        "Detail 7000000|20.5",
        "Detail 4300002|5.25",
        "GroupFooter[0] Total tipo|35.75",
        "GroupHeader[0] B",
        "Detail 4000001|1",
        "Detail 6000000|2",
        "Detail 4720000|3",
        "Summary Total general|41.75|6.00",
    };
    EXPECT_EQ(trace(report.layout()), expected);
}

TEST(ReportLayout, WrappedTextGrowsItsBandAndMovesTheFollowingBands)
{
    MemoryReportData rows({"Comentario"});
    // 120 words joined by single spaces, far wider than the 44 mm item at 6 points, so the text
    // must wrap.
    const QString longText = QString("palabra ").repeated(120).trimmed();
    rows.addRow({"corto"});
    rows.addRow({longText});
    rows.addRow({"corto"});
    Report report;
    report.setData(&rows);
    report.detail().setHeight(5);
    auto& text = report.detail().add<ReportDataText>("Comentario", QRectF(140, 1, 44, 4),
                                                     "Comentario");
    text.setWordWrap(true);
    QFont font;
    font.setPointSizeF(6);
    text.setFont(font);

    const std::vector<PrintedBand> details = report.layout().bands(BandKind::Detail);

    ASSERT_EQ(details.size(), 3u);
    // A short row keeps the band's set height of 5.
    EXPECT_DOUBLE_EQ(details[0].height, 5.0);
    const PrintedItem& grown = details[1].items.front();
    EXPECT_GT(grown.lines.size(), 5);
    EXPECT_EQ(grown.lines.join(' '), longText);   // nothing lost at the breaks
    // The grown band is the item's top offset of 1 plus one line height per wrapped line.
    EXPECT_DOUBLE_EQ(details[1].height, 1 + grown.lineHeight * double(grown.lines.size()));
    EXPECT_DOUBLE_EQ(details[1].top, details[0].top + 5);
    // Each following band starts where the one before it ends, so growth pushes the later rows
    // down.
    EXPECT_DOUBLE_EQ(details[2].top, details[1].top + details[1].height);
}

TEST(ReportLayout, PageBreakRepeatsPageBandsAndNumbersThePages)
{
    MemoryReportData rows({"Linea"});
    for (int i = 1; i <= 60; ++i)
        rows.addRow({i});
    Report report;
    report.setData(&rows);
    report.pageSetup().margins = QMarginsF(5, 10, 5, 10);
    report.title().setHeight(20);
    report.title().add<ReportLabel>("Titulo", QRectF(0, 0, 100, 8), "Listado");
    report.pageHeader().setHeight(15);
    report.pageHeader().add<ReportLabel>("Cabecera", QRectF(0, 0, 100, 5), "Cabecera");
    report.pageHeader().add<ReportPageNumber>("Pagina", QRectF(150, 0, 40, 5),
                                              "Página %1 de %2");
    report.columnHeader().setHeight(6);
    report.columnHeader().add<ReportLabel>("Columnas", QRectF(0, 0, 100, 5), "Línea");
    report.detail().setHeight(10);
    report.detail().add<ReportDataText>("Linea", QRectF(0, 0, 20, 5), "Linea");
    report.pageFooter().setHeight(12);
    report.pageFooter().add<ReportPageNumber>("Pie", QRectF(0, 0, 40, 5));
    report.summary().setHeight(10);
    report.summary().add<ReportTotal>("Total", QRectF(0, 0, 40, 5),
                                      ReportTotal::Function::Count, "Linea",
                                      ReportTotal::Scope::Report);

    const ReportDocument document = report.layout();

    // Page 1: 297 - 10 - 12 (footer) - 10 (top) - 15 - 20 - 6 = 224 mm, 22 lines;
    // next pages: 224 + 20 = 244 mm, 24 lines; the last 14 lines and the summary on page 3.
    ASSERT_EQ(document.pageCount(), 3);
    // The line counts come from the arithmetic above: 22 + 24 + 14 = 60.
    const int expectedLines[] = {22, 24, 14};
    int line = 0;
    for (const ReportPage& page : document.pages) {
        SCOPED_TRACE(page.number);
        const QString number = QString::number(page.number);
        // Every page has at least a page header, a column header and a page footer.
        ASSERT_GE(page.bands.size(), 3u);
        EXPECT_EQ(page.bands.front().kind, BandKind::PageHeader);
        EXPECT_EQ(page.bands.front().text("Pagina"), "Página " + number + " de 3");
        EXPECT_EQ(page.bands.back().kind, BandKind::PageFooter);
        EXPECT_EQ(page.bands.back().text("Pie"), number);
        // The page footer sits at 297 less the bottom margin of 10 and its own height of 12, that
        // is 275, on every page.
        EXPECT_DOUBLE_EQ(page.bands.back().top, 297 - 10 - 12);
        int lines = 0;
        for (const PrintedBand& band : page.bands) {
            if (band.kind == BandKind::Title) {
                EXPECT_EQ(page.number, 1);
            }
            if (band.kind == BandKind::Detail) {
                ++lines;
                // line runs across pages, so the details are numbered 1 to 60 in order, with no
                // gaps or repeats.
                EXPECT_EQ(band.text("Linea"), QString::number(++line));
                // No detail may reach into the page footer; the small tolerance absorbs rounding
                // in the summed tops.
                EXPECT_LE(band.top + band.height, 297 - 10 - 12 + 1e-9);
            }
        }
        EXPECT_EQ(lines, expectedLines[page.number - 1]);
        // On page 1 the title comes between the page header and the column header, so the column
        // header is third there and second on later pages.
        EXPECT_EQ(page.bands[page.number == 1 ? 2 : 1].kind, BandKind::ColumnHeader);
    }
    // The summary is the band just before the page footer on page 3, and Count over the report
    // gives 60 with two decimals.
    EXPECT_EQ(document.pages[2].bands[document.pages[2].bands.size() - 2].text("Total"), "60.00");
}

TEST(ReportLayout, LastPageFooterAndFirstPageHeaderCanBeLeftOut)
{
    MemoryReportData rows({"Linea"});
    for (int i = 1; i <= 40; ++i)
        rows.addRow({i});
    Report report;
    report.setData(&rows);
    report.pageHeader().setHeight(10);
    report.detail().setHeight(10);
    report.pageFooter().setHeight(10);
    // The first page loses its page header and the last page its footer, so page 1 starts with a
    // detail and page 2 ends with one.
    report.setFirstPageHeader(false);
    report.setLastPageFooter(false);

    const ReportDocument document = report.layout();

    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_EQ(document.pages[0].bands.front().kind, BandKind::Detail);
    EXPECT_EQ(document.pages[0].bands.back().kind, BandKind::PageFooter);
    EXPECT_EQ(document.pages[1].bands.front().kind, BandKind::PageHeader);
    EXPECT_EQ(document.pages[1].bands.back().kind, BandKind::Detail);
}

TEST(ReportLayout, EmptyDataPrintsThePageBandsOnlyWhenAsked)
{
    MemoryReportData rows({"Linea", "Fichero"});
    Report report;
    report.setData(&rows);
    report.pageHeader().setHeight(10);
    report.pageHeader().add<ReportDataText>("Fichero", QRectF(0, 0, 50, 5), "Fichero");
    report.detail().setHeight(10);
    report.summary().setHeight(10);
    report.summary().add<ReportTotal>("Total", QRectF(0, 0, 40, 5), ReportTotal::Function::Sum,
                                      "Linea", ReportTotal::Scope::Report);

    // With no rows the page header prints with an empty data text, and the summary prints a zero
    // sum; no detail band appears.
    EXPECT_EQ(trace(report.layout()), (QStringList{"PageHeader ", "Summary 0.00"}));
    report.setPrintIfEmpty(false);
    // With printIfEmpty off, empty data gives no pages at all.
    EXPECT_EQ(report.layout().pageCount(), 0);
}

TEST(ReportLayout, MisuseIsReported)
{
    auto rows = reporttest::journalRows();
    Report report;
    report.setData(rows.get());
    // A data text bound to a column the data lacks is only reported when the report is laid out.
    report.detail().add<ReportDataText>("Nada", QRectF(0, 0, 10, 5), "NoExiste");
    EXPECT_THROW(report.layout(), ReportError);
    EXPECT_THROW(report.element("Falta"), ReportError);
    // element with a type throws when the named element is of another type. With the right type it
    // returns the same element the band's find returns.
    EXPECT_THROW(report.element<ReportLabel>("Nada"), ReportError);
    EXPECT_EQ(&report.element<ReportDataText>("Nada"), report.detail().find("Nada"));

    Report badTotal;
    // A group-scoped total that names a group that does not exist is also a layout error.
    badTotal.summary().add<ReportTotal>("T", QRectF(0, 0, 10, 5), ReportTotal::Function::Sum,
                                        "Importe", ReportTotal::Scope::Group, "NoGrupo");
    EXPECT_THROW(badTotal.layout(), ReportError);
}

} // namespace

namespace {

TEST(ReportLayout, GroupTotalsSpanPageBreaksAndPageTotalsDoNot)
{
    MemoryReportData rows({"Factura", "Importe"});
    // 25 rows of invoice 1 and 5 of invoice 2, each with an Importe of 1.
    for (int i = 1; i <= 30; ++i)
        rows.addRow({i <= 25 ? 1 : 2, 1.0});
    Report report;
    report.setData(&rows);
    report.pageHeader().setHeight(10);
    report.pageFooter().setHeight(10);
    report.pageFooter().add<ReportTotal>("SumaPagina", QRectF(0, 0, 30, 5),
                                         ReportTotal::Function::Sum, "Importe",
                                         ReportTotal::Scope::Page);
    ReportGroup& factura = report.addGroup("GrupoFactura", "Factura");
    factura.footer().setHeight(10);
    factura.footer().add<ReportTotal>("SumaFactura", QRectF(0, 0, 30, 5),
                                      ReportTotal::Function::Sum, "Importe",
                                      ReportTotal::Scope::Group, "GrupoFactura");
    report.detail().setHeight(10);

    const ReportDocument document = report.layout();

    // 297 - 2 * 10 margins - 10 header - 10 footer = 257 mm: 25 lines on the first page.
    ASSERT_EQ(document.pageCount(), 2);
    const std::vector<PrintedBand> footers = document.bands(BandKind::GroupFooter);
    ASSERT_EQ(footers.size(), 2u);
    // Invoice 1's 25 details fill page 1 exactly, so its footer falls on page 2 but still sums all
    // 25 rows. The page totals, by contrast, start again on each page.
    EXPECT_EQ(footers[0].page, 2);
    EXPECT_EQ(footers[0].text("SumaFactura"), "25.00");
    EXPECT_EQ(footers[1].text("SumaFactura"), "5.00");
    const std::vector<PrintedBand> pageFooters = document.bands(BandKind::PageFooter);
    ASSERT_EQ(pageFooters.size(), 2u);
    EXPECT_EQ(pageFooters[0].text("SumaPagina"), "25.00");
    EXPECT_EQ(pageFooters[1].text("SumaPagina"), "5.00");
}

} // namespace
