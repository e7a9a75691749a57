// The program's own tables in a company's management database made as the management program
// makes it: created at their first use, usable by every user of the company, refused in one
// sentence to a user who may not create tables, and made once when two programs make them at
// the same moment.
#include "TablasPrograma.h"

#include "TestDatabases.h"

#include "db/IBDatabase.h"
#include "db/IBSQL.h"
#include "db/IBTransaction.h"
#include "fb/Error.h"

#include <gmock/gmock.h>

#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

using ::testing::HasSubstr;

constexpr TablaPrograma kTablas[] = {TablaPrograma::TraspasosDirectos, TablaPrograma::EntregasEnCurso};

class TablasProgramaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_bases = std::make_unique<test::TestDatabases>(); }
    static void TearDownTestSuite() { s_bases.reset(); }

    void SetUp() override { m_ruta = s_bases->copy(QStringLiteral("gestion.sql"), m_carpeta); }

    // A connection as `usuario` (embedded: the engine takes the name and enforces its rights).
    std::unique_ptr<db::IBDatabase> conectar(const QString& usuario = QStringLiteral("SYSDBA"))
    {
        auto base = std::make_unique<db::IBDatabase>();
        base->SetDatabaseName(m_ruta);
        base->SetParams({QStringLiteral("USER_NAME=") + usuario, QStringLiteral("PASSWORD=masterkey"),
                         QStringLiteral("lc_ctype=ISO8859_1")});
        base->Open();
        return base;
    }
    // Runs `sql` as `usuario` in a transaction of its own; the first column of its first row.
    QVariant ejecutar(const QString& sql, const QString& usuario = QStringLiteral("SYSDBA"))
    {
        const std::unique_ptr<db::IBDatabase> base = conectar(usuario);
        db::IBTransaction t(base.get());
        t.StartTransaction();
        db::IBSQL q;
        q.SetDatabase(base.get());
        q.SetTransaction(&t);
        q.SQL().SetText(sql);
        q.ExecQuery();
        QVariant valor;
        if (q.FieldCount() > 0 && !q.Eof())
            valor = q.Fields(0).AsVariant();
        q.Close();
        t.Commit();
        return valor;
    }
    bool existe(TablaPrograma tabla)
    {
        return ejecutar(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1'")
                            .arg(NombreTablaPrograma(tabla)))
                   .toInt()
               == 1;
    }

    static inline std::unique_ptr<test::TestDatabases> s_bases;
    test::TempFolder m_carpeta;
    QString m_ruta;
};

// A database as the management program made it has none of them; the first use creates each
// one, and any other user of the company may then read and write it. A second use finds it.
TEST_F(TablasProgramaTest, LaPrimeraVezSeCreaParaTodosLosUsuarios)
{
    for (const TablaPrograma tabla : kTablas) {
        SCOPED_TRACE(NombreTablaPrograma(tabla).toStdString());
        EXPECT_FALSE(existe(tabla));
        {
            const std::unique_ptr<db::IBDatabase> base = conectar();
            AsegurarTablaPrograma(*base, tabla);
            AsegurarTablaPrograma(*base, tabla);
        }
        EXPECT_TRUE(existe(tabla));
        const QString nombre = NombreTablaPrograma(tabla);
        EXPECT_EQ(ejecutar(QStringLiteral("select count(*) from ") + nombre, QStringLiteral("CONTABLE")).toInt(), 0);
        EXPECT_NO_THROW(ejecutar(QStringLiteral("delete from ") + nombre, QStringLiteral("CONTABLE")));
    }
    EXPECT_NO_THROW(ejecutar(QStringLiteral("insert into TRASPASOSDIRECTOS (IDTRASPASOCONTABLE) values (1)"),
                             QStringLiteral("CONTABLE")));
    EXPECT_NO_THROW(ejecutar(QStringLiteral("update TRASPASOSDIRECTOS set CONSULTARDIARIO = 1"),
                             QStringLiteral("CONTABLE")));
}

// A user who is not the owner nor SYSDBA and has no right to create tables is told who must do
// what, with the engine's words as detail; nothing is created. Given the right, the same user
// creates it.
TEST_F(TablasProgramaTest, UnUsuarioSinPermisoDeCrearTablasSabeQuienDebeHacerQue)
{
    {
        const std::unique_ptr<db::IBDatabase> base = conectar(QStringLiteral("CONTABLE"));
        try {
            AsegurarTablaPrograma(*base, TablaPrograma::TraspasosDirectos);
            ADD_FAILURE() << "the table was created by a user without the right";
        } catch (const TablaProgramaNoCreada& e) {
            EXPECT_EQ(e.Mensaje(),
                      QStringLiteral("El usuario CONTABLE no puede crear en la base de datos de gestión la tabla "
                                     "TRASPASOSDIRECTOS, que necesita el traspaso directo: el propietario de la "
                                     "base de datos o SYSDBA debe hacer un primer traspaso directo en esta "
                                     "empresa, o darle a CONTABLE el permiso de crear tablas."));
            EXPECT_THAT(e.Detalle().toStdString(), HasSubstr("CREATE TABLE TRASPASOSDIRECTOS failed"));
        }
    }
    EXPECT_FALSE(existe(TablaPrograma::TraspasosDirectos));
    ejecutar(QStringLiteral("grant create table to CONTABLE"));
    const std::unique_ptr<db::IBDatabase> base = conectar(QStringLiteral("CONTABLE"));
    EXPECT_NO_THROW(AsegurarTablaPrograma(*base, TablaPrograma::TraspasosDirectos));
    EXPECT_TRUE(existe(TablaPrograma::TraspasosDirectos));
}

// Two programs (each its own attachment) make the table at the same moment, round after round:
// both return with the table there and neither fails.
TEST_F(TablasProgramaTest, DosProgramasALaVezTerminanAmbosConLaTabla)
{
    constexpr int kRondas = 12;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE(ronda);
        std::vector<std::unique_ptr<db::IBDatabase>> bases;
        bases.push_back(conectar());
        bases.push_back(conectar(QStringLiteral("CONTABLE2")));
        ejecutar(QStringLiteral("grant create table to CONTABLE2"));
        std::latch salida(2);
        std::vector<std::string> fallos(2);
        std::vector<std::thread> hilos;
        for (std::size_t i = 0; i < 2; ++i)
            hilos.emplace_back([&, i] {
                salida.arrive_and_wait();
                try {
                    AsegurarTablaPrograma(*bases[i], TablaPrograma::TraspasosDirectos);
                } catch (const std::exception& e) {
                    fallos[i] = e.what();
                }
            });
        for (std::thread& h : hilos)
            h.join();
        EXPECT_EQ(fallos, std::vector<std::string>(2));
        bases.clear();
        EXPECT_TRUE(existe(TablaPrograma::TraspasosDirectos));
        ejecutar(QStringLiteral("drop table TRASPASOSDIRECTOS"));
    }
}

} // namespace
