/*
 * Builds the shared report fixtures. journalRows fills an in-memory six-row table.
 * buildJournalReport adds two nested groups, a detail band and a summary to a Report. trace turns
 * a laid-out document into one text line per printed band, so tests can compare whole layouts.
 * Groups are added outer first, Tipo before Factura.
 */
#include "ReportTestData.h"

#include "report/ReportDataText.h"
#include "report/ReportLabel.h"
#include "report/ReportTotal.h"

using namespace report;

namespace reporttest {

std::unique_ptr<MemoryReportData> journalRows()
{
    auto data = std::make_unique<MemoryReportData>(
        QStringList{"Tipo", "Factura", "Cuenta", "Importe", "Texto"});
    // Rows are already ordered by Tipo and Factura, so each group value forms one contiguous run.
    // The sums are: invoice 1 = 30.5, invoice 2 = 5.25, type A = 35.75, invoice 3 and type B =
    // 6.0, and the grand total is 41.75 over a count of 6.
    data->addRow({"A", 1, "4300001", 10.0, "Venta uno"});
    data->addRow({"A", 1, "7000000", 20.5, "Venta uno"});
    data->addRow({"A", 2, "4300002", 5.25, "Venta dos"});
    data->addRow({"B", 3, "4000001", 1.0, "Compra tres"});
    data->addRow({"B", 3, "6000000", 2.0, "Compra tres"});
    data->addRow({"B", 3, "4720000", 3.0, "Compra tres"});
    return data;
}

void buildJournalReport(Report& report)
{
    ReportGroup& tipo = report.addGroup("GrupoTipo", "Tipo");
    tipo.header().setHeight(6);
    tipo.header().add<ReportDataText>("CabTipo", QRectF(0, 0, 40, 5), "Tipo");
    tipo.footer().setHeight(6);
    tipo.footer().add<ReportLabel>("PieTipoTexto", QRectF(0, 0, 40, 5), "Total tipo");
    // Group totals name their group. They sit at x 100 under the detail's Importe column, with
    // counts at x 140.
    tipo.footer().add<ReportTotal>("PieTipoSuma", QRectF(100, 0, 30, 5),
                                   ReportTotal::Function::Sum, "Importe",
                                   ReportTotal::Scope::Group, "GrupoTipo");

    ReportGroup& factura = report.addGroup("GrupoFactura", "Factura");
    factura.header().setHeight(6);
    factura.header().add<ReportDataText>("CabFactura", QRectF(0, 0, 40, 5), "Factura");
    factura.footer().setHeight(6);
    // The footer's data text shows which row the footer sees: the last of its own group.
    factura.footer().add<ReportDataText>("PieFactura", QRectF(0, 0, 20, 5), "Factura");
    factura.footer().add<ReportTotal>("PieFacturaSuma", QRectF(100, 0, 30, 5),
                                      ReportTotal::Function::Sum, "Importe",
                                      ReportTotal::Scope::Group, "GrupoFactura");
    factura.footer().add<ReportTotal>("PieFacturaCuenta", QRectF(140, 0, 20, 5),
                                      ReportTotal::Function::Count, "Importe",
                                      ReportTotal::Scope::Group, "GrupoFactura");

    ReportBand& detail = report.detail();
    detail.setHeight(5);
    detail.add<ReportDataText>("Cuenta", QRectF(0, 0, 30, 5), "Cuenta");
    detail.add<ReportDataText>("Importe", QRectF(100, 0, 30, 5), "Importe");

    ReportBand& summary = report.summary();
    summary.setHeight(8);
    summary.add<ReportLabel>("SumaTexto", QRectF(0, 0, 40, 5), "Total general");
    // Report-scope totals take no group name and run over every row.
    summary.add<ReportTotal>("SumaTotal", QRectF(100, 0, 30, 5), ReportTotal::Function::Sum,
                             "Importe", ReportTotal::Scope::Report);
    summary.add<ReportTotal>("SumaCuenta", QRectF(140, 0, 20, 5), ReportTotal::Function::Count,
                             "Importe", ReportTotal::Scope::Report);
}

QStringList trace(const ReportDocument& document)
{
    // names is indexed by the numeric value of band.kind, so its order has to follow the order of
    // that kind's enumerators.
    static const char* const names[] = {"Title",  "PageHeader",  "ColumnHeader", "GroupHeader",
                                        "Detail", "GroupFooter", "Summary",      "PageFooter"};
    QStringList lines;
    for (const PrintedBand& band : document.bands()) {
        QString line = QString::fromLatin1(names[static_cast<int>(band.kind)]);
        // A negative groupLevel marks a band that is not a group band; for example, a group band
        // gives "GroupHeader[0] A", while a detail band gives "Detail 4300001|10.00" without a
        // level.
        if (band.groupLevel >= 0)
            line += QStringLiteral("[%1]").arg(band.groupLevel);
        line += QLatin1Char(' ') + band.texts().join(QLatin1Char('|'));
        lines.append(line);
    }
    return lines;
}

} // namespace reporttest
