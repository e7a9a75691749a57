/*
 * Tests the sales and purchase transfer confirmation dialogs, and the quick help window, against a
 * three-row in-memory selection of documents. SeleccionTest fills a db::MemoryData and binds it to
 * the DataSource that the dialogs receive through Inicializar. ui::GuionDialogos presses a named
 * button once the modal dialog shows. The test then checks the dialog's result, its
 * TraspasoDirecto choice and which row the selection is on.
 */
#include "FormAyudaRapida.h"
#include "FormFacturasTraspasoCompras.h"
#include "FormFacturasTraspasoVentas.h"
#include "TvxDBGrid.h"

#include "db/DataLink.h"
#include "db/MemoryData.h"
#include "ui/GuionDialogos.h"
#include "ui/Modal.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Three selected documents, the cursor on the last one.
class SeleccionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seleccion.AddField("Codigo", db::FieldType::String, 4);
        seleccion.AddField("Numero", db::FieldType::Integer);
        seleccion.AddField("NombreCliente", db::FieldType::String, 35);
        seleccion.Open();
        for (int n = 1; n <= 3; ++n) {
            // Each row is appended, filled and posted; Last() then leaves the cursor on row 3, so
            // a move to the first row can be seen.
            seleccion.Append();
            seleccion.FieldByName("Codigo").SetAsString("FV");
            seleccion.FieldByName("Numero").SetValue(n);
            seleccion.FieldByName("NombreCliente").SetAsString(QStringLiteral("CLIENTE %1").arg(n));
            seleccion.Post();
        }
        seleccion.Last();
    }
    db::MemoryData seleccion;
    db::DataSource ds{&seleccion};
};

struct CasoConfirmacion {
    const char* boton;
    int resultado;
    bool directo;
    int fila;   // row of the selection afterwards
};

TEST_F(SeleccionTest, SalesConfirmationAnswersAndGoesToTheFirstRowWhenStarting)
{
    // Both transfer buttons accept and move to row 1, and the file button clears TraspasoDirecto;
    // Cancelar rejects, clears it too, and leaves the cursor on row 3.
    const CasoConfirmacion casos[] = {{"ButtonTraspasoFichero", QDialog::Accepted, false, 1},
                                      {"ButtonTraspasoDirecto", QDialog::Accepted, true, 1},
                                      {"ButtonCancelar", QDialog::Rejected, false, 3}};
    for (const CasoConfirmacion& caso : casos) {
        SCOPED_TRACE(caso.boton);
        // Each case starts from the last row and a new dialog with TraspasoDirecto set, so each
        // button's effect is seen on its own.
        seleccion.Last();
        TFormFacturasTraspasoVentas dialogo;
        dialogo.TraspasoDirecto = true;
        dialogo.Inicializar(false, &ds);
        // The direct-transfer button is hidden after construction, so it is shown here in order to
        // be pressed.
        dialogo.ButtonTraspasoDirecto->show();
        ui::GuionDialogos guion;
        guion.ventana("FormFacturasTraspasoVentas").pulsar(caso.boton);
        EXPECT_EQ(ui::ejecutarModal(dialogo), caso.resultado);
        EXPECT_EQ(dialogo.TraspasoDirecto, caso.directo);
        EXPECT_EQ(seleccion.RecNo(), caso.fila);
    }
}

TEST_F(SeleccionTest, PurchaseConfirmationNeverMovesTheSelectionAndCancelKeepsTheChoice)
{
    // BitBtn1 sets the direct transfer, cancel keeps it as the previous case left it, and the file
    // button clears it; the cursor stays on row 3 throughout.
    const CasoConfirmacion casos[] = {{"BitBtn1", QDialog::Accepted, true, 3},
                                      {"BitBtnCancelar", QDialog::Rejected, true, 3},
                                      {"BitBtnTraspasoAFichero", QDialog::Accepted, false, 3}};
    TFormFacturasTraspasoCompras dialogo;   // one instance: the earlier choice stays
    dialogo.Inicializar(true, &ds);
    for (const CasoConfirmacion& caso : casos) {
        SCOPED_TRACE(caso.boton);
        ui::GuionDialogos guion;
        guion.ventana("FormFacturasTraspasoCompras").pulsar(caso.boton);
        EXPECT_EQ(ui::ejecutarModal(dialogo), caso.resultado);
        EXPECT_EQ(dialogo.TraspasoDirecto, caso.directo);
        EXPECT_EQ(seleccion.RecNo(), caso.fila);
    }
}

TEST_F(SeleccionTest, InicializarChoosesPanelCaptionAndRows)
{
    TFormFacturasTraspasoVentas ventas;
    EXPECT_FALSE(ventas.ButtonTraspasoDirecto->isVisibleTo(&ventas));
    ventas.Inicializar(true, &ds);
    EXPECT_TRUE(ventas.Cobros_SN);
    EXPECT_EQ(ventas.windowTitle(), "Documentos a Traspasar");
    // Headings a bookkeeper reads, never a field's name.
    EXPECT_EQ(ventas.TitulosEnUso(),
              (QStringList{"Serie", "Número", "Cliente", "Importe", "Anticipos"}));
    EXPECT_EQ(ventas.FilasEnUso(), 3);
    EXPECT_EQ(seleccion.RecNo(), 3);
    EXPECT_EQ(ventas.wwDBGridDocumentos->DataSource(), &ds);
    // Row 2, column 2 of the grid's model is the third document's Cliente column.
    EXPECT_EQ(ventas.wwDBGridDocumentos->model()->index(2, 2).data().toString(), "CLIENTE 3");
    ventas.Inicializar(false, &ds);
    EXPECT_FALSE(ventas.Cobros_SN);
    EXPECT_EQ(ventas.windowTitle(), "Facturas a Traspasar");
    EXPECT_EQ(ventas.TitulosEnUso().first(), "Codigo");
    EXPECT_EQ(ventas.wwDBGridFacturas->DataSource(), &ds);
    // Inicializar(false) moves the selection to the invoice grid and detaches the documents grid.
    EXPECT_EQ(ventas.wwDBGridDocumentos->DataSource(), nullptr);

    TFormFacturasTraspasoCompras compras;
    compras.Inicializar(true, &ds);
    EXPECT_EQ(compras.windowTitle(), "Documentos que finalmente se traspasan");
    EXPECT_EQ(compras.TitulosEnUso(),
              (QStringList{"Codigo", "Factura", "Importe", "Fecha", "Proveedor", "Contabilizado",
                           "Documento", "Divisa", "Observaciones", "Ampliación", "Nº Factura Proveedor",
                           "Importe Total"}));
    compras.Inicializar(false, &ds);
    EXPECT_EQ(compras.windowTitle(), "Facturas que finalmente se traspasan");
    // Purchases without documents put Proveedor third.
    EXPECT_EQ(compras.TitulosEnUso().at(2), "Proveedor");
}

TEST(AyudaRapidaTest, EscapeClosesIt)
{
    TFormAyudaRapida ayuda;
    EXPECT_EQ(ayuda.windowTitle(), "Pantalla de Ayuda");
    ui::GuionDialogos guion;
    guion.ventana("FormAyudaRapida").alMostrar([](QDialog& d) {
        // Sent from the show callback, because ejecutarModal blocks until the dialog closes.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &escape);
    });
    EXPECT_EQ(ui::ejecutarModal(ayuda), QDialog::Rejected);
}

} // namespace
