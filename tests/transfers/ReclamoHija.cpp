// A process that runs one transfer window to files as a bookkeeper does, for the tests of two
// workstations transferring the same documents at once. Arguments: management database,
// company, company group, user, program folder, link folder, window ("ventas", "compras",
// "cobros", "pagos", "remesa", "remesapagos", "parte"; followed by "+directo", a direct posting
// through the posting library in the program folder), the
// remittance or part to choose (0 none), a folder of signals, the process's name, and the point of the run where it is held
// ("-" none), or "muerte:k": the process kills itself (SIGKILL, nothing cleaned up) at the k-th
// call of the rename hook of the set it puts in place (os::setRenameHookForTests: before each
// rename and once after the last), its claim still holding the documents; "suelta:k" the same,
// its database let go first (its claim rolled back, as the engine does for a killed program
// once it sees it gone, without the next program waiting for the engine to see it).
// At every named point of the run (and at "lista", where the confirmation list shows the
// documents) it writes "<name>.<point>" into the signal folder; at its
// hold point it then goes on only once a file "<name>.seguir" lies there. The notices it was
// shown are written to "<name>.avisos", separated by a line "----"; its questions and messages
// to "<name>.preguntas".
// The question whether a dead run's files that left the link folder were imported is answered
// as the environment variable RECLAMO_IMPORTADOS says ("si", "no"); unasked otherwise. The sales
// window's claim waits RECLAMO_PACIENCIA_MS milliseconds at most when it is set.
// Exit code 0 when the window's run ended, 2 on a wrong call.
#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"
#include "remittances/TFormTraspasoContablePartesCobro.h"
#include "remittances/TFormTraspasoContableRemesas.h"
#include "remittances/TFormTraspasoContableRemesasPagos.h"

#include "Dialogos.h"
#include "ModuloDatos.h"

#include "os/AtomicFileSet.h"
#include "os/Folders.h"
#include "ui/Application.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QTextEdit>
#include <QThread>

#include <chrono>
#include <csignal>
#include <functional>

namespace {

void escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenido);
}

// Golden numbers its entries from the one the bookkeeper types.
void primerAsiento(QWidget& ventana)
{
    for (QLineEdit* e : ventana.findChildren<QLineEdit*>())
        if (e->objectName().startsWith(QLatin1String("EditAsientoInicial")) && e->isVisible())
            e->setText(QStringLiteral("1"));
}

// A remittance or part window: the one chosen (point "elegida": chosen, not yet run), delivered
// to files.
template <typename Ventana>
bool traspasarRemesa(int remesa, bool directo, const std::function<void(const char*)>& punto)
{
    Ventana v;
    v.ParametrosDeEjecucion.Punto = punto;
    v.show();
    if (!v.ElegirRemesa(remesa))
        return false;
    v.CheckBoxTraspasoDirecto->setChecked(directo);
    punto("elegida");
    primerAsiento(v);
    v.BitBtnAceptar2->click();
    return true;
}

// Runs the window's transfer to files with its confirmation answered, `punto` called at the
// named points of the run.
bool traspasar(QString ventana, int remesa, const QString& enlace, ui::GuionDialogos& guion,
               const std::function<void(const char*)>& punto)
{
    const bool directo = ventana.endsWith(QLatin1String("+directo"));
    if (directo)
        ventana.chop(8);
    // The confirmation list's button: its text for the direct posting, which every list shows alike.
    const auto boton = [directo](const char* fichero) {
        return directo ? QStringLiteral("Iniciar Traspaso Directo") : QString::fromLatin1(fichero);
    };
    // Point "lista": the confirmation list shows the documents, the run has not begun.
    const auto lista = [&punto](QDialog&) { punto("lista"); };
    if (ventana == QLatin1String("ventas")) {
        TFormTraspasoContableVentas v;
        v.ParametrosDeEjecucion.Punto = punto;
        if (const QByteArray paciencia = qgetenv("RECLAMO_PACIENCIA_MS"); !paciencia.isEmpty())
            v.ParametrosDeEjecucion.Esperas.PacienciaReclamo = std::chrono::milliseconds(paciencia.toInt());
        v.show();
        v.DirectoryEditEnlaceGeneral2->SetText(enlace);
        primerAsiento(v);
        guion.ventana(QStringLiteral("FormFacturasTraspasoVentas")).alMostrar(lista).pulsar(boton("ButtonTraspasoFichero"));
        v.BitBtnAceptar->click();
    } else if (ventana == QLatin1String("compras")) {
        TFormTraspasoContableCompras v;
        v.ParametrosDeEjecucion.Punto = punto;
        v.show();
        v.DirectoryEditEnlaceGeneral2->SetText(enlace);
        primerAsiento(v);
        guion.ventana(QStringLiteral("FormFacturasTraspasoCompras")).alMostrar(lista).pulsar(boton("BitBtnTraspasoAFichero"));
        v.BitBtnAceptar2->click();
    } else if (ventana == QLatin1String("cobros")) {
        TFormTraspasoContableCobrosDirectos v;
        v.ParametrosDeEjecucion.Punto = punto;
        v.show();
        primerAsiento(v);
        guion.ventana(QStringLiteral("FormFacturasTraspasoVentas")).alMostrar(lista).pulsar(boton("ButtonTraspasoFichero"));
        v.BitBtnAceptar2->click();
    } else if (ventana == QLatin1String("pagos")) {
        TFormTraspasoContablePagos v;
        v.ParametrosDeEjecucion.Punto = punto;
        v.show();
        primerAsiento(v);
        guion.ventana(QStringLiteral("FormFacturasTraspasoCompras")).alMostrar(lista).pulsar(boton("BitBtnTraspasoAFichero"));
        v.BitBtnAceptar2->click();
    } else if (ventana == QLatin1String("remesa")) {
        return traspasarRemesa<TFormTraspasoContableRemesas>(remesa, directo, punto);
    } else if (ventana == QLatin1String("remesapagos")) {
        return traspasarRemesa<TFormTraspasoContableRemesasPagos>(remesa, directo, punto);
    } else if (ventana == QLatin1String("parte")) {
        return traspasarRemesa<TFormTraspasoContablePartesCobro>(remesa, directo, punto);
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
    const QByteArray importados = qgetenv("RECLAMO_IMPORTADOS");
    if (!importados.isEmpty())
        guion.mensaje(QStringLiteral("¿Se han importado esos ficheros en la contabilidad?"))
            .responder(importados == "si" ? ui::Boton::Si : ui::Boton::No);
    // The posting library's own notices.
    guion.ventana(QStringLiteral("FormVentanaAviso"))
        .alMostrar([&avisos](QDialog& d) {
            QStringList textos;
            for (const QLabel* l : d.findChildren<QLabel*>())
                textos << l->text();
            for (const QTextEdit* t : d.findChildren<QTextEdit*>())
                textos << t->toPlainText();
            avisos.vistas << test::Notificacion{d.objectName(), d.windowTitle(), textos.join(QLatin1Char(' ')), {}};
        })
        .aceptar()
        .siempre();
    const auto alPunto = [&](const char* punto) {
        escribir(senales.filePath(nombre + QLatin1Char('.') + QLatin1String(punto)), {});
        if (parada != punto)
            return;
        while (!QFileInfo::exists(senales.filePath(nombre + QStringLiteral(".seguir"))))
            QThread::msleep(5);
    };

    os::setProgramFolder(args[5]);
    TDatos datos;
    if (parada.startsWith("muerte:") || parada.startsWith("suelta:")) {
        const bool soltar = parada.startsWith("suelta:");
        const int muerte = parada.mid(7).toInt();
        os::setRenameHookForTests([&datos, soltar, muerte, renombres = 0]() mutable {
            if (++renombres != muerte)
                return;
            if (soltar)
                datos.IBDatabase.Close();
            std::raise(SIGKILL);
        });
    }
    datos.Iniciar(args[2].toInt(), args[3].toInt(), args[1], args[4].toInt(), QStringLiteral("SYSDBA"),
                  QStringLiteral("masterkey"));
    datos.Conectar();
    datos.AbrirEmpresas();
    // As the main window does for a company that posts to Tevla5 SQL.
    if (datos.TEmpresas.FieldByName(QStringLiteral("PROGRAMACONTABLE")).AsString() == QLatin1String("Tevla5 SQL"))
        datos.AbrirBDAdministracionTevla5SQL();
    datos.AbrirDsTraspasos();
    if (!traspasar(args[7], args[8].toInt(), args[6], guion, alPunto))
        return 2;
    QStringList textos;
    for (const test::Notificacion& n : avisos.vistas)
        textos << n.texto + n.largo;
    escribir(senales.filePath(nombre + QStringLiteral(".avisos")),
             textos.join(QStringLiteral("\n----\n")).toUtf8());
    escribir(senales.filePath(nombre + QStringLiteral(".preguntas")),
             guion.textos().join(QStringLiteral("\n----\n")).toUtf8());
    return 0;
}
