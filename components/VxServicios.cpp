/*
 * Thin helpers that show notices and questions through ui under the application's name, turn a
 * caught exception into its text, and ask the system to trim the working set.
 */
#include "VxServicios.h"

#include "fb/Error.h"
#include "os/WorkingSet.h"
#include "seam/Dialogs.h"

#include <QCoreApplication>

namespace vx {

void MostrarMensaje(const QString& texto)
{
    ui::mensaje(QCoreApplication::applicationName(), texto, ui::Icono::Ninguno);
}

QString TextoError(const std::exception& error)
{
    // An engine error gives its own message(); any other exception falls back to what(), read as
    // UTF-8.
    if (const auto* fbError = dynamic_cast<const fb::Error*>(&error))
        return fbError->message();
    return QString::fromUtf8(error.what());
}

void MostrarError(const std::exception& error)
{
    ui::mensaje(QCoreApplication::applicationName(), TextoError(error), ui::Icono::Error);
}

bool Confirmar(const QString& texto)
{
    return ui::pregunta(QStringLiteral("Confirmación"), texto, {ui::Boton::Si, ui::Boton::No},
                        ui::Boton::Si)
           == ui::Boton::Si;
}

void RecortarMemoria() noexcept
{
    os::trimWorkingSet();
}

} // namespace vx
