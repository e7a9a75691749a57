/*
 * Reads a printed page back as rows of text. Each nonblank line of each text item becomes a cell
 * carrying the item's edges, alignment and font. Its top is the item's top plus the line index
 * times the line height. The cells are sorted by top, grouped into rows, and each row is then
 * sorted by left edge.
 */
#include "preview/FilasInforme.h"

#include "report/ReportDocument.h"

#include <algorithm>

namespace {

constexpr double ToleranciaFila = 1.5;   // mm

struct TextoSituado {
    double arriba;
    CeldaInforme celda;
};

} // namespace

std::vector<FilaInforme> FilasDePagina(const report::ReportPage& pagina)
{
    std::vector<TextoSituado> textos;
    for (const report::PrintedBand& banda : pagina.bands)
        for (const report::PrintedItem& item : banda.items) {
            if (item.kind != report::PrintedItem::Kind::Text)
                continue;
            // A three-line text whose top is at 20 mm, with a 4 mm line height, gives cells at 20,
            // 24 and 28 mm.
            for (qsizetype i = 0; i < item.lines.size(); ++i) {
                const QString linea = item.lines.at(i).trimmed();
                if (linea.isEmpty())
                    continue;
                CeldaInforme celda;
                celda.izquierda = item.rect.left();
                celda.derecha = item.rect.right();
                celda.texto = linea;
                celda.alineacion = item.alignment;
                celda.fuente = item.font;
                textos.push_back({item.rect.top() + static_cast<double>(i) * item.lineHeight,
                                  std::move(celda)});
            }
        }
    // Stable sorting keeps cells with equal tops in band and item order.
    std::stable_sort(textos.begin(), textos.end(),
                     [](const TextoSituado& a, const TextoSituado& b) { return a.arriba < b.arriba; });

    std::vector<FilaInforme> filas;
    for (TextoSituado& texto : textos) {
        // The tolerance is measured from the row's first top, not its last cell's, so rows cannot
        // chain: tops of 20.0, 21.2 and 22.0 give a row at 20.0 holding the first two and a new
        // row at 22.0.
        if (filas.empty() || texto.arriba > filas.back().arriba + ToleranciaFila)
            filas.push_back({texto.arriba, {}});
        filas.back().celdas.push_back(std::move(texto.celda));
    }
    for (FilaInforme& fila : filas)
        std::stable_sort(fila.celdas.begin(), fila.celdas.end(),
                         [](const CeldaInforme& a, const CeldaInforme& b) {
                             return a.izquierda < b.izquierda;
                         });
    return filas;
}
