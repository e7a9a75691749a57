#include "ModuloDatos.h"
#include "TFormPrincipalTraspasos.h"
#include "VentanasTraspaso.h"
#include "invoices/TDatosCompras.h"

#include "ui/Application.h"

#include <memory>

// Start-up: the data module first (one instance for the program's life), then the main window,
// which reads the command line; then the message loop until the main window closes.
int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Travesan"));
    auto datos = std::make_unique<TDatos>();
    Datos = datos.get();
    const auto datosCompras = std::make_unique<TDatosCompras>();
    int resultado = 1;
    {
        TFormPrincipalTraspasos principal(VentanasTraspaso(), QCoreApplication::arguments());
        if (!principal.TerminacionPedida()) {
            principal.show();
            resultado = QApplication::exec();
        }
    }
    Datos = nullptr;
    return resultado;
}
