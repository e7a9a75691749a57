/*
 * Supplies line data for the listing tests. Lineas turns Linea values into an in-memory table with
 * the fields the listing reads, with the same file name on every row. LineasDeEjemplo gives four
 * lines in two invoices. DocumentoDeEjemplo feeds them, with a fixed company, user and print date,
 * to a TFormListadoApuntes and returns the prepared document.
 */
#include "ListadoFixture.h"

#include "preview/TFormListadoApuntes.h"

namespace prueba {

report::MemoryReportData Lineas(const std::vector<Linea>& lineas, const QString& fichero)
{
    report::MemoryReportData datos({"FacturaVenta", "FechaFactura", "DebeHaber", "CuentaContable",
                                    "CodigoConcepto", "AmpliacionTotal", "Documento",
                                    "ImporteApunte", "Procedencia", "NombreFichero"});
    // Values go in the same order as the field list above.
    for (const Linea& l : lineas)
        datos.addRow({l.factura, l.fecha, l.debeHaber, l.cuenta, l.concepto, l.ampliacion,
                      l.documento, l.importe, l.procedencia, fichero});
    return datos;
}

std::vector<Linea> LineasDeEjemplo()
{
    // The second value picks the side: the listing test shows 0 printed under the debit columns
    // and 1 under the credit columns.
    return {
        {10, 0, "4300000001", 1234.5, 123},
        {10, 1, "7000000000", 1020.25, 123},
        {10, 1, "4770000021", 214.25, 123},
        {11, 0, "4300000002", 50.25, 124},
    };
}

report::ReportDocument DocumentoDeEjemplo()
{
    report::MemoryReportData datos = Lineas(LineasDeEjemplo());
    TFormListadoApuntes listado;
    // Only the pointer is handed over, so datos must stay alive until Preparar has run.
    listado.setLineas(&datos);
    listado.setEmpresa(QStringLiteral("Ferretería Núñez"), {});
    listado.setUsuario(QStringLiteral("contable"));
    listado.setFechaImpresion(QDate(2026, 12, 14));
    return listado.Preparar();
}

} // namespace prueba
