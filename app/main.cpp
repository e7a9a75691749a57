#include "CausaErrorFirebird.h"
#include "ModuloDatos.h"
#include "TFormPrincipalTraspasos.h"
#include "Terminacion.h"
#include "VentanasTraspaso.h"
#include "invoices/TDatosCompras.h"
#include "invoices/TDatosVentas.h"
#include "invoices/TDatosZorun.h"

#include "os/TerminationSignals.h"
#include "os/ZonaHoraria.h"
#include "seam/Dialogs.h"
#include "ui/Application.h"
#include "ui/Idioma.h"

#include <memory>
#include <optional>

// Start-up: a Firebird 3 to open databases with, then the data modules (one instance for the
// program's life), then the main window, which reads the command line; then the message loop
// until the main window closes.
int main(int argc, char** argv)
{
    // Before any thread exists, so that every thread inherits it (os/TerminationSignals.h).
    os::blockTerminationSignals();
    os::leerZonaHorariaUnaVez();
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Travesan"));
    ui::usarIdiomaEspanol();
    // Without a Firebird 3 to use, every database would be refused with the engine's English.
    if (const std::optional<QString> sinFirebird = TextoSinFirebird(qEnvironmentVariable("FIREBIRD"))) {
        ui::mensaje(QStringLiteral("Error"), *sinFirebird, ui::Icono::Error);
        return 1;
    }
    // SIGTERM/SIGHUP/SIGINT close the program as closing its main window does, databases closed in
    // order, once what is under way has ended or been stopped safely.
    VigilarTerminacion();
    auto datos = std::make_unique<TDatos>();
    Datos = datos.get();
    // The side-table data modules, each one instance for the program's life.
    const auto datosCompras = std::make_unique<TDatosCompras>();
    const auto datosZorun = std::make_unique<TDatosZorun>();
    const auto datosVentas = std::make_unique<TDatosVentas>();
    int resultado = 1;
    {
        TFormPrincipalTraspasos principal(VentanasTraspaso(), QCoreApplication::arguments());
        // The first showing connects; it may end the program too.
        if (!principal.TerminacionPedida())
            principal.show();
        resultado = principal.TerminacionPedida() ? principal.CodigoSalida() : QApplication::exec();
    }
    Datos = nullptr;
    return resultado;
}
