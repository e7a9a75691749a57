// The accounting product's COBOL import after a Tevla5 file, in every window that offers it:
// started only when the bookkeeper chose the direct transfer, and a start that fails is told in
// Spanish, with the file that stays delivered.

#include "Dialogos.h"
#include "RecorridoDemo.h"
#include "TFormTraspasoContable.h"

#include "os/RecordingLanzador.h"
#include "ui/GuionDialogos.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using T = TipoVentanaTraspaso;

TEST_F(RecorridoDemoTest, TheTevla5ImporterStartsOnlyAfterTheDirectChoiceAndAFailedStartIsToldInSpanish)
{
    for (T tipo : {T::Ventas, T::Compras, T::Pagos, T::CobrosDirectos, T::Remesas, T::PartesCobro,
                   T::RemesasPagos}) {
        for (bool directo : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(tipo)) + (directo ? " directo" : " a fichero"));
            cerrar();
            restaurar();
            ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5'"));
            // No COBOL run time on this machine.
            os::RecordingLanzador lanzador;
            lanzador.failWith = QStringLiteral("No such file or directory");
            lanzador.failCode = std::error_code(ENOENT, std::generic_category());
            ui::GuionDialogos guion;
            test::Notificaciones avisos(guion);
            TFormTraspasoContable* ventana = abrirVentana(tipo, directo);
            ASSERT_NE(ventana, nullptr);
            lanzar(guion, *ventana, directo);

            ASSERT_EQ(lanzador.starts.size(), directo ? 1 : 0);
            if (!directo) {
                for (const test::Notificacion& n : avisos.vistas)
                    EXPECT_FALSE(n.texto.contains(QLatin1String("importación"))) << n.texto.toStdString();
                continue;
            }
            const os::RecordingLanzador::Start& arranque = lanzador.starts.front();
            const QString fichero = arranque.arguments.last();
            EXPECT_GT(QFileInfo(fichero).size(), 0) << fichero.toStdString();
            ASSERT_FALSE(avisos.vistas.isEmpty());
            EXPECT_EQ(avisos.vistas.last().texto,
                      QStringLiteral("No se ha podido iniciar la importación de Tevla5 (%1).\r\n"
                                     "No se encuentra el programa (No such file or directory).\r\n\r\n"
                                     "El fichero de traspaso %2 se ha entregado: puede importarlo "
                                     "desde Tevla5.")
                          .arg(arranque.program, fichero));
        }
    }
}

} // namespace
