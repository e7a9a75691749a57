// The program as main() runs it (the signals blocked first, the termination watched, the main
// window with the payments window opened from the command line), whose payments run a
// bookkeeper has started: it stands at the confirmation list, where a log-out's SIGTERM meets
// it. Arguments: management database, company, company group, user, program folder.
// Writes to its output "lista" once the confirmation list shows, and the object name of every
// other modal window it is shown ("ventana <name>: <text>"). Exit code: the main loop's, 2 on a
// wrong call.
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
#include "ui/Application.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Shows every modal window for real, telling the test which one it is.
class VentanasContadas : public ui::ModalHandler {
public:
    int run(QDialog& dialogo) override
    {
        if (dialogo.objectName() == QLatin1String("FormFacturasTraspasoCompras")) {
            std::puts("lista");
        } else {
            QStringList textos;
            for (const QLabel* l : dialogo.findChildren<QLabel*>())
                textos << l->text();
            std::printf("ventana %s: %s\n", qPrintable(dialogo.objectName()), qPrintable(textos.join(u' ')));
        }
        std::fflush(stdout);
        return dialogo.exec();
    }
};

// Clicks the payments window's run button once the main window has opened it.
void iniciarTraspaso(TFormPrincipalTraspasos& principal)
{
    auto* pagos = dynamic_cast<TFormTraspasoContablePagos*>(principal.FormContainer->ActiveForm());
    if (!pagos) {
        QTimer::singleShot(0, &principal, [&principal] { iniciarTraspaso(principal); });
        return;
    }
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
    if (args.size() != 6)
        return 2;
    os::setProgramFolder(args[5]);
    VentanasContadas ventanas;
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
        QTimer::singleShot(0, &principal, [&principal] { iniciarTraspaso(principal); });
        resultado = QApplication::exec();
    }
    ui::setModalHandler(nullptr);
    Datos = nullptr;
    return resultado;
}
