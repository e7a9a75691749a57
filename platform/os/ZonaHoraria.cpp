/*
 * Pins the C library's time zone through TZ and builds local date-times through a per-thread cache
 * of the last eight stamps.
 */
#include "os/ZonaHoraria.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <ctime>

namespace os {

void leerZonaHorariaUnaVez()
{
    if (std::getenv("TZ") == nullptr) {
        // The leading colon names a zone file; tzset makes the new TZ take effect.
        setenv("TZ", ":/etc/localtime", 0);
        tzset();
    }
}

QDateTime fechaHoraLocal(qint64 diaJuliano, int milisegundos)
{
    struct Construida {
        qint64 dia = 0;
        int milisegundos = 0;
        QDateTime valor;
    };
    constexpr std::size_t Guardadas = 8;
    thread_local std::array<Construida, Guardadas> guardadas;
    thread_local std::size_t siguiente = 0;
    for (const Construida& c : guardadas)
        if (c.valor.isValid() && c.dia == diaJuliano && c.milisegundos == milisegundos)
            return c.valor;
    // Slots are reused in turn, so the ninth new stamp overwrites the first; an empty slot holds
    // an invalid value and never matches.
    Construida& c = guardadas[siguiente];
    siguiente = (siguiente + 1) % Guardadas;
    c.dia = diaJuliano;
    c.milisegundos = milisegundos;
    c.valor = QDateTime(QDate::fromJulianDay(diaJuliano), QTime::fromMSecsSinceStartOfDay(milisegundos));
    return c.valor;
}

} // namespace os
