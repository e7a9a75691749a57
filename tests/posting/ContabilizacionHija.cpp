// A process that posts transfers through Asentra.so as Travesan calls it, for the tests of
// several workstations and the crash test (killed in the middle of its run with
// TRAVESAN_KILL_AFTER_WRITES and started again on the same databases). Arguments: management
// database, accounting database, company id, user id, then one "transfer:origin:kind" per
// transfer, posted in that order; "transfer:origin:kind:check" also runs the window's own step
// after a direct posting that returned (its marking pass of the documents of kind "check", with
// the program's data module connected to the management database), as the transfer windows do.
// Databases named "host/port:path" are reached through that server, logged in as SYSDBA with
// TRAVESAN_FB_SERVER_PASSWORD.
// Every notice is answered with "Cancelar" and its text written to the standard output, followed
// by a line "--"; so is each wait a progress window shows ("ESPERA: " and its text), and with
// TRAVESAN_STOP_WAITS=1 its "Detener" is pressed at once. The pending-maturities window is a
// bookkeeper who takes their time: the process writes "FormInTroducirCarteraDiario" and waits
// for a line on its standard input naming the rows to tick (numbers from 0, blank-separated),
// ticks them and accepts. Exit code 0 when every call returned 1.
#include "AsentraAbi.h"
#include "ModuloDatos.h"
#include "run/TraspasoDirecto.h"

#include "os/Biblioteca.h"
#include "ui/Application.h"
#include "ui/GuionDialogos.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

void escribir(const QString& texto)
{
    std::fputs(texto.toUtf8().constData(), stdout);
    std::fputs("\n--\n", stdout);
    std::fflush(stdout);
}

// Ticks the rows the test names, in the column titled as the window asks ("¿Cobrar?", "¿Pagar?").
void responderVencimientos(QDialog& ventana)
{
    escribir(QStringLiteral("FormInTroducirCarteraDiario"));
    std::string respuesta;
    std::getline(std::cin, respuesta);
    QAbstractItemModel& modelo = *ventana.findChild<QTableView*>(QStringLiteral("vxDBGridCarteraVtos"))->model();
    int columna = 0;
    while (columna < modelo.columnCount() && !modelo.headerData(columna, Qt::Horizontal).toString().startsWith(u'¿'))
        ++columna;
    for (const QString& fila : QString::fromStdString(respuesta).split(u' ', Qt::SkipEmptyParts))
        modelo.setData(modelo.index(fila.toInt(), columna), Qt::Checked, Qt::CheckStateRole);
    ventana.findChild<QPushButton*>(QStringLiteral("suitempBitBtnAceptar"))->click();
}

// The text of a notice: the library's shows it in a memo, the program's in a label.
QString textoAviso(QDialog& aviso)
{
    if (auto* memo = aviso.findChild<QTextEdit*>(QStringLiteral("MemoMensaje")))
        return memo->toPlainText();
    auto* etiqueta = aviso.findChild<QLabel*>(QStringLiteral("LabelMensaje"));
    return etiqueta ? etiqueta->text() : QString();
}

// Tells each wait a progress window shows (its "Detener" visible) once, and presses it when asked.
void vigilarEsperas(QTimer& vigia)
{
    const bool detener = qEnvironmentVariable("TRAVESAN_STOP_WAITS") == u"1";
    QObject::connect(&vigia, &QTimer::timeout, [detener] {
        static bool esperando = false;
        bool visto = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* boton = w->findChild<QPushButton*>(QStringLiteral("BotonDetener"));
            auto* etiqueta = w->findChild<QLabel*>(QStringLiteral("LabelMensaje"));
            if (w->objectName() != u"FormProgreso" || !boton || !boton->isVisible() || !etiqueta)
                continue;
            visto = true;
            if (!esperando)
                escribir(QStringLiteral("ESPERA: ") + etiqueta->text());
            if (detener)
                boton->click();
        }
        esperando = visto;
    });
    vigia.start(5);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6)
        return 2;
    ui::GuionDialogos::setAlFallarPorDefecto([](const QString& texto) { escribir("FALLO: " + texto); });
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FormDialogoAviso"))
        .alMostrar([](QDialog& d) {
            escribir(textoAviso(d));
            d.reject();
        })
        .siempre();
    guion.ventana(QStringLiteral("FormInTroducirCarteraDiario")).alMostrar(responderVencimientos).siempre();

    const QByteArray gestion = args[1].toUtf8();
    const QByteArray conta = args[2].toUtf8();
    // Databases named "host/port:path" are reached through that server, with its password.
    const QByteArray clave = gestion.contains(':') ? qgetenv("TRAVESAN_FB_SERVER_PASSWORD") : QByteArrayLiteral("masterkey");
    const int empresa = args[3].toInt();
    const int usuario = args[4].toInt();
    QTimer vigia;
    vigilarEsperas(vigia);
    // The program's data module, as a transfer window has it.
    std::unique_ptr<TDatos> programa;
    int resultado = 0;
    for (qsizetype i = 5; i < args.size(); ++i) {
        const QStringList partes = args[i].split(QLatin1Char(':'));
        if (partes.size() != 3 && partes.size() != 4)
            return 2;
        const QByteArray origen = partes[1].toUtf8();
        const QByteArray tipo = partes[2].toUtf8();
        const os::Biblioteca biblioteca(QStringLiteral(ASENTRA_SO));
        auto* abrir = reinterpret_cast<TAsentra*>(biblioteca.findSymbol(ASENTRA_NOMBRE_EXPORTACION));
        if (!abrir
            || abrir(empresa, usuario, 1, 0, partes[0].toInt(), gestion.constData(), conta.constData(), "SYSDBA",
                     clave.constData(), "SYSDBA", clave.constData(), origen.constData(), tipo.constData())
                   != 1) {
            resultado = 1;
            continue;
        }
        if (partes.size() == 4) {
            if (!programa) {
                programa = std::make_unique<TDatos>();
                programa->Iniciar(empresa, 0, args[1], usuario, QStringLiteral("SYSDBA"), QString::fromUtf8(clave));
                programa->Conectar();
            }
            MarcarTrasTraspasoDirecto(partes[3]);
        }
    }
    return resultado;
}
