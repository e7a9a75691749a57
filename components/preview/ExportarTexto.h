#pragma once

#include <QByteArray>

namespace report {
struct ReportDocument;
}

// The report's texts line by line (FilasInforme.h), in the formats without positions.

// Plain text in cp1252 with CRLF: each text at the column of its position on the paper (a
// character every millimetre and a half), right-aligned texts ending at their right edge, at
// least one blank between two texts; a form feed starts every page after the first.
QByteArray TextoPlanoInforme(const report::ReportDocument& documento);

// Comma-separated values in cp1252 with CRLF: one record per line, its texts left to right.
// A text with a comma, a quote, a line break or blanks at its ends goes in double quotes with
// its quotes doubled (amounts such as "1.234,50" carry a comma).
QByteArray CsvInforme(const report::ReportDocument& documento);

// An Excel workbook in the XML Spreadsheet 2003 form (UTF-8), which Excel opens under the
// ".XLS" name: one sheet, one row per line, texts in the column of their position, so the
// columns of the listing stay columns; an empty row between pages. Cells are text, as printed.
QByteArray HojaExcelInforme(const report::ReportDocument& documento);

// Rich text (RTF 1, ASCII with \u escapes): one paragraph per line with tab stops at the texts'
// positions (right-aligned texts on right tab stops), bold where the report is bold, a page
// break between pages.
QByteArray RtfInforme(const report::ReportDocument& documento);
