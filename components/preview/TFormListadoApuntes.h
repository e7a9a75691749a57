#pragma once

#include "TvxRxMemoryData.h"
#include "preview/DataSetReportData.h"

#include "report/Report.h"

#include <QByteArray>
#include <QDate>
#include <QString>

class QWidget;

namespace report {
class ReportLabel;
}

// The listing of the journal lines a transfer run would produce, shown before anything is
// stored: one group per sales invoice ("FacturaVenta") with its "Total Apunte" sums, the
// "Total Traspaso" sums at the end, and the origin of the lines in the title.
//
// The rows are the listing's own in-memory line table (vxRxLineasTraspasoContable), which
// the calling window opens, fills with the same line generation it uses for a real run, and
// sorts; the listing reads it in its order and never writes it. The company's name and logo
// and the user come from the caller as plain values (the company row and the signed-in user
// of the data module). Amounts are floating-point; an amount or total is written "#,##0.00"
// ("1.234,50").
class TFormListadoApuntes {
public:
    TFormListadoApuntes();
    ~TFormListadoApuntes();
    TFormListadoApuntes(const TFormListadoApuntes&) = delete;
    TFormListadoApuntes& operator=(const TFormListadoApuntes&) = delete;

    // The line table (LineasListado.h); opening it empties it. A closed table prints no lines.
    TvxRxMemoryData& vxRxLineasTraspasoContable() { return m_lineas; }
    // The company's NOMBRE and LOGOTIPO (image bytes; empty or not an image: no logo).
    void setEmpresa(const QString& nombre, const QByteArray& logotipo);
    // The signed-in user, printed in the header.
    void setUsuario(const QString& usuario) { m_usuario = usuario; }
    // The date printed as "Fecha" (today unless set).
    void setFechaImpresion(const QDate& fecha) { m_fecha = fecha; }

    // Running totals while the report is laid out: per group and for the whole transfer. The
    // callers set the transfer totals to 0 before a preview, as the listing leaves them at 0
    // after each one.
    double TotalApunteDebe = 0;
    double TotalApunteHaber = 0;
    double TotalTraspasoDebe = 0;
    double TotalTraspasoHaber = 0;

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
    report::ReportLabel& etiqueta(const QString& nombre) const;

    TvxRxMemoryData m_lineas;
    DataSetReportData m_filas;
    report::Report m_informe;
    QString m_usuario;
    QDate m_fecha;
    QString m_nombreFichero;
};
