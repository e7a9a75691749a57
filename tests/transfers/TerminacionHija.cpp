// The program as main() runs it (the signals blocked first, the termination watched, the main
// window with the payments window opened from the command line), whose payments run a
// bookkeeper has started: it stands at the confirmation list, where a log-out's SIGTERM meets
// it. Arguments: management database, company, company group, user, program folder, and
// optionally a number n: then the list is answered with its default button ("Iniciar Traspaso
// a Fichero") and the run's walk stands still once it is done with its n-th document, until
// the program hears that it is asked to end, and goes on from there.
// Writes to its output "lista" once the confirmation list shows, "guardado <n>" once the walk
// stands still, and the object name of every other modal window it is shown
// ("ventana <name>: <text>"). Exit code: the main loop's, 2 on a wrong call.
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TDatosCompras.h"
#include "invoices/TDatosVentas.h"
#include "invoices/TDatosZorun.h"

#include "ModuloDatos.h"
#include "TFormPrincipalTraspasos.h"
#include "Terminacion.h"
#include "TvxFormContainer.h"
#include "VentanasTraspaso.h"

#include "os/Folders.h"
#include "os/TerminationSignals.h"
#include "seam/TerminationRequest.h"
#include "ui/Application.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Shows every modal window for real, telling the test which one it is; the confirmation list
// answered with its default button when `aceptarLista`.
class VentanasContadas : public ui::ModalHandler {
public:
    explicit VentanasContadas(bool aceptarLista) : m_aceptarLista(aceptarLista) {}

    int run(QDialog& dialogo) override
    {
        if (dialogo.objectName() == QLatin1String("FormFacturasTraspasoCompras")) {
            std::puts("lista");
            if (m_aceptarLista)
                QTimer::singleShot(0, &dialogo, [&dialogo] {
                    for (QPushButton* boton : dialogo.findChildren<QPushButton*>())
                        if (boton->isDefault())
                            boton->click();
                });
        } else {
            QStringList textos;
            for (const QLabel* l : dialogo.findChildren<QLabel*>())
                textos << l->text();
            std::printf("ventana %s: %s\n", qPrintable(dialogo.objectName()), qPrintable(textos.join(u' ')));
        }
        std::fflush(stdout);
        return dialogo.exec();
    }

private:
    bool m_aceptarLista;
};

// Clicks the payments window's run button once the main window has opened it; with `parada`
// above 0 its walk stands still after that many documents until the program is asked to end.
// It holds the main thread meanwhile, as a long walk does: only what the signal itself sets is
// seen there.
void iniciarTraspaso(TFormPrincipalTraspasos& principal, int parada)
{
    auto* pagos = dynamic_cast<TFormTraspasoContablePagos*>(principal.FormContainer->ActiveForm());
    if (!pagos) {
        QTimer::singleShot(0, &principal, [&principal, parada] { iniciarTraspaso(principal, parada); });
        return;
    }
    if (parada > 0)
        pagos->ParametrosDeEjecucion.Punto = [parada, guardados = 0](const char* punto) mutable {
            if (std::strcmp(punto, "guardado") != 0 || ++guardados != parada)
                return;
            std::printf("guardado %d\n", guardados);
            std::fflush(stdout);
            while (!ui::terminationRequested())
                std::this_thread::yield();
        };
    pagos->BitBtnAceptar2->click();
}

} // namespace

int main(int argc, char** argv)
{
    os::blockTerminationSignals();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    VigilarTerminacion();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6 && args.size() != 7)
        return 2;
    const int parada = args.size() == 7 ? args[6].toInt() : 0;
    os::setProgramFolder(args[5]);
    VentanasContadas ventanas(parada > 0);
    ui::setModalHandler(&ventanas);
    auto datos = std::make_unique<TDatos>();
    Datos = datos.get();
    const auto datosCompras = std::make_unique<TDatosCompras>();
    const auto datosZorun = std::make_unique<TDatosZorun>();
    const auto datosVentas = std::make_unique<TDatosVentas>();
    int resultado = 1;
    {
        TFormPrincipalTraspasos principal(VentanasTraspaso(),
                                          {QStringLiteral("Travesan"), args[2], args[3], args[1], args[4],
                                           QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QString(),
                                           QString(), QStringLiteral("2")});
        if (principal.TerminacionPedida())
            return 2;
        principal.show();
        QTimer::singleShot(0, &principal, [&principal, parada] { iniciarTraspaso(principal, parada); });
        resultado = QApplication::exec();
    }
    ui::setModalHandler(nullptr);
    Datos = nullptr;
    return resultado;
}
