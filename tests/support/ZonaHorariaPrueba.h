#pragma once

#include <QByteArray>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace test {

// The machine's time zone set to `zona` (an IANA name) while it lives, as TZ names it to the
// C library and Qt; the zone before is put back after.
class ZonaHorariaPrueba {
public:
    explicit ZonaHorariaPrueba(const char* zona)
    {
        if (const char* tz = std::getenv("TZ"))
            m_antes = QByteArray(tz);
        setenv("TZ", zona, 1);
        tzset();
    }
    ~ZonaHorariaPrueba()
    {
        if (m_antes)
            setenv("TZ", m_antes->constData(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZonaHorariaPrueba(const ZonaHorariaPrueba&) = delete;
    ZonaHorariaPrueba& operator=(const ZonaHorariaPrueba&) = delete;

private:
    std::optional<QByteArray> m_antes;
};

} // namespace test
