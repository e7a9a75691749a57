#include "invoices/TFormListadoApuntesCompras.h"
#include "invoices/TFormTraspasoContableCompras.h"

#include "DatosPrueba.h"
#include "Dialogos.h"

#include "report/ReportDocument.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using report::BandKind;

class VentanaCompras : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        ventana = std::make_unique<TFormTraspasoContableCompras>();
        ventana->show();
    }
    void TearDown() override
    {
        ventana.reset();
        ConDatos::TearDown();
    }

    // Runs the purchase tab's preview, closing the preview window.
    void VistaPrevia(ui::GuionDialogos& guion)
    {
        guion.ventana("QRStandardPreview").rechazar();
        ventana->Compras.VistaPrevia->click();
    }

    std::unique_ptr<TFormTraspasoContableCompras> ventana;
};

TEST_F(VentanaCompras, AjustesDeLaEmpresaYNombreDelFichero)
{
    const AjustesTraspasoCompras a = ventana->Ajustes();
    EXPECT_EQ(a.RetencionIRPF, "4751000");
    EXPECT_EQ(a.CtaCompras, "6000000");
    EXPECT_EQ(a.CtaPortesC, "6240000");
    EXPECT_EQ(a.PreProveedores, "400");
    EXPECT_EQ(a.CtaProveedoresVarios, "");
    EXPECT_EQ(a.NombreConceptoCompras, "Compra");
    EXPECT_FALSE(a.MismaFecha.has_value());
    // Tevla5 SQL: the company's file name with the next run counter as extension.
    EXPECT_EQ(ventana->EditFicheroTraspaso->text(), "COMPRAS.1");
    EXPECT_EQ(ventana->LabelTitulo->text(), "Traspaso de Compras a Tevla5 SQL");
}

// The preview lists every selected invoice, posted or not, without asking, grouped by invoice
// under "Total Trapaso A" and "Total General "; nothing is stored.
TEST_F(VentanaCompras, VistaPreviaDeTodasLasFacturasSinPreguntar)
{
    test::FacturaData f;
    f.numero = 1;
    m_fx->facturaCompra(f);
    f.numero = 2;
    f.contabilizado = 1;
    f.bases = {test::BaseIvaData{}};
    f.bases.front().baseImponible = 200;
    m_fx->facturaCompra(f);
    ventana->Compras.Estados[2]->setChecked(true);

    ui::GuionDialogos guion;
    VistaPrevia(guion);
    ASSERT_NE(ventana->Informe(), nullptr);
    const report::ReportDocument documento = ventana->Informe()->Preparar();
    EXPECT_EQ(documento.bands(BandKind::Detail).size(), 6u);
    const auto pies = documento.bands(BandKind::GroupFooter);
    QStringList nombres;
    for (const auto& p : pies)
        nombres << p.name;
    EXPECT_EQ(nombres, (QStringList{"QRBandPieGrupo", "QRBandPieGrupo", "QRBandPieGrupoAB"}));
    EXPECT_EQ(pies[2].text("QRLabelTituloAB"), "  Total Trapaso A ...");
    EXPECT_EQ(pies[2].text("QRLabelTotalTraspasoDebeAB"), "363,00");
    const auto sumas = documento.bands(BandKind::Summary);
    ASSERT_EQ(sumas.size(), 1u);
    EXPECT_EQ(sumas[0].text("QRLabelTituloTraspaso"), "Total General ");
    EXPECT_EQ(sumas[0].text("QRLabelTotalTraspasoDebe"), "363,00");
    EXPECT_EQ(sumas[0].text("QRLabelTotalTraspasoHaber"), "363,00");
    EXPECT_EQ(documento.bands(BandKind::PageHeader)[0].text("QRLabelTitulo"),
              "Traspaso Contable de Compras");
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE").toInt(), 0);
}

TEST_F(VentanaCompras, VistaPreviaSinFacturas)
{
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    VistaPrevia(guion);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto,
              "\r\n\r\nNo hay facturas en ese intervalo o facturas ya traspasadas");
    EXPECT_EQ(ventana->Informe()->Preparar().bands(BandKind::Detail).size(), 0u);
}

} // namespace
