#pragma once

#include "report/ReportDocument.h"

namespace prueba {

// A journal-line style report laid out for the preview and export tests: a header with the
// accented company "Ferretería Núñez", the title "Traspaso Contable de" "ventas" and column
// titles; two invoices (10: a debit of 1.234,50 on 4300000001 and credits of 1.020,25 on
// 7000000000 and 214,25, document 00000123; 11: a debit of 50,25 and no credit), each with a
// "Total Apunte ......" footer, and the "Total Traspaso" sums (1.284,75 and 1.234,50).
report::ReportDocument DocumentoDeEjemplo();

} // namespace prueba
