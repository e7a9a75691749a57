/*
 * Builds a fixed sample report in memory and lays it out into a ReportDocument. The Columnas table
 * drives the layout: for each entry it gives the field name of the data set, a header title and a
 * detail value, all at the same x and width, so titles and values line up. Four rows in two
 * invoices are grouped on FacturaVenta through the group "Factura". That group's footer and the
 * report summary each get a title and two Sum totals under the debit and credit columns. The data
 * set is held by pointer, so layout() runs before it goes out of scope.
 */
#include "InformeEjemplo.h"

#include "fmt/Dates.h"
#include "fmt/Numbers.h"
#include "report/MemoryReportData.h"
#include "report/Report.h"
#include "report/ReportDataText.h"
#include "report/ReportLabel.h"
#include "report/ReportShape.h"
#include "report/ReportTotal.h"

#include <QDate>
#include <QFont>

namespace prueba {

namespace {

// Every label, total and value in this report takes its font from here, so the face is set in one
// place and callers pick only the size and boldness.
QFont Arial(int puntos, bool negrita = false)
{
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSize(puntos);
    fuente.setBold(negrita);
    return fuente;
}

// Amount pattern with digit grouping and two decimals; the preview tests look for 1234.5 printed
// as "1.234,50".
QString Importe(double valor) { return fmt::FormatFloat(QStringLiteral("#,##0.00"), valor); }

// One printed column: its field, title and place (mm from the left margin).
struct Columna {
    // Serves both as the data field name and as the detail element's name; the header title
    // element adds a "T" prefix.
    const char* campo;
    const char* titulo;
    double x;
    double ancho;
    // Right-aligns both the title and the value; only the two amount columns set it.
    bool importe;
};
// Columns sit left to right with a 1 mm gap, e.g. the date ends at 0+16 = 16 and the next starts
// at 17, and the last ends at 176+24 = 200, the width of the grey title band. The order also fixes
// the field order after FacturaVenta, so row values in addRow must follow it.
constexpr Columna Columnas[] = {
    {"FechaFactura", "Fecha", 0, 16, false},
    {"CuentaDebe", "Cta Debe", 17, 20, false},
    {"CuentaHaber", "Cta Haber", 38, 20, false},
    {"CodigoConcepto", "CA", 59, 8, false},
    {"AmpliacionTotal", "Ampliación", 68, 63, false},
    {"Documento", "Documento", 132, 18, false},
    {"ImporteDebe", "Importe DEBE", 151, 24, true},
    {"ImporteHaber", "Importe HABER", 176, 24, true},
};
// Picked by position, so reordering Columnas means changing these two indexes.
const Columna& ColDebe = Columnas[6];
const Columna& ColHaber = Columnas[7];

// Formatter for detail values, chosen by the QVariant's type; rows leave the unused side's account
// and amount null, so that side prints blank.
QString Texto(const QVariant& valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate: return fmt::DateToStr(valor.toDate());
    // Integers print padded to eight digits: the document 123 becomes "00000123". The concept code
    // is a string, so "01" is not padded.
    case QMetaType::Int: return fmt::FormatFloat(QStringLiteral("00000000"), valor.toDouble());
    case QMetaType::Double: return Importe(valor.toDouble());
    default: return valor.toString();
    }
}

// Fills a totals band: the title goes over the text column (x 68), and one Sum total for each
// amount field goes at that column's x and width so it lines up with the detail values.
void Totales(report::ReportBand& banda, const QString& titulo, report::ReportTotal::Scope ambito)
{
    banda.add<report::ReportLabel>(titulo, QRectF(68, 1, 60, 4.5), titulo).setFont(Arial(8, true));
    for (const Columna* columna : {&ColDebe, &ColHaber}) {
        const QString campo = QString::fromLatin1(columna->campo);
        // The element name is the title followed by the field, so the two totals of a band get
        // distinct names and the group and summary bands do not clash.
        auto& total = banda.add<report::ReportTotal>(
            titulo + campo, QRectF(columna->x, 1, columna->ancho, 4.5),
            report::ReportTotal::Function::Sum, campo, ambito,
            ambito == report::ReportTotal::Scope::Group ? QStringLiteral("Factura") : QString());
        total.setFont(Arial(8, true));
        total.setAlignment(Qt::AlignRight);
        // Same formatter as the detail amounts, so totals and lines print alike.
        total.setFormatter(Importe);
    }
}

} // namespace

report::ReportDocument DocumentoDeEjemplo()
{
    // FacturaVenta comes first and is not a column: it feeds only the grouping, never the detail
    // band.
    QStringList campos{QStringLiteral("FacturaVenta")};
    for (const Columna& columna : Columnas)
        campos << QString::fromLatin1(columna.campo);
    report::MemoryReportData filas(campos);
    const QDate fecha(2026, 3, 2);
    const QString ampliacion = QStringLiteral("Fra. A/123");
    const QString concepto = QStringLiteral("01");
    const QVariant nada;
    // Values follow the field list: invoice, date, debit account, credit account, concept, text,
    // document, debit amount, credit amount. Each line fills one side and leaves the other null.
    filas.addRow({10, fecha, "4300000001", nada, concepto, ampliacion, 123, 1234.5, nada});
    filas.addRow({10, fecha, nada, "7000000000", concepto, ampliacion, 123, nada, 1020.25});
    filas.addRow({10, fecha, nada, "4770000021", concepto, ampliacion, 123, nada, 214.25});
    filas.addRow({11, fecha, "4300000002", nada, concepto, ampliacion, 124, 50.25, nada});

    report::Report informe;
    // Only a pointer is stored, so filas has to outlive the layout() call at the end.
    informe.setData(&filas);
    // QMarginsF takes left, top, right, bottom: 5 mm at the sides and 10 mm at the top and bottom.
    informe.pageSetup().margins = QMarginsF(5, 10, 5, 10);
    informe.setFirstPageHeader(true);

    report::ReportBand& cabecera = informe.pageHeader();
    cabecera.setName(QStringLiteral("Cabecera"));
    cabecera.setHeight(30);
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelEmpresa"), QRectF(32, 0, 110, 6),
                                      QStringLiteral("Ferretería Núñez"))
        .setFont(Arial(10, true));
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelTitulo"), QRectF(32, 12, 50, 8),
                                      QStringLiteral("Traspaso Contable de"))
        .setFont(Arial(12, true));
    cabecera.add<report::ReportLabel>(QStringLiteral("QRLabelProcedencia"), QRectF(84, 12, 70, 8),
                                      QStringLiteral("ventas"))
        .setFont(Arial(12, true));
    // The grey strip starts at y 23 and is 6 mm high; the column titles are placed at 23.8 with a
    // height of 5 so they fall inside it.
    cabecera.add<report::ReportShape>(QStringLiteral("QRShapeTitulos"), QRectF(0, 23, 200, 6),
                                      report::ReportShape::Shape::Rectangle)
        .setBrush(QColor(192, 192, 192));

    // The group changes with FacturaVenta; its header is kept at 1 mm because it prints nothing.
    informe.addGroup(QStringLiteral("Factura"), QStringLiteral("FacturaVenta")).header().setHeight(1);
    report::ReportBand& detalle = informe.detail();
    detalle.setName(QStringLiteral("QRBandDetalle"));
    detalle.setHeight(4);
    for (const Columna& columna : Columnas) {
        const QString campo = QString::fromLatin1(columna.campo);
        const Qt::Alignment alineacion = columna.importe ? Qt::AlignRight : Qt::AlignLeft;
        // The title's element name is "T" plus the field; the title text is read as UTF-8 because
        // it holds accented letters.
        auto& titulo = cabecera.add<report::ReportLabel>(QStringLiteral("T") + campo,
                                                         QRectF(columna.x, 23.8, columna.ancho, 5),
                                                         QString::fromUtf8(columna.titulo));
        titulo.setFont(Arial(8, true));
        titulo.setAlignment(alineacion);
        // The detail element takes the field's own name and reads that field.
        auto& valor = detalle.add<report::ReportDataText>(campo, QRectF(columna.x, 0, columna.ancho, 4),
                                                          campo);
        valor.setFont(Arial(7));
        valor.setAlignment(alineacion);
        valor.setFormatter(Texto);
    }

    // Looked up by the same name given to addGroup; a different name would not reach that group.
    report::ReportBand& pieGrupo = informe.group(QStringLiteral("Factura")).footer();
    pieGrupo.setName(QStringLiteral("QRBandPieGrupo"));
    pieGrupo.setHeight(7);
    Totales(pieGrupo, QStringLiteral("Total Apunte ......"), report::ReportTotal::Scope::Group);
    report::ReportBand& sumas = informe.summary();
    sumas.setName(QStringLiteral("QRBandSumas"));
    sumas.setHeight(7);
    // Rules above and below the grand totals.
    sumas.setFrame(report::ReportBand::FrameTop | report::ReportBand::FrameBottom);
    Totales(sumas, QStringLiteral("Total Traspaso"), report::ReportTotal::Scope::Report);
    // Pagination happens here, while filas is still alive.
    return informe.layout();
}

} // namespace prueba
