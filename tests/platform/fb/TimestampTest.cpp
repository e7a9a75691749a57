// A stored date-time reads as the wall clock it is, to its tenth of a millisecond, whatever the
// machine's time zone, and goes back to the engine as it came.
#include "FbFixture.h"
#include "ZonaHorariaPrueba.h"

#include "db/Convert.h"
#include "fb/Timestamp.h"

#include <QDateTime>

namespace {

using test::FbFixture;

class TimestampTest : public FbFixture {};

struct Instante {
    const char* nombre;
    const char* literal;   // as the engine reads it in a CAST
    QDate dia;
    qint32 decimas;        // tenths of a millisecond since midnight
    const char* texto;     // what a window shows
};

constexpr qint32 Hora = 36'000'000;
constexpr qint32 Minuto = 600'000;

const Instante kInstantes[] = {
    {"skipped hour in Spain", "2026-03-29 02:30:00.0000", QDate(2026, 3, 29), 2 * Hora + 30 * Minuto,
     "29/03/2026 02:30:00"},
    {"repeated hour in Spain", "2026-10-25 02:30:00.0000", QDate(2026, 10, 25), 2 * Hora + 30 * Minuto,
     "25/10/2026 02:30:00"},
    {"a tenth of a millisecond", "2026-01-15 10:00:00.0003", QDate(2026, 1, 15), 10 * Hora + 3,
     "15/01/2026 10:00:00"},
    {"the day's last instant", "2026-12-31 23:59:59.9999", QDate(2026, 12, 31),
     fb::Timestamp::TicksPerDay - 1, "31/12/2026 23:59:59"},
    {"midnight", "2026-03-29 00:00:00.0000", QDate(2026, 3, 29), 0, "29/03/2026"},
};

TEST_F(TimestampTest, SeLeeLaHoraGuardadaEnCualquierZonaYVuelveIgual)
{
    for (const char* zona : {"Europe/Madrid", "UTC"}) {
        const test::ZonaHorariaPrueba enZona(zona);
        for (const Instante& c : kInstantes) {
            SCOPED_TRACE(std::string(zona) + ": " + c.nombre);
            fb::Transaction tr(m_db);
            tr.start();
            fb::Statement insertar(m_db, tr,
                                   QStringLiteral("INSERT INTO TIPOS (ID, C_DATE) VALUES (1, CAST('%1' AS TIMESTAMP))")
                                       .arg(QLatin1String(c.literal)));
            insertar.execute(tr);

            fb::Statement leer(m_db, tr, QStringLiteral("SELECT C_DATE FROM TIPOS WHERE ID = 1"));
            leer.execute(tr);
            ASSERT_TRUE(leer.fetch());
            const QVariant valor = leer.value(0);
            ASSERT_TRUE(fb::Timestamp::holds(valor));
            EXPECT_EQ(valor.value<fb::Timestamp>(), fb::Timestamp(c.dia, c.decimas));
            EXPECT_EQ(db::convert::toString(valor), QString::fromLatin1(c.texto));
            EXPECT_EQ(db::convert::toDate(valor), c.dia);
            EXPECT_EQ(valor.toDateTime().time().msecsSinceStartOfDay(), c.decimas / 10);

            // Bound again, it is the stored value to its tenth of a millisecond.
            fb::Statement comparar(m_db, tr,
                                   QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE ID = 1 AND C_DATE = :V"));
            comparar.setParameter(QStringLiteral("V"), valor);
            comparar.execute(tr);
            ASSERT_TRUE(comparar.fetch());
            EXPECT_EQ(comparar.value(0).toInt(), 1);
            tr.rollback();
        }
    }
}

} // namespace
