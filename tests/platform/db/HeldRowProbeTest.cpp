// A wait that tries rows without the engine's lock wait, as the program's waits do, meets rows
// that another program holds: once that program is killed, its rows are let go within a few
// seconds when each try that finds them held is probed; a live holder is only waited for.
#include "RetencionOtroProceso.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "db/HeldRowProbe.h"
#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

const char* const kSchema = R"(
CREATE TABLE DOCUMENTOS (
  ID INTEGER NOT NULL PRIMARY KEY,
  CONTABILIZADO INTEGER DEFAULT 0
);
INSERT INTO DOCUMENTOS (ID) VALUES (1);
INSERT INTO DOCUMENTOS (ID) VALUES (2);
)";

// What another program holds, and how a try of this one meets it: a row it changed, met by a
// locking select, and a key it inserted, met by an insert of the same key.
const char* const kRetenidas[] = {"update DOCUMENTOS set CONTABILIZADO = 0 where ID = 1",
                                  "insert into DOCUMENTOS (ID) values (0)"};
const char* const kIntentos[] = {"select CONTABILIZADO from DOCUMENTOS where ID = :Id with lock",
                                 "insert into DOCUMENTOS (ID) values (:Id)"};
const int kIds[] = {1, 0};
constexpr long kClaveRepetida = 335544665;

class HeldRowProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ruta = m_carpeta.file(QStringLiteral("base.fdb"));
        fb::Database::create(m_ruta, test::embeddedParams()).executeScript(QString::fromUtf8(kSchema));
        m_base.SetDatabaseName(m_ruta);
        m_base.SetParams(test::embeddedParams());
        m_base.Open();
        m_transaccion.SetDefaultDatabase(&m_base);
        m_transaccion.SetWait(false, 0);
        for (std::size_t i = 0; i < std::size(kIntentos); ++i) {
            auto q = std::make_unique<db::IBSQL>();
            q->SetDatabase(&m_base);
            q->SetTransaction(&m_transaccion);
            q->SQL().SetText(QString::fromLatin1(kIntentos[i]));
            q->ParamByName(QStringLiteral("Id")).SetAsInteger(kIds[i]);
            m_intentos.push_back(std::move(q));
        }
    }

    // One try of every statement still held, without waiting, as the program's waits try: a
    // statement that meets its row held is probed when `sonda` is given. False while one is.
    bool intentar(db::HeldRowProbe* sonda)
    {
        bool todos = true;
        for (std::unique_ptr<db::IBSQL>& q : m_intentos) {
            if (!q)
                continue;
            try {
                q->ExecQuery();
                if (q->Open())
                    q->Close();
                q.reset();
            } catch (const fb::Error& e) {
                // A key another live transaction inserted is refused, without waiting, as a
                // repeated one.
                if (!e.lockConflict() && e.code() != kClaveRepetida)
                    throw;
                if (sonda)
                    sonda->probe(*q);
                todos = false;
            }
        }
        return todos;
    }
    // Tries as a wait does, paced, until everything is taken or `limite` passed.
    bool intentarHasta(db::HeldRowProbe* sonda, std::chrono::milliseconds limite)
    {
        const QDeadlineTimer fin(limite);
        while (!intentar(sonda)) {
            if (fin.hasExpired())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    test::TempFolder m_carpeta;
    QString m_ruta;
    db::IBDatabase m_base;
    db::IBTransaction m_transaccion;
    std::vector<std::unique_ptr<db::IBSQL>> m_intentos;
};

TEST_F(HeldRowProbeTest, TheRowsOfAKilledHolderAreTakenWithinSecondsOfItsDeath)
{
    if (!test::RetencionOtroProceso::Disponible())
        GTEST_SKIP() << "isql-fb is not installed";
    test::RetencionOtroProceso otro(m_ruta, {QString::fromLatin1(kRetenidas[0]), QString::fromLatin1(kRetenidas[1])});
    ASSERT_TRUE(otro.Retiene()) << otro.Salida().toStdString();
    db::HeldRowProbe sonda;
    ASSERT_FALSE(intentar(&sonda));

    otro.Matar();
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_TRUE(intentarHasta(&sonda, std::chrono::seconds(20)));
    std::printf("[ medido ] tomado %lld ms tras la muerte\n", static_cast<long long>(reloj.elapsed()));
    m_transaccion.Commit();
}

// A holder that lives is only waited for: probed again and again, its rows stay its own, and
// once it lets them go they are taken, as it left them.
TEST_F(HeldRowProbeTest, ALiveHoldersRowsStayItsOwnUntilItLetsThemGo)
{
    fb::Database otra = fb::Database::attach(m_ruta, test::embeddedParams());
    fb::Transaction retencion(otra);
    retencion.start();
    for (const char* sql : kRetenidas)
        fb::Statement(otra, retencion, QString::fromLatin1(sql)).execute(retencion);
    db::HeldRowProbe sonda;
    EXPECT_FALSE(intentarHasta(&sonda, std::chrono::milliseconds(2500)));

    retencion.rollback();
    EXPECT_TRUE(intentarHasta(&sonda, std::chrono::seconds(10)));
    m_transaccion.Commit();
    fb::Transaction lectura(otra);
    lectura.start();
    fb::Statement filas(otra, lectura, QStringLiteral("select ID, CONTABILIZADO from DOCUMENTOS order by ID"));
    filas.execute(lectura);
    QStringList vistas;
    while (filas.fetch())
        vistas << QStringLiteral("%1:%2").arg(filas.value(0).toInt()).arg(filas.value(1).toInt());
    EXPECT_EQ(vistas, (QStringList{"0:0", "1:0", "2:0"}));
}

} // namespace
