// The accounting product's COBOL import after a Tevla5 file, in every window that offers it:
// started only when the bookkeeper chose the direct transfer, and a start that fails is told in
// Spanish, with the file that stays delivered and what became of its documents, as stored.

#include "Dialogos.h"
#include "RecorridoDemo.h"
#include "TFormTraspasoContable.h"

#include "os/RecordingLanzador.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using T = TipoVentanaTraspaso;

QSet<int> conjunto(const QList<QVariant>& columna)
{
    QSet<int> s;
    for (const QVariant& v : columna)
        s << v.toInt();
    return s;
}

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
            const test::VentanaDemo& datos = test::DatosVentana(tipo);
            const QList<QVariant> marcadosAntes = columna(QLatin1String(datos.marcados));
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

            // What the run left stored: its lines all delivered and its documents marked, or
            // neither; the notice tells which.
            const QVariantMap traspaso{
                {QStringLiteral("T"), columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0)}};
            const int lineas = columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE "
                                                      "WHERE TRASPASOCONTABLE = :T"), traspaso).value(0).toInt();
            const int entregadas = columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE "
                                                          "WHERE TRASPASOCONTABLE = :T AND STATUS = 1"), traspaso).value(0).toInt();
            const QSet<int> marcados = conjunto(columna(QLatin1String(datos.marcados))) - conjunto(marcadosAntes);
            const QSet<int> traspasados = conjunto(columna(QLatin1String(datos.traspasados), traspaso));
            ASSERT_GT(lineas, 0);
            const bool marcado = entregadas == lineas;
            EXPECT_EQ(entregadas, marcado ? lineas : 0);
            EXPECT_EQ(marcados, marcado ? traspasados : QSet<int>());
            const QString documentos =
                marcado ? QStringLiteral(" y sus documentos se han marcado como contabilizados: no se volverán a "
                                         "ofrecer en el próximo traspaso. Impórtelo a mano desde Tevla5.")
                        : QStringLiteral(", pero sus documentos no se han marcado como contabilizados: se "
                                         "volverán a ofrecer en el próximo traspaso.");
            EXPECT_EQ(avisos.vistas.last().texto,
                      QStringLiteral("No se ha podido iniciar la importación de Tevla5.\r\n%1.\r\n\r\n"
                                     "El fichero de traspaso %2 se ha entregado")
                              .arg(causa, fichero)
                          + documentos);
            // The invoice windows mark what they wrote; the cash side leaves it to the import.
            EXPECT_EQ(marcado, tipo == T::Ventas || tipo == T::Compras);
        }
    }
}

} // namespace
