// The local time zone: read once from the system's file, a zone the user named kept.
#include "os/ZonaHoraria.h"

#include <QByteArray>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

// Saves TZ before each test and puts it back afterwards, since the tests change it for the whole
// process.
class ZonaHorariaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pointer getenv returns can change with a later setenv, so its text is copied.
        if (const char* tz = std::getenv("TZ"))
            m_antes = QByteArray(tz);
    }
    void TearDown() override
    {
        if (m_antes)
            setenv("TZ", m_antes->constData(), 1);
        else
            unsetenv("TZ");
        // tzset makes the C library read the restored TZ again.
        tzset();
    }

private:
    // nullopt stands for a TZ that was not set at all.
    std::optional<QByteArray> m_antes;
};

TEST_F(ZonaHorariaTest, SinZonaNombradaSeLeeLaDelSistemaYLasHorasNoCambian)
{
    unsetenv("TZ");
    tzset();
    const QDateTime antes = QDateTime(QDate(2024, 7, 1), QTime(12, 0));
    const qint64 segundos = antes.toSecsSinceEpoch();

    // With TZ unset, the call is expected to name the system's zone file in TZ.
    os::leerZonaHorariaUnaVez();

    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    // The same wall-clock time still gives the same seconds, so setting TZ did not move local
    // times.
    EXPECT_EQ(QDateTime(QDate(2024, 7, 1), QTime(12, 0)).toSecsSinceEpoch(), segundos);
}

TEST_F(ZonaHorariaTest, UnaZonaNombradaSeRespeta)
{
    // A zone the user named must be left as it is.
    setenv("TZ", "Europe/Madrid", 1);
    tzset();
    os::leerZonaHorariaUnaVez();
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Madrid");
}

} // namespace
