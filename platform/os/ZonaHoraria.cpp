#include "os/ZonaHoraria.h"

#include <cstdlib>
#include <ctime>

namespace os {

void leerZonaHorariaUnaVez()
{
    if (std::getenv("TZ") == nullptr) {
        setenv("TZ", ":/etc/localtime", 0);
        tzset();
    }
}

} // namespace os
