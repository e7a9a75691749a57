#pragma once

#include "../QtPrinters.h"
#include "report/MemoryReportData.h"
#include "report/Report.h"

#include <QStringList>

#include <memory>
#include <ostream>


// A small journal-like table and a report over it, shared by the report tests.
namespace reporttest {

// Rows (Tipo, Factura, Cuenta, Importe, Texto): type A holds invoices 1 (two lines) and
// 2 (one line); type B holds invoice 3 (three lines).
std::unique_ptr<report::MemoryReportData> journalRows();

// Groups "Tipo" (outer) and "Factura" (inner) with header texts, footers with the group's
// sum and count, a detail line, and a summary with the grand total and count.
void buildJournalReport(report::Report& report);

// One line per printed band: "Kind[level] text|text|…" (level only for group bands).
QStringList trace(const report::ReportDocument& document);

} // namespace reporttest
