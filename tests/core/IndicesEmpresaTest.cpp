#include "IndicesEmpresa.h"

#include "TestDatabases.h"

#include "fb/Database.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

namespace {

// name, table, "COL1,COL2", descending
using Definicion = std::tuple<QString, QString, QString, bool>;

Definicion DefinicionDe(const IndiceNecesario& i)
{
    return {i.nombre, i.tabla, i.columnas.join(QLatin1Char(',')), i.descendente};
}

const QStringList kEsquemas{QStringLiteral("gestion.sql"), QStringLiteral("administrador.sql"),
                            QStringLiteral("ejercicio.sql")};

class IndicesEmpresaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_bases = std::make_unique<test::TestDatabases>(); }
    static void TearDownTestSuite() { s_bases.reset(); }

    // A fresh database of `esquema` with `cambios` (DDL) applied.
    fb::Database BaseCon(const QString& esquema, const QStringList& cambios)
    {
        fb::Database db = fb::Database::attach(s_bases->copy(esquema, m_carpeta), test::embeddedParams());
        for (const QString& sql : cambios)
            db.executeImmediate(sql);
        return db;
    }

    static std::unique_ptr<test::TestDatabases> s_bases;
    test::TempFolder m_carpeta;
};

std::unique_ptr<test::TestDatabases> IndicesEmpresaTest::s_bases;

// The fixed list is what the schemas create: an index added to a schema and not to the list
// would never reach a company's databases.
TEST_F(IndicesEmpresaTest, LaListaEsLaDeLosEsquemas)
{
    static const QRegularExpression crear(
        QStringLiteral(R"(CREATE\s+(DESCENDING\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    std::set<Definicion> esquemas;
    for (const QString& esquema : kEsquemas) {
        QFile f(test::dbScript(esquema));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << esquema.toStdString();
        const QString texto = QString::fromLatin1(f.readAll());
        for (auto m = crear.globalMatch(texto); m.hasNext();) {
            const auto c = m.next();
            esquemas.insert({c.captured(2).toUpper(), c.captured(3).toUpper(),
                             c.captured(4).remove(QLatin1Char(' ')).toUpper(), !c.captured(1).isEmpty()});
        }
    }
    std::set<Definicion> lista;
    for (const IndiceNecesario& i : IndicesNecesarios())
        lista.insert(DefinicionDe(i));
    EXPECT_EQ(esquemas, lista);
}

// On databases made from the schemas every needed index is recognised under its own name (its
// columns read in order, its direction), and nothing is created.
TEST_F(IndicesEmpresaTest, EnBasesDeLosEsquemasNoFaltaNinguno)
{
    std::set<QString> vistos;
    for (const QString& esquema : kEsquemas) {
        SCOPED_TRACE(esquema.toStdString());
        fb::Database db = BaseCon(esquema, {});
        for (const EstadoIndice& e : EstadoIndices(db)) {
            EXPECT_EQ(e.existente.value_or(QStringLiteral("(falta)")).toStdString(), e.indice->nombre.toStdString());
            vistos.insert(e.indice->nombre);
        }
        EXPECT_TRUE(CrearIndicesQueFaltan(db).empty());
    }
    EXPECT_EQ(vistos.size(), IndicesNecesarios().size());
}

struct CasoFaltan {
    const char* nombre;
    QString esquema;
    QStringList cambios;
    std::set<Definicion> creados;
};

// A company's database lacks some indexes, has others under its own names, in another column
// order or direction, or inactive: exactly the missing ones are added, once.
TEST_F(IndicesEmpresaTest, AnadeExactamenteLosQueFaltanYUnaSolaVez)
{
    const std::vector<CasoFaltan> casos{
        {"gestión",
         QStringLiteral("gestion.sql"),
         {QStringLiteral("DROP INDEX IX_PREVISIONESPAGO_DOCUMENTO"),
          QStringLiteral("DROP INDEX IX_DOCUMENTOSCOBRO_REMESA"),
          // The same index under another name serves.
          QStringLiteral("DROP INDEX IX_MOVIMIENTOSCOBRO_PARTE"),
          QStringLiteral("CREATE INDEX MOVIMIENTOS_POR_PARTE ON MOVIMIENTOSCOBRO (IDPARTEDECOBRO)"),
          // Its name on other columns: the needed one gets a free name.
          QStringLiteral("DROP INDEX IX_LINEASTRASPASO_DOCUMENTO"),
          QStringLiteral("CREATE INDEX IX_LINEASTRASPASO_DOCUMENTO ON LINEASTRASPASOCONTABLE (IDDOCUMENTO, "
                         "ORIGENDATOS)"),
          QStringLiteral("ALTER INDEX IX_DOMICILIOSCOBRO_CLIENTE INACTIVE")},
         {{QStringLiteral("IX_PREVISIONESPAGO_DOCUMENTO"), QStringLiteral("PREVISIONESPAGO"),
           QStringLiteral("DOCUMENTOPAGO"), false},
          {QStringLiteral("IX_DOCUMENTOSCOBRO_REMESA"), QStringLiteral("DOCUMENTOSCOBRO"), QStringLiteral("REMESA"),
           false},
          {QStringLiteral("IX_LINEASTRASPASO_DOCUMENTO_2"), QStringLiteral("LINEASTRASPASOCONTABLE"),
           QStringLiteral("ORIGENDATOS,IDDOCUMENTO"), false},
          {QStringLiteral("IX_DOMICILIOSCOBRO_CLIENTE_2"), QStringLiteral("DOMICILIOSCOBRO"),
           QStringLiteral("CLIENTE"), false}}},
        {"ejercicio",
         QStringLiteral("ejercicio.sql"),
         // The unique constraint's ascending index stays: it does not serve the largest number.
         {QStringLiteral("DROP INDEX IX_LIBROCAJA_REGISTRO_DESC"),
          QStringLiteral("DROP INDEX IX_CARTERA_TIPO_NUMERO_DESC"),
          QStringLiteral("CREATE INDEX IX_CARTERA_TIPO_NUMERO_DESC ON CARTERA (CARTERA_CAR, NUMEROVTO_CAR)")},
         {{QStringLiteral("IX_LIBROCAJA_REGISTRO_DESC"), QStringLiteral("LIBROCAJA"),
           QStringLiteral("NUMEROREGISTRO_LCAJA"), true},
          {QStringLiteral("IX_CARTERA_TIPO_NUMERO_DESC_2"), QStringLiteral("CARTERA"),
           QStringLiteral("CARTERA_CAR,NUMEROVTO_CAR"), true}}},
    };
    for (const CasoFaltan& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        fb::Database db = BaseCon(caso.esquema, caso.cambios);
        std::set<Definicion> creados;
        for (const IndiceNecesario& i : CrearIndicesQueFaltan(db))
            creados.insert(DefinicionDe(i));
        EXPECT_EQ(creados, caso.creados);

        // What was created is recognised by its table, columns and direction.
        for (const EstadoIndice& e : EstadoIndices(db))
            EXPECT_TRUE(e.existente.has_value()) << e.indice->nombre.toStdString();
        EXPECT_TRUE(CrearIndicesQueFaltan(db).empty());
    }
}

} // namespace
