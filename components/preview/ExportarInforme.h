#pragma once

#include "preview/FormatosInforme.h"

#include <QString>

#include <stdexcept>

namespace report {
struct ReportDocument;
}

// The file could not be written or read; what() names the file. Nothing half-written is left
// in place of an existing file: every format is written to a temporary file first.
class ErrorInformeGuardado : public std::runtime_error {
public:
    explicit ErrorInformeGuardado(const QString& mensaje);
};

// Writes the laid-out report to `fichero` in `formato`:
// - PDF: the pages as printed.
// - HTM: one HTML page (UTF-8) with each printed page as a box of positioned texts, rules,
//   frames and pictures (pictures inline as PNG), in millimetres.
// - RTF, TXT, CSV, XLS: the texts line by line (ExportarTexto.h).
// - QRX: an XML document of the report's texts by page and band (UTF-8):
//   <Informe paginas="n"><Pagina numero="1"><Banda tipo="Detalle" nombre="…"><Texto nombre="…">
// - QRP: the laid-out report itself, which AbrirInformeQRP reads back for the preview.
// Throws ErrorInformeGuardado when the file cannot be written.
void ExportarInforme(const report::ReportDocument& documento, FormatoInforme formato,
                     const QString& fichero);

// A report saved as QRP. Throws ErrorInformeGuardado when the file cannot be read or is not
// a report saved by this program.
report::ReportDocument AbrirInformeQRP(const QString& fichero);
