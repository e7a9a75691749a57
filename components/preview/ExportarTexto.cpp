/*
 * Turns each page's rows from FilasDePagina into four formats that carry no positions. Plain text
 * and CSV are built as one QString and converted to cp1252 at the end. The spreadsheet is written
 * as XML through QXmlStreamWriter. RTF is built as ASCII with escapes and returned as Latin-1.
 * Plain text and RTF use the cells' millimetre positions as character columns or tab stops. CSV
 * keeps only left-to-right order, and the spreadsheet maps each distinct left edge to one column
 * shared by all pages.
 */
#include "preview/ExportarTexto.h"

#include "preview/FilasInforme.h"

#include "fmt/Cp1252.h"
#include "fmt/Numbers.h"
#include "report/ReportDocument.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double MmPorCaracter = 1.5;   // small print: amounts stay in their columns
// A twip is a twentieth of a point, 1440 to the inch; dividing by 25.4 gives about 56.69 twips per
// millimetre.
constexpr double TwipsPorMm = 1440.0 / 25.4;
// Serves both as the RTF page's left and right margin and as the origin of its tab stops, so a
// cell's stop lies at its left edge minus 5 mm.
constexpr double MargenRtf = 5;   // mm
const QString FinLinea = QStringLiteral("\r\n");

// Rounds to the nearest character column: 30 mm gives column 20, and 31 mm gives 20.67, so 21.
int Columna(double mm) { return static_cast<int>(std::lround(mm / MmPorCaracter)); }

// Pads with blanks up to each cell's start column and then appends its text; the cells arrive
// sorted left to right.
QString LineaDeTexto(const FilaInforme& fila)
{
    QString linea;
    for (const CeldaInforme& celda : fila.celdas) {
        qsizetype inicio = Columna(celda.izquierda);
        // A right-aligned text ends at its right edge: "1.234,50" (8 characters) with its right
        // edge at 60 mm starts at column 40 - 8 = 32. A centred text starts half its length before
        // the column of its centre.
        if (celda.alineacion & Qt::AlignRight)
            inicio = Columna(celda.derecha) - celda.texto.size();
        else if (celda.alineacion & Qt::AlignHCenter)
            inicio = Columna((celda.izquierda + celda.derecha) / 2) - celda.texto.size() / 2;
        // After the first text, the next one must start at least one blank past the line's end, so
        // overlapping texts are pushed right instead of overwriting; the first text may start at 0
        // even when its computed start is negative.
        const qsizetype minimo = linea.isEmpty() ? 0 : linea.size() + 1;
        inicio = std::max(inicio, minimo);
        // The count is never negative, since inicio is at least the line's current length.
        linea += QString(inicio - linea.size(), QLatin1Char(' '));
        linea += celda.texto;
    }
    return linea;
}

QString CampoCsv(const QString& texto)
{
    // A text is quoted when it holds a separator, a quote or a line break, or when it begins or
    // ends with blanks that a reader would otherwise drop.
    const bool comillas = texto.contains(QLatin1Char(',')) || texto.contains(QLatin1Char('"'))
        || texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'))
        || texto != texto.trimmed();
    if (!comillas)
        return texto;
    QString doblado = texto;
    // Doubled quotes are how CSV writes a quote inside a quoted field: a"b becomes "a""b".
    doblado.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doblado + QLatin1Char('"');
}

QString TextoRtf(const QString& texto)
{
    QString salida;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF control characters, so each one is written after a
        // backslash.
        if (u == u'\\' || u == u'{' || u == u'}')
            salida += QLatin1Char('\\') + c;
        else if (u < 0x80)
            salida += c;
        else   // \uN takes a signed 16-bit number; "?" is what readers without Unicode show
            salida += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
    }
    return salida;
}

// 5 mm gives 283.46, so 283 twips.
int Twips(double mm) { return static_cast<int>(std::lround(mm * TwipsPorMm)); }

} // namespace

QByteArray TextoPlanoInforme(const report::ReportDocument& documento)
{
    QString texto;
    for (const report::ReportPage& pagina : documento.pages) {
        // The form feed goes before each page numbered above 1, never after the last page, so the
        // file does not end with one.
        if (pagina.number > 1)
            texto += QLatin1Char('\f');
        for (const FilaInforme& fila : FilasDePagina(pagina))
            texto += LineaDeTexto(fila) + FinLinea;
    }
    return fmt::toCp1252(texto);
}

QByteArray CsvInforme(const report::ReportDocument& documento)
{
    QString texto;
    for (const report::ReportPage& pagina : documento.pages)
        for (const FilaInforme& fila : FilasDePagina(pagina)) {
            QStringList campos;
            for (const CeldaInforme& celda : fila.celdas)
                campos << CampoCsv(celda.texto);
            // Each row becomes one record, even when it has a single text; pages follow each other
            // with no separator record.
            texto += campos.join(QLatin1Char(',')) + FinLinea;
        }
    return fmt::toCp1252(texto);
}

QByteArray HojaExcelInforme(const report::ReportDocument& documento)
{
    std::vector<std::vector<FilaInforme>> paginas;
    // Left edges are rounded to whole millimetres, so texts 0.4 mm apart share a column; the map's
    // key order numbers the columns left to right.
    std::map<int, int> columnas;   // left edge in whole millimetres → column, left to right
    for (const report::ReportPage& pagina : documento.pages) {
        paginas.push_back(FilasDePagina(pagina));
        for (const FilaInforme& fila : paginas.back())
            for (const CeldaInforme& celda : fila.celdas)
                columnas[static_cast<int>(std::lround(celda.izquierda))] = 0;
    }
    // Edges at 10, 45 and 80 mm become columns 1, 2 and 3 on every page.
    int numero = 0;
    for (auto& [mm, columna] : columnas)
        columna = ++numero;

    QByteArray salida;
    QXmlStreamWriter xml(&salida);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"),
                                   QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeDefaultNamespace(ss);
    xml.writeStartElement(ss, QStringLiteral("Workbook"));
    xml.writeStartElement(ss, QStringLiteral("Worksheet"));
    xml.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Informe"));
    xml.writeStartElement(ss, QStringLiteral("Table"));
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        // An empty Row element separates the pages and takes up one row number.
        if (p > 0)
            xml.writeEmptyElement(ss, QStringLiteral("Row"));
        for (const FilaInforme& fila : paginas[p]) {
            xml.writeStartElement(ss, QStringLiteral("Row"));
            // Holds the previous cell's column, 0 before the first cell; a cell gets ss:Index only
            // when it does not directly follow that column.
            int anterior = 0;
            for (const CeldaInforme& celda : fila.celdas) {
                // The at() call cannot miss, because the first pass added every left edge to the
                // map.
                int columna = columnas.at(static_cast<int>(std::lround(celda.izquierda)));
                columna = std::max(columna, anterior + 1);   // two texts never share a cell
                xml.writeStartElement(ss, QStringLiteral("Cell"));
                // With edges 10→1, 45→2 and 80→3, a row with texts at 10 and 80 mm writes its
                // first cell without Index and its second with Index="3", leaving column 2 empty.
                if (columna != anterior + 1)
                    xml.writeAttribute(ss, QStringLiteral("Index"), fmt::IntToStr(columna));
                xml.writeStartElement(ss, QStringLiteral("Data"));
                xml.writeAttribute(ss, QStringLiteral("Type"), QStringLiteral("String"));
                xml.writeCharacters(celda.texto);
                xml.writeEndElement();
                xml.writeEndElement();
                anterior = columna;
            }
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();   // Table
    xml.writeEndElement();   // Worksheet
    xml.writeEndElement();   // Workbook
    xml.writeEndDocument();
    return salida;
}

// Writes a header with one font and the paper size, then one \pard paragraph per row, each with
// its own tab stops; 11906 × 16838 twips is 210 × 297 mm, and 567 twips at top and bottom is 10
// mm.
QByteArray RtfInforme(const report::ReportDocument& documento)
{
    // A4 with the side margins of the listings: tab stops count from the left margin.
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                 "\\paperw11906\\paperh16838\\margl%1\\margr%1\\margt567\\margb567")
                      .arg(fmt::IntToStr(Twips(MargenRtf)))
        + FinLinea;
    for (const report::ReportPage& pagina : documento.pages) {
        if (pagina.number > 1)
            rtf += QStringLiteral("\\page") + FinLinea;
        for (const FilaInforme& fila : FilasDePagina(pagina)) {
            QString paradas;
            QString textos;
            // The value -1 means no stop yet in this paragraph. Stops must grow left to right, so
            // a cell whose stop is not past the last one is separated by a single blank instead.
            int ultimaParada = -1;
            for (const CeldaInforme& celda : fila.celdas) {
                // Left-aligned cells keep tipo empty, which gives a plain left stop at their left
                // edge minus the margin, never below 0.
                int parada = std::max(0, Twips(celda.izquierda - MargenRtf));
                QString tipo;
                if (celda.alineacion & Qt::AlignRight) {
                    parada = Twips(celda.derecha - MargenRtf);
                    tipo = QStringLiteral("\\tqr");
                } else if (celda.alineacion & Qt::AlignHCenter) {
                    parada = Twips((celda.izquierda + celda.derecha) / 2 - MargenRtf);
                    tipo = QStringLiteral("\\tqc");
                }
                if (parada <= 0 && ultimaParada < 0) {
                    ultimaParada = 0;   // at the margin already: a tab would skip a column
                } else if (parada > ultimaParada) {
                    paradas += tipo + QStringLiteral("\\tx") + fmt::IntToStr(parada);
                    textos += QStringLiteral("\\tab ");
                    ultimaParada = parada;
                } else {
                    textos += QLatin1Char(' ');
                }
                // \fs counts half-points, so a 10-point font gives \fs20; a font with no point
                // size (pointSize() returns -1) is held at \fs2.
                const int medios = std::max(2, celda.fuente.pointSize() * 2);
                textos += QStringLiteral("{\\fs%1%2 %3}")
                              .arg(fmt::IntToStr(medios))
                              .arg(celda.fuente.bold() ? QStringLiteral("\\b") : QString())
                              .arg(TextoRtf(celda.texto));
            }
            // \plain resets the character formatting and \f0 selects the only font; the blank
            // after the stops ends the last control word before the texts.
            rtf += QStringLiteral("\\pard\\plain\\f0") + paradas + QLatin1Char(' ') + textos
                + QStringLiteral("\\par") + FinLinea;
        }
    }
    rtf += QLatin1Char('}') + FinLinea;
    return rtf.toLatin1();
}
