// A process that runs one delivery of the sales window as the program does, for the crash test:
// it kills itself (SIGKILL, no clean-up of its files) just before the k-th rename of its set,
// or after the last one when k is one more. Arguments: management database, company, company group, user,
// link folder, program folder, transfer id, delivery name (as EntregasDeVentas names it), k,
// and optionally a folder of its own: then it is not killed but held there, for the test of two
// deliveries into one folder: it writes a file "en-pausa" into that folder and goes on once a
// file "seguir" lies there.
// Exit code 0 when the delivery ended without being killed, 2 on a wrong call.
#include "EntregasVentas.h"

#include "ModuloDatos.h"
#include "TempFolder.h"

#include "os/AtomicFileSet.h"
#include "os/Folders.h"
#include "ui/Application.h"
#include "ui/GuionDialogos.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <csignal>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 10 && args.size() != 11)
        return 2;
    const QString pausa = args.size() == 11 ? args[10] : QString();
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FormDialogoAviso")).pulsar(QStringLiteral("BotonAceptar")).siempre();

    os::setProgramFolder(args[6]);
    TDatos datos;
    datos.Iniciar(args[2].toInt(), args[3].toInt(), args[1], args[4].toInt(), QStringLiteral("SYSDBA"),
                  QStringLiteral("masterkey"));
    datos.Conectar();
    datos.AbrirEmpresas();
    const test::VentanaEscritor v =
        test::NuevaVentanaEscritor(datos, TipoVentanaTraspaso::Ventas, args[7].toInt(), args[5], QString());

    const int muerte = args[9].toInt();
    int renombres = 0;
    os::setRenameHookForTests([&] {
        ++renombres;
        if (!pausa.isEmpty()) {
            if (renombres == muerte) {
                test::writeFile(QDir(pausa).filePath(QStringLiteral("en-pausa")), {});
                while (!QFileInfo::exists(QDir(pausa).filePath(QStringLiteral("seguir"))))
                    QThread::msleep(5);
            }
            return;
        }
        // Everything is read by now. The database is let go first: locks a killed process still
        // held would keep the next program waiting on the engine's scan for dead owners, and the
        // crash under test is one of the files.
        if (renombres == 1)
            datos.IBDatabase.Close();
        if (renombres == muerte)
            std::raise(SIGKILL);
    });
    test::EntregaDeVentas(args[8].toLatin1().constData()).generar(*v.ventana);
    return 0;
}
