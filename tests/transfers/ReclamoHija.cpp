// A process that runs one transfer window to files as a bookkeeper does, for the tests of two
// workstations transferring the same documents at once. Arguments: management database,
// company, company group, user, program folder, link folder, window ("ventas", "compras",
// "cobros", "remesa"), the remittance to choose (0 none), a folder of signals, the process's
// name, and the point of the run where it is held ("-" none).
// At every named point of the run it writes "<name>.<point>" into the signal folder; at its
// hold point it then goes on only once a file "<name>.seguir" lies there. The notices it was
// shown are written to "<name>.avisos", separated by a line "----".
// Exit code 0 when the window's run ended, 2 on a wrong call.
#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"
#include "remittances/TFormTraspasoContableRemesas.h"

#include "Dialogos.h"
#include "ModuloDatos.h"

#include "os/Folders.h"
#include "ui/Application.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>

#include <functional>

namespace {

void escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenido);
}

// Runs the window's transfer to files with its confirmation answered, `punto` called at the
// named points of the run.
bool traspasar(const QString& ventana, int remesa, const QString& enlace, ui::GuionDialogos& guion,
               const std::function<void(const char*)>& punto)
{
    if (ventana == QLatin1String("ventas")) {
        TFormTraspasoContableVentas v;
        v.ParametrosDeEjecucion.Punto = punto;
        v.show();
        v.DirectoryEditEnlaceGeneral2->SetText(enlace);
        guion.ventana(QStringLiteral("FormFacturasTraspasoVentas")).pulsar(QStringLiteral("ButtonTraspasoFichero"));
        v.BitBtnAceptar->click();
    } else if (ventana == QLatin1String("compras")) {
        TFormTraspasoContableCompras v;
        v.ParametrosDeEjecucion.Punto = punto;
        v.show();
        v.DirectoryEditEnlaceGeneral2->SetText(enlace);
        guion.ventana(QStringLiteral("FormFacturasTraspasoCompras")).pulsar(QStringLiteral("BitBtnTraspasoAFichero"));
        v.BitBtnAceptar2->click();
    } else if (ventana == QLatin1String("cobros")) {
        TFormTraspasoContableCobrosDirectos v;
        v.ParametrosDeEjecucion.Punto = punto;
        v.show();
        guion.ventana(QStringLiteral("FormFacturasTraspasoVentas")).pulsar(QStringLiteral("ButtonTraspasoFichero"));
        v.BitBtnAceptar2->click();
    } else if (ventana == QLatin1String("remesa")) {
        TFormTraspasoContableRemesas v;
        v.ParametrosDeEjecucion.Punto = punto;
        v.show();
        if (!v.ElegirRemesa(remesa))
            return false;
        v.CheckBoxTraspasoDirecto->setChecked(false);
        v.BitBtnAceptar2->click();
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 12)
        return 2;
    const QDir senales(args[9]);
    const QString nombre = args[10];
    const QByteArray parada = args[11].toLatin1();

    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    const auto alPunto = [&](const char* punto) {
        escribir(senales.filePath(nombre + QLatin1Char('.') + QLatin1String(punto)), {});
        if (parada != punto)
            return;
        while (!QFileInfo::exists(senales.filePath(nombre + QStringLiteral(".seguir"))))
            QThread::msleep(5);
    };

    os::setProgramFolder(args[5]);
    TDatos datos;
    datos.Iniciar(args[2].toInt(), args[3].toInt(), args[1], args[4].toInt(), QStringLiteral("SYSDBA"),
                  QStringLiteral("masterkey"));
    datos.Conectar();
    datos.AbrirEmpresas();
    datos.AbrirDsTraspasos();
    if (!traspasar(args[7], args[8].toInt(), args[6], guion, alPunto))
        return 2;
    QStringList textos;
    for (const test::Notificacion& n : avisos.vistas)
        textos << n.texto + n.largo;
    escribir(senales.filePath(nombre + QStringLiteral(".avisos")),
             textos.join(QStringLiteral("\n----\n")).toUtf8());
    return 0;
}
