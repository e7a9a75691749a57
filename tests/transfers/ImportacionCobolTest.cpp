// The accounting product's COBOL import after a Tevla5 file, in every window that offers it:
// started only when the bookkeeper chose the direct transfer, and a start that fails is told in
// Spanish, with the file that stays delivered.

#include "Dialogos.h"
#include "RecorridoDemo.h"
#include "TFormTraspasoContable.h"

#include "os/RecordingLanzador.h"
#include "ui/GuionDialogos.h"

#include <QDir>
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
            // The importer lives in the link folder (invoice windows) or in the Tevla5 folder
            // named in it (the others, "C:\\Tevla5\\" when it names none): what is missing is named.
            const bool sinCarpeta = !QFileInfo(arranque.workingFolder).isDir();
            const QString causa =
                sinCarpeta ? QStringLiteral("No existe la carpeta %1, donde debe estar el importador de "
                                            "Tevla5 (runcobol.exe)")
                                 .arg(QDir::toNativeSeparators(arranque.workingFolder))
                           : QStringLiteral("No se encuentra el importador de Tevla5 (runcobol.exe) en la "
                                            "carpeta %1")
                                 .arg(QDir::toNativeSeparators(arranque.workingFolder));
            EXPECT_EQ(sinCarpeta, tipo != T::Ventas && tipo != T::Compras);
            EXPECT_EQ(avisos.vistas.last().texto,
                      QStringLiteral("No se ha podido iniciar la importación de Tevla5.\r\n%1.\r\n\r\n"
                                     "El fichero de traspaso %2 se ha entregado, pero sus documentos no se "
                                     "han marcado como contabilizados: se volverán a ofrecer en el próximo "
                                     "traspaso.")
                          .arg(causa, fichero));
        }
    }
}

} // namespace
