#include "EntregaTraspaso.h"

#include "CausaError.h"
#include "EntregasInterrumpidas.h"
#include "FicheroTexto.h"
#include "Formateadores.h"
#include "Varios.h"

#include "os/FileOperations.h"
#include "os/Lanzador.h"
#include "seam/SilentAbort.h"

#include <QDir>

#include <system_error>

namespace {

QString causa(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ErrorEntrega& e) {
        return e.Mensaje();
    } catch (const os::FileError& e) {
        return QDir::toNativeSeparators(e.path()) + QStringLiteral(": ") + CausaError(e);
    } catch (const os::LaunchError& e) {
        return CausaError(e);
    } catch (const std::system_error& e) {
        return CausaError(e.code());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

} // namespace

void EjecutarEntrega(AnfitrionTraspaso& Anfitrion, const OpcionesEntrega& Opciones,
                     const std::function<void(LineasEntregadas&)>& entregar)
{
    LineasEntregadas lineas;
    try {
        if (!Opciones.Carpeta.isEmpty())
            TerminarEntregasInterrumpidas(Opciones.Carpeta);
        entregar(lineas);
    } catch (const ui::SilentAbort&) {
        Anfitrion.FinProgreso();
        throw;
    } catch (const ErrorEntrega& e) {
        Anfitrion.FinProgreso();
        Varios::Aviso(QStringLiteral("Aviso"), e.Mensaje());
        throw ui::SilentAbort();
    } catch (...) {
        Anfitrion.FinProgreso();
        const QString encabezado =
            Opciones.AvisoFallo.isEmpty()
                ? QStringLiteral("Error al generar ") + QDir::toNativeSeparators(Opciones.Destino)
                : Opciones.AvisoFallo;
        Varios::Aviso(QStringLiteral("Aviso"),
                      encabezado + QStringLiteral("\r\n") + causa(std::current_exception()));
        throw ui::SilentAbort();
    }
    Anfitrion.FinProgreso();
    if (Opciones.OcultarAntesDeMarcar)
        Anfitrion.OcultarVentana();
    if (!Opciones.Repeticion)
        Anfitrion.ActualizarContabilizado(lineas);
    Anfitrion.CerrarDataset();
}
