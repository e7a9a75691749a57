#pragma once

#include <QFont>
#include <QString>

#include <vector>

namespace report {
struct ReportPage;
}

// A laid-out page read as lines of text, for the formats that have no positions (text, CSV,
// spreadsheet, RTF). Texts whose tops lie within a millimetre and a half of a line's first text
// form that line, as the eye reads a printed row; a text of several lines gives one cell on each.
struct CeldaInforme {
    double izquierda = 0;   // mm from the left edge of the paper
    double derecha = 0;
    QString texto;
    Qt::Alignment alineacion = Qt::AlignLeft;
    QFont fuente;
};

struct FilaInforme {
    double arriba = 0;      // mm from the top of the paper
    std::vector<CeldaInforme> celdas;   // left to right
};

// The page's lines from top to bottom; empty texts are left out.
std::vector<FilaInforme> FilasDePagina(const report::ReportPage& pagina);
