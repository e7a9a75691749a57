/*
 * Runs the SQL built by ConsultaBusqueda on a real embedded Firebird database. The tests check
 * that the SQL prepares, that typed text is bound only as data, and that the rows returned are the
 * ones a search asks for. The database is created once per suite with five clients. Each test then
 * attaches to it and starts a transaction. filas joins a statement's lines, binds each named
 * parameter, runs the statement and collects the first column.
 */
#include "ConsultaBusqueda.h"

#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

namespace {

// The built queries run on a real database: they prepare, the typed text is only data, and the
// rows are the ones the search asks for.
class ConsultaBusquedaFirebirdTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_carpeta = new test::TempFolder;
        // Rows 1–3 are group 7 and rows 4–5 group 8. Only row 4 is marked BAJA, and row 3 alone is
        // company 2.
        fb::Database db = fb::Database::create(s_carpeta->file("busqueda.fdb"), test::embeddedParams());
        db.executeScript(QStringLiteral(
            "CREATE TABLE CLIENTES (ID INTEGER NOT NULL PRIMARY KEY, CODIGO VARCHAR(10), "
            "NOMBRE VARCHAR(40), EMPRESA INTEGER, GRUPOEMPRESAS INTEGER, BAJA SMALLINT);\n"
            "INSERT INTO CLIENTES VALUES (1, '430', 'Castellana 10 oficina', 1, 7, 0);\n"
            "INSERT INTO CLIENTES VALUES (2, '431', 'Norte', 1, 7, 0);\n"
            "INSERT INTO CLIENTES VALUES (3, '4300', 'O''Brien', 2, 7, 0);\n"
            "INSERT INTO CLIENTES VALUES (4, 'a43', 'castillo', 1, 8, 1);\n"
            "INSERT INTO CLIENTES VALUES (5, 'A44', 'Castellana sur', 1, 8, 0);\n"));
        // The creating connection is closed so each test can attach on its own.
        db.detach();
    }
    static void TearDownTestSuite()
    {
        delete s_carpeta;
        s_carpeta = nullptr;
    }

    void SetUp() override
    {
        m_db = fb::Database::attach(s_carpeta->file("busqueda.fdb"), test::embeddedParams());
        m_tr = fb::Transaction(m_db);
        m_tr.start();
    }

    // First column of every row.
    QStringList filas(const SentenciaBusqueda& s)
    {
        // The statement's SQL lines are joined with newlines and prepared as one text.
        fb::Statement st(m_db, m_tr, s.sql.join(QLatin1Char('\n')));
        for (const ParametroBusqueda& p : s.parametros)
            st.setParameter(p.nombre, p.valor);
        st.execute(m_tr);
        QStringList r;
        while (st.fetch())
            r << st.value(0).toString();
        return r;
    }

    static test::TempFolder* s_carpeta;
    fb::Database m_db;
    fb::Transaction m_tr;
};

test::TempFolder* ConsultaBusquedaFirebirdTest::s_carpeta = nullptr;

TEST_F(ConsultaBusquedaFirebirdTest, ResolucionSinVentana)
{
    const QStringList base{"SELECT CODIGO, NOMBRE", "FROM CLIENTES C"};
    FiltroEmpresas empresa1;
    empresa1.porEmpresa = true;
    empresa1.valorGrupoEmpresas = 1;
    // Prefix "43" in company 1 gives 430 and 431. 4300 belongs to company 2 and is left out.
    EXPECT_EQ(filas(ConsultaBusqueda::sinVentana(base, "43", empresa1)), (QStringList{"430", "431"}));
    // A code as wide as its column, and a text wider than it, are only data.
    EXPECT_EQ(filas(ConsultaBusqueda::sinVentana(base, "4300000000", {})), QStringList{});
    // Lower case "a4" finds both A44 and a43.
    EXPECT_EQ(filas(ConsultaBusqueda::sinVentana(base, "a4", {})), (QStringList{"A44", "a43"}));
    // The injected text matches nothing, and all five rows are still there below.
    EXPECT_EQ(filas(ConsultaBusqueda::sinVentana(base, "'; DELETE FROM CLIENTES; --", {})),
              QStringList{});
    EXPECT_EQ(filas(ConsultaBusqueda::sinVentana(base, "", {})).size(), 5);
}

TEST_F(ConsultaBusquedaFirebirdTest, ListaYCuentaDelScan)
{
    const BaseScan base = ConsultaBusqueda::prepararScan(
        {"SELECT CODIGO,", " NOMBRE", "FROM CLIENTES C", "WHERE C.BAJA = 0", "ORDER BY CODIGO"});
    OpcionesScan opciones;
    opciones.empresas.porGrupoEmpresas = true;
    opciones.empresas.valorGrupoEmpresas = 7;

    // Active clients in group 7 are rows 1–3. Only "Castellana 10 oficina" matches the pattern, so
    // the count query returns 1.
    ConsultasScan s = ConsultaBusqueda::montarSql(base, opciones, TipoOrdenacion::ScanNombre,
                                                  "%Castellana%10%ofic");
    EXPECT_EQ(filas(s.lista), (QStringList{"430"}));
    EXPECT_EQ(filas(s.cuenta), (QStringList{"1"}));

    // The apostrophe is bound as data and matches O'Brien, whatever the case.
    s = ConsultaBusqueda::montarSql(base, opciones, TipoOrdenacion::Nombre, "o'b");
    EXPECT_EQ(filas(s.lista), (QStringList{"4300"}));

    s = ConsultaBusqueda::montarSql(base, opciones, TipoOrdenacion::Codigo,
                                    ConsultaBusqueda::textoConComodines(1, "3"));
    // The pattern made from "3" matches the three active group-7 codes.
    EXPECT_EQ(filas(s.lista), (QStringList{"430", "4300", "431"}));
    EXPECT_EQ(filas(s.cuenta), (QStringList{"3"}));
}

TEST_F(ConsultaBusquedaFirebirdTest, CodigoAgregadoConFiltroDeEmpresa)
{
    const BaseScan base = ConsultaBusqueda::prepararScan(
        {"SELECT MAX(CODIGO),", " EMPRESA", "FROM CLIENTES C", "GROUP BY EMPRESA"});
    OpcionesScan opciones;
    opciones.repetidos = true;
    opciones.empresas.porEmpresa = true;
    opciones.empresas.valorGrupoEmpresas = 1;
    // Company 1 holds 430, 431, a43 and A44. Their MAX is a43, returned although no name holds
    // "x".
    const ConsultasScan s = ConsultaBusqueda::montarSql(base, opciones, TipoOrdenacion::Nombre, "x");
    EXPECT_EQ(filas(s.lista), (QStringList{"a43"}));
}

} // namespace
