/*
 * Checks how a transfer window ends its run: CerrarDataset hides the window only when its
 * description says Cerrar. It closes the sales header and line tables unless the run is a
 * repetition whose description keeps them open after one. Each case shows a fresh window, opens
 * the transfer tables, sets the repetition flag and then calls CerrarDataset.
 */
#include "EntornoEscritores.h"

namespace {

class CerrarDataset : public test::EntornoEscritores {};

TEST_F(CerrarDataset, TheWindowEndsAsItsDescriptionSaysAndClosesTheTransferPair)
{
    struct Caso {
        SalidaVentana salida;
        bool cierraEnRepeticion;
        bool repeticion;
        bool visible;
        bool cabeceraAbierta;
    };
    const Caso casos[] = {
        {SalidaVentana::Permanece, true, false, true, false},    // payments, remittances
        {SalidaVentana::Cerrar, true, false, false, false},      // collection parts
        {SalidaVentana::Permanece, true, true, true, false},     // closed after a repetition too
        {SalidaVentana::Permanece, false, true, true, true},     // sales: kept after a repetition
        {SalidaVentana::Permanece, false, false, true, false},
    };
    for (const Caso& c : casos) {
        // The case's index in the table names the failing row.
        SCOPED_TRACE(&c - casos);
        DescripcionVentanaTraspaso d;
        d.Nombre = QStringLiteral("FormTraspasoPrueba");
        d.Par = ParTraspaso::Ventas;
        d.Salida = c.salida;
        d.CierraTraspasoEnRepeticion = c.cierraEnRepeticion;
        TFormTraspasoContable ventana(d, nullptr);
        ventana.show();
        m_datos->AbrirDsTraspasos();
        ventana.RepetirTraspaso = c.repeticion;
        ventana.CerrarDataset();
        EXPECT_EQ(ventana.isVisible(), c.visible);
        // Only the fourth case, a repetition with CierraTraspasoEnRepeticion false, leaves the
        // sales pair open.
        EXPECT_EQ(m_datos->tTraspasoContableVentas.Active(), c.cabeceraAbierta);
        EXPECT_EQ(m_datos->tLineasTraspasocontableVentas.Active(), c.cabeceraAbierta);
        EXPECT_TRUE(m_datos->TTraspasoContable.Active());   // the other pair is not the run's
    }
}

} // namespace
