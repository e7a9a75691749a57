#pragma once

#include "Comprobacion.h"

#include "report/MemoryReportData.h"
#include "report/Report.h"
#include "report/ReportDocument.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QWidget;

namespace Asentra {

// The printed result of the check: A4 portrait, 10 mm margins, the page header (company logo
// and name, date, title, page, column headings) on every page and one detail band per
// document with its marks: "OK" in green, "X" in red for a fault. For payments, collections
// and advances the VAT and withholding do not apply and print "-". With CompletoSN false only
// the documents with a fault print.
class TFormListado {
public:
    TFormListado(const QString& origen, std::vector<FilaChequeo> filas, const QString& empresa,
                 const QByteArray& logotipo);
    TFormListado(const TFormListado&) = delete;
    TFormListado& operator=(const TFormListado&) = delete;

    bool CompletoSN = true;

    // "CHEQUEO FACTURAS VENTA", … by origin.
    static QString Titulo(const QString& origen);

    report::Report& Informe() { return m_informe; }
    report::ReportDocument Preparar();
    // The system's report preview, modal, zoomed to fit the page.
    void Preview(QWidget* parent);

private:
    void crearCabecera(const QString& empresa, const QByteArray& logotipo);
    void crearDetalle();

    QString m_origen;
    std::vector<FilaChequeo> m_filas;
    report::MemoryReportData m_datos;
    report::Report m_informe;
};

} // namespace Asentra
