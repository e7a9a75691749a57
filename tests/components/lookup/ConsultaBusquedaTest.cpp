/*
 * Checks, case by case, the SQL line lists and bound parameters that ConsultaBusqueda builds from
 * a base query, a typed text and search options. Each Caso names its path. Edit cases go through
 * sinVentana with only the company filters. Scan cases go through prepararScan and then montarSql,
 * which yield a list query and a count query that must carry the same parameters. The helpers
 * alternativas and patrones rebuild the three-way LIKE condition and its three values that every
 * search condition is expected to use. Two further tests cover how prepararScan moves the ORDER
 * and GROUP lines, and the small functions that pick pieces out of a base query.
 */
#include "ConsultaBusqueda.h"

#include <gtest/gtest.h>

#include <ostream>

// Found by argument-dependent lookup, so beside the type's own (global) namespace.
static void PrintTo(const ParametroBusqueda& p, std::ostream* os)
{
    *os << p.nombre.toStdString() << "=" << p.valor.toStdString();
}

namespace {

// Placeholder names as they must appear in the SQL, colon included, in the order alternativas
// numbers them.
const QString P1 = QStringLiteral(":vxPatronBusqueda1");
const QString P2 = QStringLiteral(":vxPatronBusqueda2");
const QString P3 = QStringLiteral(":vxPatronBusqueda3");

// Expected search condition for column c: a case-exact LIKE on P1, UPPER(c) LIKE P2, then LIKE P3,
// each pattern cast to VARCHAR(1000); for example, alternativas("CODIGO") yields "(CODIGO LIKE
// CAST(:vxPatronBusqueda1 AS VARCHAR(1000)) OR UPPER(CODIGO) LIKE ... OR CODIGO LIKE ...)".
QString alternativas(const QString& c)
{
    // %1 occurs three times, and QString::arg with several strings replaces every occurrence, so
    // the column is repeated in all three alternatives.
    return QStringLiteral("(%1 LIKE CAST(%2 AS VARCHAR(1000)) OR UPPER(%1) LIKE CAST(%3 AS "
                          "VARCHAR(1000)) OR %1 LIKE CAST(%4 AS VARCHAR(1000)))")
        .arg(c, P1, P2, P3);
}

// Expected parameters carry no colon; raiz + "1".."3" must line up with P1..P3, and the
// clashing-name case passes "vxPatronBusqueda_" to get vxPatronBusqueda_1..3. The cases give the
// text as typed, upper-cased and lower-cased, each with a trailing %: "aBñ'" gives "aBñ'%",
// "ABÑ'%", "abñ'%".
std::vector<ParametroBusqueda> patrones(const QString& a, const QString& b, const QString& c,
                                        const QString& raiz = QStringLiteral("vxPatronBusqueda"))
{
    return {{raiz + "1", a}, {raiz + "2", b}, {raiz + "3", c}};
}

enum class Quien { Edit, Scan };

// One table row; cuenta stays empty for Edit cases, and parametros is compared against both scan
// queries.
struct Caso {
    const char* nombre;
    Quien quien;
    QStringList base;
    QString texto;
    OpcionesScan opciones;            // the edit uses only the company filters
    TipoOrdenacion tipo = TipoOrdenacion::Codigo;
    QStringList lista;                // the edit's query, or the window's list query
    QStringList cuenta;               // the window's count query
    std::vector<ParametroBusqueda> parametros;
};

// Stores the id in valorGrupoEmpresas even though porEmpresa is the flag set; the expected SQL
// then filters on the table alias, " AND ( C.Empresa = 7)".
OpcionesScan empresa(int id)
{
    OpcionesScan o;
    o.empresas.porEmpresa = true;
    o.empresas.valorGrupoEmpresas = id;
    return o;
}

// Same field as empresa, other flag; with no alias the expected filter uses the table name, as in
// "SERIES.GrupoEmpresas = 3".
OpcionesScan grupo(int id)
{
    OpcionesScan o;
    o.empresas.porGrupoEmpresas = true;
    o.empresas.valorGrupoEmpresas = id;
    return o;
}

// Takes the options by value so it can be stacked on another helper, as in repetidos(empresa(1)).
OpcionesScan repetidos(OpcionesScan o = {})
{
    o.repetidos = true;
    return o;
}

// Together these flags make the expected scan SQL search AP.REFERENCIA_PROVEEDOR as well and add
// "AND (A.DESCATALOGADO = 0)".
OpcionesScan comprasArticulos(int grupoId)
{
    OpcionesScan o = grupo(grupoId);
    o.compras = true;
    o.articulos = true;
    return o;
}

// Expected lists are compared line by line, so empty slots and doubled spaces such as "SELECT
// DISTINCT" are part of the contract. A base with no WHERE gets the condition opened with "WHERE";
// one with a WHERE gets "AND". An aggregate code column (MIN, MAX) gets no search condition and no
// parameters. A base that already uses the placeholder name, even in other case, makes the
// generated names switch to "_1".."_3". ScanNombre puts a leading % before the text, while Nombre
// does not ("a" gives "a%").
const std::vector<Caso> casos = {
    {"EditSinWhereOrdenaPorCodigo", Quien::Edit,
     {"SELECT CODIGO, NOMBRE", "FROM CLIENTES C"}, "43", {}, {},
     {"SELECT CODIGO, NOMBRE", "FROM CLIENTES C", "WHERE " + alternativas("CODIGO"), "",
      "ORDER BY CODIGO"},
     {}, patrones("43%", "43%", "43%")},

    {"EditConWhereOrderYEmpresa", Quien::Edit,
     {"SELECT C.CODIGO AS COD, C.NOMBRE", "FROM CLIENTES C", "WHERE C.BAJA = 0",
      "ORDER BY C.NOMBRE"},
     "aBñ'", empresa(7), {},
     {"SELECT C.CODIGO AS COD, C.NOMBRE", "FROM CLIENTES C", "WHERE C.BAJA = 0", "",
      "AND " + alternativas("C.CODIGO") + " AND ( C.Empresa = 7)", "", "ORDER BY C.NOMBRE"},
     {}, patrones("aBñ'%", "ABÑ'%", "abñ'%")},

    {"EditGroupYGrupoSinAlias", Quien::Edit,
     {"SELECT SERIE, MAX(DESCRIPCION)", "FROM SERIES", "GROUP BY SERIE"}, "", grupo(3), {},
     {"SELECT SERIE, MAX(DESCRIPCION)", "FROM SERIES", "",
      "WHERE " + alternativas("SERIE") + " AND (SERIES.GrupoEmpresas = 3)", "GROUP BY SERIE",
      "ORDER BY SERIE"},
     {}, patrones("%", "%", "%")},

    {"EditCodigoAgregadoSinCondiciones", Quien::Edit,
     {"SELECT MIN(CODIGO), NOMBRE", "FROM CLIENTES C"}, "4", empresa(1), {},
     {"SELECT MIN(CODIGO), NOMBRE", "FROM CLIENTES C", "", "ORDER BY MIN(CODIGO)"}, {}, {}},

    {"EditParametroDeLaBaseConElMismoNombre", Quien::Edit,
     {"SELECT CODIGO, NOMBRE", "FROM BANCOS", "WHERE EMPRESA = :VXPATRONBUSQUEDA1"}, "B", {}, {},
     {"SELECT CODIGO, NOMBRE", "FROM BANCOS", "WHERE EMPRESA = :VXPATRONBUSQUEDA1",
      "AND (CODIGO LIKE CAST(:vxPatronBusqueda_1 AS VARCHAR(1000)) OR UPPER(CODIGO) LIKE "
      "CAST(:vxPatronBusqueda_2 AS VARCHAR(1000)) OR CODIGO LIKE CAST(:vxPatronBusqueda_3 AS "
      "VARCHAR(1000)))",
      "", "ORDER BY CODIGO"},
     {}, patrones("B%", "B%", "b%", "vxPatronBusqueda_")},

    {"ScanCodigoConDistinctYEmpresa", Quien::Scan,
     {"SELECT CODIGO, NOMBRE", "FROM CLIENTES C", "ORDER BY NOMBRE"}, "43", empresa(5),
     TipoOrdenacion::Codigo,
     {"SELECT  DISTINCT CODIGO, NOMBRE", "FROM CLIENTES C", "",
      "WHERE (" + alternativas("CODIGO") + ")", " AND ( C.Empresa = 5)", "ORDER BY NOMBRE"},
     {"Select count(*) as contador FROM CLIENTES C", "", "WHERE (" + alternativas("CODIGO") + ")",
      " AND ( C.Empresa = 5)"},
     patrones("43%", "43%", "43%")},

    {"ScanPorNombreConWhereDeLaBase", Quien::Scan,
     {"SELECT C.CODIGO,", "  C.NOMBRE AS NOM, C.NIF", "FROM CLIENTES C", "WHERE C.BAJA = 0",
      "ORDER BY C.NOMBRE"},
     "%Castellana%10%ofic", repetidos(), TipoOrdenacion::ScanNombre,
     {"SELECT C.CODIGO,", "  C.NOMBRE AS NOM, C.NIF", "FROM CLIENTES C", "WHERE C.BAJA = 0", "",
      "", "AND (" + alternativas("C.NOMBRE") + ")", "ORDER BY C.NOMBRE"},
     {"Select count(*) as contador FROM CLIENTES C", "WHERE C.BAJA = 0", "", "",
      "AND (" + alternativas("C.NOMBRE") + ")"},
     patrones("%%Castellana%10%ofic%", "%%CASTELLANA%10%OFIC%", "%%castellana%10%ofic%")},

    {"ScanNombreSinOrderOrdenaPorNombre", Quien::Scan,
     {"SELECT CODIGO,", " NOMBRE", "FROM SERIES S WHERE S.ACTIVA = 1"}, "a", repetidos(),
     TipoOrdenacion::Nombre,
     {"SELECT CODIGO,", " NOMBRE", "FROM SERIES S ", "WHERE S.ACTIVA = 1", "",
      "AND (" + alternativas("NOMBRE") + ")", "ORDER BY NOMBRE"},
     {"Select count(*) as contador FROM SERIES S ", "WHERE S.ACTIVA = 1", "",
      "AND (" + alternativas("NOMBRE") + ")"},
     patrones("a%", "A%", "a%")},

    {"ScanComprasFirstGroupYDescatalogados", Quien::Scan,
     {"SELECT FIRST 100 A.CODIGO,", " A.NOMBRE, AP.REFERENCIA_PROVEEDOR", "FROM ARTICULOS A",
      "LEFT JOIN ARTICULOS_PROVEEDOR AP ON AP.ARTICULO = A.ID",
      "GROUP BY A.CODIGO, A.NOMBRE, AP.REFERENCIA_PROVEEDOR"},
     ConsultaBusqueda::textoConComodines(2, "43"), comprasArticulos(2), TipoOrdenacion::Codigo,
     {"SELECT FIRST 100  DISTINCT A.CODIGO,", " A.NOMBRE, AP.REFERENCIA_PROVEEDOR",
      "FROM ARTICULOS A", "LEFT JOIN ARTICULOS_PROVEEDOR AP ON AP.ARTICULO = A.ID", "",
      "WHERE (" + alternativas("A.CODIGO") + " OR " + alternativas("AP.REFERENCIA_PROVEEDOR") + ")",
      " AND ( A.GrupoEmpresas = 2)", "AND (A.DESCATALOGADO = 0)",
      "GROUP BY A.CODIGO, A.NOMBRE, AP.REFERENCIA_PROVEEDOR", "ORDER BY A.CODIGO"},
     {"Select count(*) as contador FROM ARTICULOS A",
      "LEFT JOIN ARTICULOS_PROVEEDOR AP ON AP.ARTICULO = A.ID", "",
      "WHERE (" + alternativas("A.CODIGO") + " OR " + alternativas("AP.REFERENCIA_PROVEEDOR") + ")",
      " AND ( A.GrupoEmpresas = 2)", "AND (A.DESCATALOGADO = 0)"},
     patrones("__43%", "__43%", "__43%")},

    // An aggregate code column leaves out the search condition; the company filter then has to
    // open the WHERE itself, or the query would not even prepare.
    {"ScanCodigoAgregadoConEmpresa", Quien::Scan,
     {"SELECT MAX(CODIGO),", " NOMBRE", "FROM CLIENTES C"}, "x", repetidos(empresa(1)),
     TipoOrdenacion::Nombre,
     {"SELECT MAX(CODIGO),", " NOMBRE", "FROM CLIENTES C", "WHERE ( C.Empresa = 1)",
      "ORDER BY NOMBRE"},
     {"Select count(*) as contador FROM CLIENTES C", "WHERE ( C.Empresa = 1)"}, {}},
};

// SCOPED_TRACE prefixes every failure with the case name, since all cases share one test.
TEST(ConsultaBusquedaTest, ConsultasDeCadaBaseYBusqueda)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.quien == Quien::Edit) {
            // The edit sees only c.opciones.empresas; the other scan options do not reach
            // sinVentana.
            const SentenciaBusqueda s = ConsultaBusqueda::sinVentana(c.base, c.texto, c.opciones.empresas);
            EXPECT_EQ(s.sql, c.lista);
            EXPECT_EQ(s.parametros, c.parametros);
        } else {
            const BaseScan base = ConsultaBusqueda::prepararScan(c.base);
            const ConsultasScan s = ConsultaBusqueda::montarSql(base, c.opciones, c.tipo, c.texto);
            EXPECT_EQ(s.lista.sql, c.lista);
            EXPECT_EQ(s.cuenta.sql, c.cuenta);
            EXPECT_EQ(s.lista.parametros, c.parametros);
            EXPECT_EQ(s.cuenta.parametros, c.parametros);
        }
    }
}

// The window empties the base query's ORDER and GROUP lines and appends them to the edit's
// list, ORDER first; the edit's next silent resolution takes them out again in the SQL order.
TEST(ConsultaBusquedaTest, ElScanDevuelveAlEditSusLineasOrderYGroup)
{
    // GROUP comes before ORDER here, so the test can show that the order is swapped and then
    // restored.
    const QStringList base{"SELECT SERIE, MAX(FECHA)", "FROM FACTURAS F", "GROUP BY SERIE",
                           "ORDER BY SERIE DESC"};
    const BaseScan b = ConsultaBusqueda::prepararScan(base);
    // The GROUP and ORDER slots are blanked in place and their text is appended ORDER first;
    // abreviaturaTabla keeps the leading space of " F".
    EXPECT_EQ(b.sqlEdit, (QStringList{"SELECT SERIE, MAX(FECHA)", "FROM FACTURAS F", "", "",
                                      "ORDER BY SERIE DESC", "GROUP BY SERIE"}));
    EXPECT_EQ(b.tabla, "FACTURAS");
    EXPECT_EQ(b.abreviaturaTabla, " F");

    // Feeding the scan's list back in puts WHERE ahead of GROUP BY and ORDER BY again, leaving
    // four blank slots behind.
    const SentenciaBusqueda s = ConsultaBusqueda::sinVentana(b.sqlEdit, "A", {});
    EXPECT_EQ(s.sql, (QStringList{"SELECT SERIE, MAX(FECHA)", "FROM FACTURAS F", "", "", "", "",
                                  "WHERE " + alternativas("SERIE"), "GROUP BY SERIE",
                                  "ORDER BY SERIE DESC"}));
}

TEST(ConsultaBusquedaTest, PiezasDeLaConsultaBase)
{
    using P = std::pair<QString, QString>;
    // The first value of the pair is the table text trimmed; the second keeps what follows "FROM "
    // with one space removed, so the doubled space leaves " CLIENTES C". Lower-case "from" is
    // found too.
    EXPECT_EQ(ConsultaBusqueda::buscarNombreTabla({"SELECT A", "FROM  CLIENTES C"}),
              (P{"CLIENTES C", " CLIENTES C"}));
    EXPECT_EQ(ConsultaBusqueda::buscarNombreTabla({"SELECT A", "from BANCOS"}),
              (P{"BANCOS", "BANCOS"}));
    // Skips "first 5" and drops the "as COD" alias; without a SELECT keyword the expected result
    // is empty.
    EXPECT_EQ(ConsultaBusqueda::buscarCampoCodigo({"select first 5 C.CODIGO as COD"}), "C.CODIGO");
    EXPECT_EQ(ConsultaBusqueda::buscarCampoCodigo({"CODIGO, NOMBRE"}), "");
    EXPECT_EQ(ConsultaBusqueda::buscarCampoNombre({"SELECT C.CODIGO,", "  C.NOMBRE_2 AS N,"}),
              "C.NOMBRE_");
    EXPECT_EQ(ConsultaBusqueda::buscarCampoNombre({"SELECT CODIGO"}), "");
    // Zero leading characters leaves the text unchanged; with 2 the cases above expect "__43" for
    // "43".
    EXPECT_EQ(ConsultaBusqueda::textoConComodines(0, "43"), "43");
}

} // namespace
