#include "VxServicios.h"

#include "CausaErrorFirebird.h"

#include "os/WorkingSet.h"
#include "seam/Dialogs.h"

#include <QCoreApplication>

#include <malloc.h>

#include <atomic>
#include <cstddef>

namespace vx {

void MostrarMensaje(const QString& texto)
{
    ui::mensaje(QCoreApplication::applicationName(), texto, ui::Icono::Ninguno);
}

QString TextoError(const std::exception& error)
{
    return TextoErrorFirebird(error).value_or(QString::fromUtf8(error.what()));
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
    // Trimming walks the whole heap and hands every free page back; the next allocations then
    // fault them in again. After each of thousands of single-row commits that costs more than
    // the insert itself while there is nothing to hand back, so the trim runs only once the
    // allocator holds at least this much more free memory than after the last trim (a closed
    // result set, a large commit).
    constexpr std::size_t umbral = std::size_t{1} << 20;
    static std::atomic<std::size_t> libreTrasRecortar{0};
    const struct mallinfo2 info = mallinfo2();
    const std::size_t libre = info.fordblks + info.fsmblks;
    if (libre < libreTrasRecortar.load() + umbral) {
        if (libre < libreTrasRecortar.load())
            libreTrasRecortar.store(libre);
        return;
    }
    os::trimWorkingSet();
    const struct mallinfo2 despues = mallinfo2();
    libreTrasRecortar.store(despues.fordblks + despues.fsmblks);
}

} // namespace vx
