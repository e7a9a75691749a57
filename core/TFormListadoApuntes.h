#pragma once

#include "TvxRxMemoryData.h"
#include "preview/DataSetReportData.h"

#include "report/Report.h"

#include <QString>

class QWidget;

namespace report {
class ReportLabel;
}

// What differs between the listings of the windows: the invoice field that groups the lines
// (or no such group), the title (followed by the origin of the lines, or fixed), the caption of
// the final sums, and whether the lines are also grouped by invoice type with their own sums
// ("Total Trapaso A"); then a document group of another type than the first is marked " # ".
struct DescripcionListado {
    QString CampoGrupo = QStringLiteral("FacturaVenta");
    bool GrupoDocumento = true;
    QString Titulo = QStringLiteral("Traspaso Contable de");
    bool ConProcedencia = true;
    QString TituloSumas = QStringLiteral("Total Traspaso");
    bool GrupoTipoFactura = false;
};

// The listing of the journal lines a transfer run would produce, shown before anything is
// stored: one group per invoice (by default the sales invoice, "FacturaVenta") with its
// "Total Apunte" sums, the "Total Traspaso" sums at the end, and the origin of the lines in the
// title. An invoice's sums start again only after its group footer, also across pages.
//
// The rows are the listing's own in-memory line table (vxRxLineasTraspasoContable), which
// the calling window opens, fills with the same line generation it uses for a real run, and
// sorts; the listing reads it in its order and never writes it. Each time it is laid out it
// takes the company's NOMBRE and LOGOTIPO from the company row of the data module (Datos), the
// signed-in user from Datos and the date of the day from the program's clock. Amounts are
// floating-point; an amount or total is written "#,##0.00" ("1.234,50").
class TFormListadoApuntes {
public:
    explicit TFormListadoApuntes(const DescripcionListado& Descripcion = {});
    ~TFormListadoApuntes();
    TFormListadoApuntes(const TFormListadoApuntes&) = delete;
    TFormListadoApuntes& operator=(const TFormListadoApuntes&) = delete;

    // The line table (LineasListado.h); opening it empties it. A closed table prints no lines.
    TvxRxMemoryData& vxRxLineasTraspasoContable() { return m_lineas; }

    // Running totals while the report is laid out: per group and for the whole transfer. The
    // callers set the transfer totals to 0 before a preview, as the listing leaves them at 0
    // after each one.
    double TotalApunteDebe = 0;
    double TotalApunteHaber = 0;
    double TotalTraspasoDebe = 0;
    double TotalTraspasoHaber = 0;
    // Per invoice type, when the listing groups by it.
    double TotalTraspasoDebeAB = 0;
    double TotalTraspasoHaberAB = 0;

    report::Report& Informe() { return m_informe; }
    // Lays out the pages: rows, texts and totals, without painting.
    report::ReportDocument Preparar();
    // Shows the report preview (TQRStandardPreview) modally, maximised and zoomed to the page
    // width; returns when it is closed.
    void Preview(QWidget* parent = nullptr);

private:
    void crearCabecera();
    void crearDetalle();
    void crearPies();
    void crearPieGrupo();
    void crearPieTipo();
    void leerDatos();
    report::ReportLabel& etiqueta(const QString& nombre) const;

    DescripcionListado m_descripcion;
    TvxRxMemoryData m_lineas;
    DataSetReportData m_filas;
    report::Report m_informe;
    QString m_nombreFichero;
};
