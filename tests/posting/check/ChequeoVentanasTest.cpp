/*
 * Tests the check's windows without databases. They lay out the check report from hand-built
 * FilaChequeo rows and read back each band's printed texts. They drive the selection form's number
 * edits and origin-dependent groups. They let the repair question's timer run out to see the
 * default answer. The report is built again by Preparar after each change of CompletoSN, so each
 * call reflects the current setting.
 */
#include "FormChequeo.h"
#include "FormDialogoMensaje.h"
#include "FormListadoChequeo.h"
#include "FormSeleccionDatos.h"
#include "ModuloDatos.h"

#include "TempFolder.h"

#include "preview/ExportarInforme.h"
#include "report/PrintedBand.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace Asentra;

// Builds a result row with a fixed client, date and entry 7. An empty optional stands for a
// journal, VAT or withholding line that does not exist.
FilaChequeo Fila(const QString& numero, std::optional<int> diario, std::optional<int> iva, std::optional<int> irpf,
                 int contabilizado, int duplicado)
{
    FilaChequeo f;
    f.Cliente_Proveedor = QStringLiteral("CLIENTE DEMO");
    f.Fecha = QDate(2022, 1, 31);
    f.FacturaNumero = numero;
    f.NumeroAsiento = 7;
    f.ApunteDiario = diario;
    f.ApunteIVA = iva;
    f.ApunteIRPF = irpf;
    f.Contabilizado = contabilizado;
    f.ApunteDuplicado = duplicado;
    return f;
}

// The marks each detail band printed: "document diario iva irpf contab".
QStringList Marcas(TFormListado& listado)
{
    QStringList r;
    // Lays the report out afresh and reads five printed fields from each detail band.
    for (const report::PrintedBand& b : listado.Preparar().bands(report::BandKind::Detail))
        r << QStringList{b.text(QStringLiteral("QRDBText3")), b.text(QStringLiteral("QRLabelDiario")),
                         b.text(QStringLiteral("QRLabelIVA")), b.text(QStringLiteral("QRLabelIRPF")),
                         b.text(QStringLiteral("QRLabelContabilizado"))}
                 .join(QLatin1Char(' '));
    return r;
}

TEST(ListadoChequeo, MarksFaultsAndTheErrorsOnlyReportLeavesCorrectDocumentsOut)
{
    // FV/2 is flagged as a duplicate, so its last mark is X although it is posted. FV/3 lacks VAT
    // and is unposted. FV/4 has no lines at all but is posted.
    TFormListado facturas(QStringLiteral("V"),
                          {Fila(QStringLiteral("FV/1"), 1, 1, 1, 1, 0), Fila(QStringLiteral("FV/2"), 1, 1, 1, 1, 1),
                           Fila(QStringLiteral("FV/3"), 1, 0, 1, 0, 0), Fila(QStringLiteral("FV/4"), {}, {}, {}, 1, 0)},
                          QStringLiteral("DISTRIBUCIONES DEMO S.L."), {});
    EXPECT_EQ(Marcas(facturas), (QStringList{QStringLiteral("FV/1 OK OK OK OK"), QStringLiteral("FV/2 OK OK OK X"),
                                             QStringLiteral("FV/3 OK X OK X"), QStringLiteral("FV/4 X X X OK")}));
    // Leaving out complete rows drops FV/1, the only row with all marks OK.
    facturas.CompletoSN = false;
    EXPECT_EQ(Marcas(facturas), (QStringList{QStringLiteral("FV/2 OK OK OK X"), QStringLiteral("FV/3 OK X OK X"),
                                             QStringLiteral("FV/4 X X X OK")}));
    const auto cabecera = facturas.Preparar().bands(report::BandKind::PageHeader);
    ASSERT_EQ(cabecera.size(), 1u);
    EXPECT_EQ(cabecera[0].text(QStringLiteral("QRLabelTitulo")), QStringLiteral("CHEQUEO FACTURAS VENTA"));
    EXPECT_EQ(cabecera[0].text(QStringLiteral("QRDBText9")), QStringLiteral("DISTRIBUCIONES DEMO S.L."));

    // VAT and withholding do not apply to a payment: "-", and no fault.
    TFormListado pagos(QStringLiteral("PA"), {Fila(QStringLiteral("15"), 1, {}, {}, 1, 0)}, {}, {});
    EXPECT_EQ(Marcas(pagos), QStringList{QStringLiteral("15 OK - - OK")});
    pagos.CompletoSN = false;
    EXPECT_TRUE(Marcas(pagos).isEmpty());
    EXPECT_EQ(pagos.Preparar().bands(report::BandKind::PageHeader).size(), 1u);
}

TEST(ListadoChequeo, ALongCommentPrintsWholeAndTheReportRendersToPdf)
{
    FilaChequeo fila = Fila(QStringLiteral("FV/1"), 0, 0, 0, 1, 0);
    // A 1024-character comment. Once newlines and spaces are stripped, the band must give it back
    // whole, so wrapping loses no text.
    fila.ComentarioDescuadre = QString(1024, QLatin1Char('x'));
    TFormListado listado(QStringLiteral("C"), {fila}, QStringLiteral("EMPRESA"), {});
    const report::ReportDocument documento = listado.Preparar();
    const auto detalle = documento.bands(report::BandKind::Detail);
    ASSERT_EQ(detalle.size(), 1u);
    EXPECT_EQ(detalle[0].text(QStringLiteral("QRDBText5")).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
              fila.ComentarioDescuadre);
    test::TempFolder carpeta;
    const QString pdf = carpeta.file(QStringLiteral("chequeo.pdf"));
    ExportarInforme(documento, FormatoInforme::PDF, pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with the signature "%PDF-".
    EXPECT_EQ(f.read(5), QByteArray("%PDF-"));
}

TEST(SeleccionChequeo, NumberEditsTakeWholeNumbersOnlyAndTheGroupsFollowTheOrigin)
{
    TDatos datos;
    datos.OrigenDeDatos = QStringLiteral("V");
    TFormSeleccionDatos ventana(datos);
    ventana.show();
    ventana.SeriesTodas->setChecked(false);
    // Only digits are kept, so "1a5.,-" becomes "15". An empty end bound takes the start's value.
    QTest::keyClicks(ventana.FacturasDesde, QStringLiteral("1a5.,-"));
    EXPECT_EQ(ventana.FacturasDesde->text(), QStringLiteral("15"));
    EXPECT_EQ(ventana.Criterios.NumeroDesde, QStringLiteral("15"));
    EXPECT_EQ(ventana.Criterios.NumeroHasta, QStringLiteral("15"));
    // Typing into the end bound appends to its copied "15", giving "152".
    QTest::keyClicks(ventana.FacturasHasta, QStringLiteral("x2"));
    EXPECT_EQ(ventana.Criterios.NumeroHasta, QStringLiteral("152"));
    EXPECT_FALSE(ventana.GroupBoxSeries->isHidden());
    EXPECT_FALSE(ventana.suiButtonActualizar->isHidden());
    // "Todas" again clears the bounds.
    ventana.SeriesTodas->setChecked(true);
    EXPECT_TRUE(ventana.Criterios.NumeroDesde.isEmpty());

    // An advance origin hides the series group, the supplier group and the update button.
    datos.OrigenDeDatos = QStringLiteral("AN");
    TFormSeleccionDatos anticipos(datos);
    anticipos.show();
    EXPECT_TRUE(anticipos.GroupBoxSeries->isHidden());
    EXPECT_TRUE(anticipos.GroupBoxProveedores->isHidden());
    EXPECT_TRUE(anticipos.suiButtonActualizar->isHidden());
    EXPECT_EQ(anticipos.fcLabelOrigen->text(), QStringLiteral("ANTICIPOS DE COBRO"));
    EXPECT_TRUE(anticipos.Memo->toPlainText().startsWith(
        QStringLiteral("Este proceso, previa selección, realiza un chequeo entre los ANTICIPOS DE COBRO")));
}

TEST(PreguntaReparacion, UnansweredItAnswersNoAndABigDifferenceOffersNoAnswerForAll)
{
    // The values 0.1 and 4.0 lie on either side of 0.2, the threshold that the assertions below
    // use.
    for (const double diferencia : {0.1, 4.0}) {
        SCOPED_TRACE(diferencia);
        ui::GuionDialogos guion;
        bool aTodo = false;
        QString estilo;
        guion.ventana(QStringLiteral("FormDialogoMensaje")).alMostrar([&](QDialog& d) {
            aTodo = d.findChild<QPushButton*>(QStringLiteral("BotonSiATodo"))->isEnabled();
            estilo = d.findChild<QTextEdit*>(QStringLiteral("MemoMensajeLargo"))->styleSheet();
            // The ten seconds run out.
            QMetaObject::invokeMethod(d.findChild<QTimer*>(QStringLiteral("Temporizador")), "timeout");
        });
        EXPECT_EQ(PreguntarRepararDescuadre(QStringLiteral("Descuadre en Totales de Factura."), QStringLiteral("Texto"),
                                            true, diferencia),
                  3);
        // "Yes to all" is enabled only below 0.2, and a larger difference paints the long text
        // red.
        EXPECT_EQ(aTodo, diferencia < 0.2);
        EXPECT_EQ(estilo.contains(QStringLiteral("red")), diferencia > 0.2);
    }
}

} // namespace
