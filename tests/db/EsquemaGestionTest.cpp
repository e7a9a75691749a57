/*
 * Checks the management database schema by running the programs' statements and the fixture
 * builders against it. For each test, GestionTest attaches a fresh copy of the database built from
 * gestion.sql in its own temporary folder. It wraps that copy in GestionFixtures, which insert the
 * rows each scenario needs and run single-value queries. Most tests build a company, invoice or
 * document, then run the query a program window uses and check that its joins find the rows and
 * that stored totals match. Other tests prepare every line of GestionSentencias.sql and check date
 * functions, generators and one posting procedure.
 */
#include "GestionFixtures.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One writable copy of the built database per test, with the builders on it.
class GestionTest : public ::testing::Test {
protected:
    // The built database is shared by the suite, while every test works on its own copy made in
    // SetUp.
    static void SetUpTestSuite() { s_databases = std::make_unique<test::TestDatabases>(); }
    static void TearDownTestSuite() { s_databases.reset(); }

    // copy places a private writable copy of the built database inside m_folder and returns its
    // path for attaching.
    void SetUp() override
    {
        m_db = std::make_unique<fb::Database>(fb::Database::attach(
            s_databases->copy(QStringLiteral("gestion.sql"), m_folder), test::embeddedParams()));
        // The fixtures work on *m_db, so they must not outlive it; TearDown resets them first.
        m_fx = std::make_unique<test::GestionFixtures>(*m_db);
    }

    void TearDown() override
    {
        // Fixtures go before the database they use, and the database goes before m_folder removes
        // the file at fixture destruction.
        m_fx.reset();
        m_db.reset();
    }

    // Forwards to GestionFixtures::valor, which returns the query's first value.
    QVariant valor(const QString& sql, const test::Columnas& params = {})
    {
        return m_fx->valor(sql, params);
    }

    // Declared before the database members, so it is destroyed after them and the file is removed
    // only once it is closed.
    test::TempFolder m_folder;
    std::unique_ptr<fb::Database> m_db;
    std::unique_ptr<test::GestionFixtures> m_fx;

    static std::unique_ptr<test::TestDatabases> s_databases;
};

std::unique_ptr<test::TestDatabases> GestionTest::s_databases;

// Every statement the programs send to the management database names only tables, columns,
// procedures and functions that the script creates, with join columns that line up.
TEST_F(GestionTest, CadaSentenciaDeLosProgramasSePrepara)
{
    // TRAVESAN_DB_TESTS_DIR is a string literal from the build, joined to the file name at compile
    // time.
    QFile file(QStringLiteral(TRAVESAN_DB_TESTS_DIR) + QStringLiteral("/GestionSentencias.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The whole file is read as UTF-8 and split on '\n'; Text mode has already turned CRLF line
    // ends into '\n'.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    fb::Database& db = *m_db;
    fb::Transaction tr(db);
    tr.start();
    int prepared = 0;
    for (const QString& line : lines) {
        const QString sql = line.trimmed();
        if (sql.isEmpty() || sql.startsWith(QLatin1String("--")))
            continue;
        // A failed prepare is reported with the statement text and the loop continues, so all
        // broken statements show in one run.
        try {
            fb::Statement st(db, tr, sql);
            EXPECT_TRUE(st.isPrepared()) << sql.toStdString();
            ++prepared;
        } catch (const fb::Error& e) {
            ADD_FAILURE() << e.message().toStdString() << "\n  in: " << sql.toStdString();
        }
    }
    // Statements were only prepared, so rolling back leaves the copy unchanged.
    tr.rollback();
    // Requiring more than 150 prepared statements catches a truncated or mostly commented-out
    // file.
    EXPECT_GT(prepared, 150);
}

TEST_F(GestionTest, ContabilizarParteCobroMarcaSoloEsaParte)
{
    // Two collection parts are created so the test can show that posting one leaves the other
    // alone.
    const int parte = m_fx->parteCobro();
    const int otra = m_fx->parteCobro();

    m_fx->ejecutar(QStringLiteral("EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO (:PARIDPARTE)"),
                   {{QStringLiteral("PARIDPARTE"), parte}});

    const QString sql = QStringLiteral(
        "SELECT TRASPASADACONTABILIDAD FROM PARTESDECOBRO WHERE IDPARTESDECOBRO = :ID");
    // The posted part is marked 1 and the other keeps 0.
    EXPECT_EQ(valor(sql, {{QStringLiteral("ID"), parte}}).toInt(), 1);
    EXPECT_EQ(valor(sql, {{QStringLiteral("ID"), otra}}).toInt(), 0);

    // Marking twice, or a part that does not exist, changes nothing else and raises nothing.
    m_fx->ejecutar(QStringLiteral("EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO (:PARIDPARTE)"),
                   {{QStringLiteral("PARIDPARTE"), parte}});
    // An id that was never created must be accepted without raising.
    m_fx->ejecutar(QStringLiteral("EXECUTE PROCEDURE PRCONTABILIZARPARTECOBRO (:PARIDPARTE)"),
                   {{QStringLiteral("PARIDPARTE"), 999999}});
    EXPECT_EQ(valor(sql, {{QStringLiteral("ID"), parte}}).toInt(), 1);
    EXPECT_EQ(valor(sql, {{QStringLiteral("ID"), otra}}).toInt(), 0);
}

TEST_F(GestionTest, FuncionesDeFecha)
{
    struct Caso {
        QDateTime fecha;
        QDateTime dia;
    };
    // Each case pairs a timestamp with its midnight, covering milliseconds, an exact midnight, a
    // leap day at 23:59:59.999 and a year-end date.
    const Caso casos[] = {
        {QDateTime(QDate(2024, 1, 31), QTime(13, 45, 12, 345)),
         QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {QDateTime(QDate(2024, 1, 31), QTime(0, 0)), QDateTime(QDate(2024, 1, 31), QTime(0, 0))},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)),
         QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1)),
         QDateTime(QDate(1999, 12, 31), QTime(0, 0))},
    };
    for (const Caso& caso : casos) {
        const QVariant dia = valor(QStringLiteral("SELECT F_STRIPTIME(:F) FROM RDB$DATABASE"),
                                   {{QStringLiteral("F"), caso.fecha}});
        // The message shows the input with milliseconds, so a failing case can be told apart.
        EXPECT_EQ(dia.toDateTime(), caso.dia)
            << caso.fecha.toString(Qt::ISODateWithMs).toStdString();
        const QVariant anio = valor(QStringLiteral("SELECT F_YEAR(:F) FROM RDB$DATABASE"),
                                    {{QStringLiteral("F"), caso.fecha}});
        // F_YEAR must agree with Qt's own year of the same date.
        EXPECT_EQ(anio.toInt(), caso.fecha.date().year());
    }
    // A null input must give a null result rather than an error.
    EXPECT_TRUE(valor(QStringLiteral("SELECT F_STRIPTIME(NULL) FROM RDB$DATABASE")).isNull());
}

// The sales selection compares whole days: an invoice at 23:59 of the last day is in the range.
TEST_F(GestionTest, SeleccionPorDiasCompletosConFStriptime)
{
    // An invoice at 23:59:30 on the last day of the range and another at midnight of the next day.
    test::FacturaData tarde;
    tarde.numero = 1;
    tarde.fecha = QDateTime(QDate(2022, 1, 31), QTime(23, 59, 30));
    m_fx->facturaVenta(tarde);
    test::FacturaData siguiente;
    siguiente.numero = 2;
    siguiente.fecha = QDateTime(QDate(2022, 2, 1), QTime(0, 0));
    m_fx->facturaVenta(siguiente);

    // Both bounds are 31 January at midnight. Stripping the time turns 23:59:30 into that same
    // day, so it matches; 1 February does not, giving a count of 1.
    const QVariant n =
        valor(QStringLiteral("SELECT COUNT(*) FROM FACTURASVENTA "
                             "WHERE F_STRIPTIME(FECHAALTAFACTURA) BETWEEN :INICIO AND :FIN"),
              {{QStringLiteral("INICIO"), QDateTime(QDate(2022, 1, 31), QTime(0, 0))},
               {QStringLiteral("FIN"), QDateTime(QDate(2022, 1, 31), QTime(0, 0))}});
    EXPECT_EQ(n.toInt(), 1);
}

TEST_F(GestionTest, EmpresaCoherenteConSuPlantilla)
{
    test::EmpresaData data;
    // "Otros" as the accounting program together with its free-text name, plus two extra columns
    // the fixture writes as given.
    data.programaContable = QStringLiteral("Otros");
    data.programaContableOtros = QStringLiteral("Ls-Conta");
    data.extra = {{QStringLiteral("TRASPASOABONOSENPOSITIVO"), 1},
                  {QStringLiteral("PREFIJOCLIENTES"), QStringLiteral("4300")}};
    const test::EmpresaIds ids = m_fx->empresa(data);

    const test::Columnas id{{QStringLiteral("ID"), ids.empresa}};
    // The company's base currency must join to a currency row coded EUR.
    EXPECT_EQ(valor(QStringLiteral("SELECT M.CODIGO FROM EMPRESAS E INNER JOIN MONEDAS M "
                                   "ON (E.MONEDABASE = M.IDMONEDAS) WHERE E.IDEMPRESAS = :ID"),
                    id)
                  .toString(),
              QStringLiteral("EUR"));
    // The company must point to the group the fixture created for it.
    EXPECT_EQ(valor(QStringLiteral("SELECT GRUPOEMPRESAS FROM EMPRESAS WHERE IDEMPRESAS = :ID"), id)
                  .toInt(),
              ids.grupo);
    EXPECT_EQ(valor(QStringLiteral("SELECT PROGRAMACONTABLE_OTROS FROM EMPRESAS "
                                   "WHERE IDEMPRESAS = :ID"),
                    id)
                  .toString(),
              QStringLiteral("Ls-Conta"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TRASPASOABONOSENPOSITIVO FROM EMPRESAS "
                                   "WHERE IDEMPRESAS = :ID"),
                    id)
                  .toInt(),
              1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT PREFIJOCLIENTES FROM EMPRESAS WHERE IDEMPRESAS = :ID"), id)
            .toString(),
        QStringLiteral("4300"));
    // The fixture also creates the company's user, named ADMIN.
    EXPECT_EQ(valor(QStringLiteral("SELECT USUARIO FROM USUARIOS WHERE IDUSUARIOS = :ID"),
                    {{QStringLiteral("ID"), ids.usuario}})
                  .toString(),
              QStringLiteral("ADMIN"));
    // A sales and a purchase series of the company.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SERIESFACTURAS WHERE EMPRESA = :ID"), id)
                  .toInt(),
              2);
}

// A sales invoice answers the per-invoice query of the sales window (all inner joins) with its
// customer data and totals, and its bases and due dates join their VAT type and portfolio.
TEST_F(GestionTest, FacturaVentaCompleta)
{
    // The extra base of 50 at 10% sits beside the fixture's standard base; the expected figures
    // below count a 100 base at 21% alongside it.
    test::FacturaData data;
    test::BaseIvaData reducido;
    reducido.baseImponible = 50.0;
    reducido.porcentajeIva = 10.0;
    data.bases.push_back(reducido);
    // Two due dates of 100 and 76, whose sum matches the 176 invoice total.
    data.vencimientos = {test::VencimientoData{}, test::VencimientoData{}};
    data.vencimientos[0].importe = 100.0;
    data.vencimientos[1].numero = 2;
    data.vencimientos[1].importe = 76.0;
    const test::FacturaIds ids = m_fx->facturaVenta(data);

    fb::Transaction tr(*m_db);
    tr.start();
    // Every join is inner, so a missing customer, portfolio, series or VAT-regime row would drop
    // the invoice and make the fetch fail.
    fb::Statement st(
        *m_db, tr,
        QStringLiteral("SELECT F.TOTALFACTURA, F.TOTALBASE, F.NOMBRECLIENTE, C.CODIGO, "
                       "CA.CODIGO AS CODIGOCARTERA, S.CODIGO AS CODIGOSERIE, R.TIPOREGIMENIVA "
                       "FROM CLIENTES C INNER JOIN FACTURASVENTA F ON (F.CLIENTE = C.IDCLIENTES) "
                       "INNER JOIN CARTERAS CA ON (F.CARTERA = CA.IDCARTERAS) "
                       "INNER JOIN SERIESFACTURAS S ON (F.SERIEFACTURA = S.IDSERIESFACTURAS) "
                       "INNER JOIN REGIMENESIVA R ON (F.REGIMENIVA = R.IDREGIMENESIVA) "
                       "WHERE F.IDFACTURASVENTA = :ID AND F.CONTABILIZADO = 0"));
    st.setParameter(QStringLiteral("ID"), ids.factura);
    st.execute(tr);
    ASSERT_TRUE(st.fetch());
    EXPECT_DOUBLE_EQ(st.value(0).toDouble(), 176.0); // 100 + 21 + 50 + 5
    EXPECT_DOUBLE_EQ(st.value(1).toDouble(), 150.0);
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("CLIENTE DEMO"));
    EXPECT_EQ(st.value(3).toString(), QStringLiteral("0000001"));
    EXPECT_EQ(st.value(4).toString(), QStringLiteral("TR"));
    EXPECT_EQ(st.value(5).toString(), QStringLiteral("FV"));
    EXPECT_EQ(st.value(6).toInt(), 1);
    // The query must yield exactly one row for the invoice.
    EXPECT_FALSE(st.fetch());
    tr.commit();

    const test::Columnas id{{QStringLiteral("ID"), ids.factura}};
    // The VAT of both bases, 21 + 5 = 26, found only if each base joins its VAT type.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(B.IMPORTEIVA) FROM BASESFACTURAVENTA B "
                                          "INNER JOIN TABLAIVA T ON (B.IVA = T.IDTABLAIVA) "
                                          "WHERE B.FACTURA = :ID"),
                           id)
                         .toDouble(),
                     26.0);
    // Net amounts on the transfer bases add up to the 150 of taxable base.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT SUM(IMPORTENETO) FROM BASESIMPONIBLESTRASPASO "
                                          "WHERE FACTURAVENTA = :ID"),
                           id)
                         .toDouble(),
                     150.0);
    // The due dates joined to their portfolio add up to 176, the invoice total.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT SUM(LG.IMPORTEVTO) FROM LINEASGIROSFACTURAVENTA LG "
                             "INNER JOIN CARTERAS C ON (LG.CARTERAGIRO = C.IDCARTERAS) "
                             "WHERE LG.FACTURAVENTA = :ID"),
              id)
            .toDouble(),
        176.0);
}

TEST_F(GestionTest, FacturaCompraConPrevisionesPagadas)
{
    test::FacturaData data;
    // A 15% withholding of 15 is taken off the total, giving 106.
    data.importeRetencion = 15.0;
    data.porcentajeRetencion = 15.0;
    const test::FacturaIds factura = m_fx->facturaCompra(data);
    test::DocumentoPagoData pago;
    pago.importe = 106.0;
    // The payment document takes over the invoice's payment provisions, which documentoPago links
    // to it.
    pago.previsiones = factura.vencimientos;
    const int documento = m_fx->documentoPago(pago);

    const test::Columnas id{{QStringLiteral("ID"), documento}};
    // The payment window's maturity query reaches invoice, supplier, portfolio and bank.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT COUNT(*) FROM DOCUMENTOSPAGO D "
                        "INNER JOIN BANCOS B ON (D.BANCO = B.IDBANCOS) "
                        "LEFT JOIN CARTERAS C ON (D.CARTERA = C.IDCARTERAS) "
                        "LEFT JOIN SERIESFACTURAS S ON (D.SERIE = S.IDSERIESFACTURAS) "
                        "LEFT JOIN PREVISIONESPAGO P ON (P.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO) "
                        "LEFT JOIN FACTURASCOMPRA F ON (P.FACTURA = F.IDFACTURASCOMPRA) "
                        "INNER JOIN PROVEEDORES PR ON (F.PROVEEDOR = PR.IDPROVEEDORES) "
                        "WHERE P.DOCUMENTOPAGO = :ID AND P.ESTADO = 'P'"),
                    id)
                  .toInt(),
              1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTALFACTURA FROM FACTURASCOMPRA "
                                          "WHERE IDFACTURASCOMPRA = :ID"),
                           {{QStringLiteral("ID"), factura.factura}})
                         .toDouble(),
                     106.0); // 100 + 21 − 15
}

// Collection documents reach their remittance and their collection part, as the remittance and
// collection-part windows read them.
TEST_F(GestionTest, CobrosRemesasYPartes)
{
    // A sales invoice whose due dates are collected by a document inside a remittance.
    const test::FacturaIds factura = m_fx->facturaVenta();
    const int remesa = m_fx->remesa();
    test::DocumentoCobroData doc;
    doc.remesa = remesa;
    const int documento = m_fx->documentoCobro(doc);
    // The collected due dates point to the document; the query below looks them up by state 'X'.
    m_fx->cobrarVencimientos(factura.vencimientos, documento);

    // A second document reaches a collection part through a collection movement rather than
    // through a remittance.
    const int parte = m_fx->parteCobro();
    test::DocumentoCobroData otroDoc;
    otroDoc.numero = 2;
    const int documento2 = m_fx->documentoCobro(otroDoc);
    test::MovimientoCobroData mov;
    mov.documentoOrigen = documento2;
    mov.parteCobro = parte;
    m_fx->movimientoCobro(mov);
    test::MovimientoCobroData anticipo;
    anticipo.numero = 2;
    anticipo.estado = QStringLiteral("AL");
    // An advance in state "AL" is created with no origin document.
    const int idAnticipo = m_fx->movimientoCobro(anticipo);

    // The remittance query must return the first document and no other.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT D.IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO D "
                             "INNER JOIN SERIESFACTURAS S ON (D.SERIEFACTURA = S.IDSERIESFACTURAS) "
                             "INNER JOIN CLIENTES C ON (D.CLIENTEORIGEN = C.IDCLIENTES) "
                             "WHERE ((REMESA = :R) AND NOT (REMESA IS NULL))"),
              {{QStringLiteral("R"), remesa}})
            .toInt(),
        documento);
    EXPECT_EQ(valor(QStringLiteral("SELECT FACTURAVENTA FROM LINEASGIROSFACTURAVENTA "
                                   "WHERE DOCUMENTOCOBRO = :D AND ESTADO = 'X'"),
                    {{QStringLiteral("D"), documento}})
                  .toInt(),
              factura.factura);
    EXPECT_EQ(
        valor(QStringLiteral(
                  "SELECT D.IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO D "
                  "INNER JOIN MOVIMIENTOSCOBRO M ON (M.DOCUMENTOORIGENCOBRO = D.IDDOCUMENTOSCOBRO) "
                  "WHERE M.IDPARTEDECOBRO = :P"),
              {{QStringLiteral("P"), parte}})
            .toInt(),
        documento2);
    // A free advance has no document and is not posted yet (null mark).
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT CONTABILIZADO FROM MOVIMIENTOSCOBRO "
                             "WHERE IDMOVIMIENTOSCOBRO = :ID AND DOCUMENTOORIGENCOBRO IS NULL"),
              {{QStringLiteral("ID"), idAnticipo}})
            .isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOSCOBRO "
                                   "WHERE IDMOVIMIENTOSCOBRO = :ID"),
                    {{QStringLiteral("ID"), idAnticipo}})
                  .toInt(),
              1);
}

// The collection and payment windows select document numbers up to "9999999999", beyond the
// 32-bit range.
TEST_F(GestionTest, RangoDeDocumentosDeDiezDigitos)
{
    test::DocumentoCobroData cobro;
    cobro.numero = 123;
    const int documentoCobro = m_fx->documentoCobro(cobro);
    test::DocumentoPagoData pago;
    pago.numero = 456;
    const int documentoPago = m_fx->documentoPago(pago);

    // 9999999999 does not fit in 32 bits, so the upper bound is passed as a qlonglong.
    const test::Columnas rango{{QStringLiteral("DESDE"), 0},
                               {QStringLiteral("HASTA"), qlonglong(9999999999LL)}};
    EXPECT_EQ(valor(QStringLiteral("SELECT IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO "
                                   "WHERE NUMERODOCUMENTO BETWEEN :DESDE AND :HASTA"),
                    rango)
                  .toInt(),
              documentoCobro);
    EXPECT_EQ(valor(QStringLiteral("SELECT IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO "
                                   "WHERE NUMERODOCUMENTO BETWEEN :DESDE AND :HASTA"),
                    rango)
                  .toInt(),
              documentoPago);
    // The stored document number reads back as 123.
    EXPECT_EQ(valor(QStringLiteral("SELECT NUMERODOCUMENTO FROM DOCUMENTOSCOBRO "
                                   "WHERE IDDOCUMENTOSCOBRO = :ID"),
                    {{QStringLiteral("ID"), documentoCobro}})
                  .toInt(),
              123);
}

TEST_F(GestionTest, FacturaGastosDeUnaExpedicion)
{
    // An expenses invoice tied to a shipment; its supplier is reached only through the shipment.
    const int factura = m_fx->facturaGastos();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT P.NOMBRE FROM FACTURASGASTOS F "
                             "INNER JOIN EXPEDICIONES E ON (F.EXPEDICIONES = E.IDEXPEDICIONES) "
                             "INNER JOIN PROVEEDORES P ON (E.PROVEEDOR = P.IDPROVEEDORES) "
                             "INNER JOIN EMPRESAS EM ON (E.EMPRESA = EM.IDEMPRESAS) "
                             "INNER JOIN SERIESFACTURAS S ON (F.SERIE = S.IDSERIESFACTURAS) "
                             "INNER JOIN TABLAIVA T ON (F.TIPOIVAFLETESIVA = T.IDTABLAIVA) "
                             "WHERE F.IDFACTURASGASTOS = :ID"),
              {{QStringLiteral("ID"), factura}})
            .toString(),
        QStringLiteral("PROVEEDOR DEMO"));
    // The stored total is 121.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT TOTALIMPORTEFACTURA FROM FACTURASGASTOS "
                                          "WHERE IDFACTURASGASTOS = :ID"),
                           {{QStringLiteral("ID"), factura}})
                         .toDouble(),
                     121.0);
}

// Side data of sales invoices as the operation description, the corrective-invoice reader and
// the party side table read them.
TEST_F(GestionTest, DatosAnexosDeFacturas)
{
    // The original invoice is built with defaults; the credit note reverses its 100 base and has
    // no due dates.
    const int original = m_fx->facturaVenta().factura;
    test::FacturaData abono;
    abono.numero = 2;
    abono.bases[0].baseImponible = -100.0;
    abono.vencimientos.clear();
    const int rectificativa = m_fx->facturaVenta(abono).factura;
    // Links the credit note to the original as a sales correction ('V').
    m_fx->rectificada(rectificativa, original, QStringLiteral("V"));
    m_fx->albaranVenta(original, QDateTime(QDate(2022, 1, 20), QTime(9, 0)),
                       {QStringLiteral("TORNILLERIA"), QString(), QStringLiteral("PINTURAS")});
    // A second delivery note, ten days earlier, repeats one family, so that family's earliest date
    // should be 10 January.
    m_fx->albaranVenta(original, QDateTime(QDate(2022, 1, 10), QTime(9, 0)),
                       {QStringLiteral("TORNILLERIA")});
    // A customer with two collection addresses, used by the count at the end.
    const int cliente = m_fx->cliente({});
    m_fx->domicilioCobro(cliente, QStringLiteral("0049"), QStringLiteral("BANCO UNO"));
    m_fx->domicilioCobro(cliente, QStringLiteral("2100"), QStringLiteral("BANCO DOS"));

    fb::Transaction tr(*m_db);
    tr.start();
    fb::Statement familias(
        *m_db, tr,
        QStringLiteral("SELECT FA.NOMBRE, MIN(AV.FECHAALBARAN) AS FECHAOPERACION "
                       "FROM LINEASALBARANVENTA L "
                       "INNER JOIN ALBARANESVENTA AV ON (L.ALBARANVENTA = AV.IDALBARANESVENTA) "
                       "LEFT JOIN ARTICULOS A ON (L.ARTICULO = A.IDARTICULOS) "
                       "LEFT JOIN FAMILIASARTICULOS FA ON (A.FAMILIA = FA.IDFAMILIASARTICULOS) "
                       "WHERE AV.FACTURAVENTA = :F AND (A.TIPOARTICULO IS NULL OR "
                       "A.TIPOARTICULO = '') GROUP BY FA.NOMBRE ORDER BY FA.NOMBRE"));
    familias.setParameter(QStringLiteral("F"), original);
    familias.execute(tr);
    ASSERT_TRUE(familias.fetch());
    EXPECT_EQ(familias.value(0).toString(), QStringLiteral("PINTURAS"));
    ASSERT_TRUE(familias.fetch());
    EXPECT_EQ(familias.value(0).toString(), QStringLiteral("TORNILLERIA"));
    // The family's operation date is the earliest of its delivery notes, 10 January rather than 20
    // January.
    EXPECT_EQ(familias.value(1).toDateTime(), QDateTime(QDate(2022, 1, 10), QTime(9, 0)));
    EXPECT_FALSE(familias.fetch());

    fb::Statement corregida(
        *m_db, tr,
        QStringLiteral("select FR.TIPORECTIFICADA, FR. FACTURARECITIFICATIVA, "
                       "fv.FECHAALTAFACTURA, FV.numero as NumeroFacturaRectifica, "
                       "SD.codigo as SerieFacturaRectifica from facturasrectificativas FR "
                       "inner join facturasventa FV ON (FV.idfacturasventa = "
                       "FR.id_facturarectificada) INNER JOIN seriesdocumentos SD ON "
                       "(SD.idseriesdocumentos = FV.seriefactura) where "
                       "(FR.IDFACTURARECTIFICATIVA = :ParFacturaVenta) and (FR.TipoFactura = "
                       "'V')"));
    // The corrective invoice's id is bound to ParFacturaVenta, and the row read back describes the
    // invoice it corrects.
    corregida.setParameter(QStringLiteral("ParFacturaVenta"), rectificativa);
    corregida.execute(tr);
    ASSERT_TRUE(corregida.fetch());
    // The correction type is 'I'; column 3 is the original's number 1 and column 4 its series code
    // FV.
    EXPECT_EQ(corregida.value(0).toString(), QStringLiteral("I"));
    EXPECT_EQ(corregida.value(3).toInt(), 1);
    EXPECT_EQ(corregida.value(4).toString(), QStringLiteral("FV"));
    EXPECT_FALSE(corregida.fetch());
    corregida.closeCursor();
    tr.commit();

    // Recording the correction also flags the credit note itself as corrective.
    EXPECT_EQ(valor(QStringLiteral("SELECT FACTURARECTIFICATIVASN FROM FACTURASVENTA "
                                   "WHERE IDFACTURASVENTA = :ID"),
                    {{QStringLiteral("ID"), rectificativa}})
                  .toInt(),
              1);
    // The left join yields one row per collection address, so two addresses give 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTES C LEFT JOIN DOMICILIOSCOBRO DC "
                                   "ON (C.IDCLIENTES = DC.CLIENTE) WHERE C.IDCLIENTES = :ID"),
                    {{QStringLiteral("ID"), cliente}})
                  .toInt(),
              2);
}

// The transfer tables take their keys from the generators under their historical names.
TEST_F(GestionTest, GeneradoresDelTraspaso)
{
    const char* generadores[] = {"GENIDTRASPASOCONTABLE",          "GENIDLINEASTRASPASOCONTABLE",
                                 "GENIDLINEASIVA_TRAPASOCONTABLE", "GENIDVTOS_TRAPASOCONTABLE",
                                 "GENIDDATOSAUXILIARES_TRAPASO",   "GENIDRECTIFICATIVAS_TRAPASOS"};
    for (const char* gen : generadores) {
        const QString sql =
            QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(QLatin1String(gen));
        // Each call commits on its own; the second must return one more than the first.
        const int primero = valor(sql).toInt();
        EXPECT_EQ(valor(sql).toInt(), primero + 1) << gen;
    }
    // Headers created one after another carry counters 1 and 2.
    const int primero = m_fx->traspaso();
    const int segundo = m_fx->traspaso();
    const QString contador =
        QStringLiteral("SELECT CONTADOR FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T");
    EXPECT_EQ(valor(contador, {{QStringLiteral("T"), primero}}).toInt(), 1);
    EXPECT_EQ(valor(contador, {{QStringLiteral("T"), segundo}}).toInt(), 2);

    // The first line keeps the fixture defaults; the second changes the account and the debit or
    // credit side.
    test::LineaTraspasoData linea;
    linea.traspaso = segundo;
    m_fx->lineaTraspaso(linea);
    linea.cuentaContable = QStringLiteral("7000000");
    linea.debeHaber = 1;
    m_fx->lineaTraspaso(linea);
    // The posting library reads the lines with their header's counter and file name.
    fb::Transaction tr(*m_db);
    tr.start();
    fb::Statement st(*m_db, tr,
                     QStringLiteral("SELECT NUMEROLINEA, CUENTACONTABLE, STATUS, CONTADOR, "
                                    "NOMBREFICHERO FROM LINEASTRASPASOCONTABLE "
                                    "INNER JOIN TRASPASOCONTABLE ON (TRASPASOCONTABLE = "
                                    "IDTRASPASOCONTABLE) WHERE (TRASPASOCONTABLE = :IdTraspaso) "
                                    "ORDER BY NUMEROLINEA"));
    st.setParameter(QStringLiteral("IdTraspaso"), segundo);
    st.execute(tr);
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toInt(), 1);
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("4300001"));
    EXPECT_EQ(st.value(2).toInt(), 0);
    EXPECT_EQ(st.value(3).toInt(), 2);
    EXPECT_EQ(st.value(4).toString(), QStringLiteral("VENTAS.TXT"));
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toInt(), 2);
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("7000000"));
    // Only the two inserted lines belong to this transfer.
    EXPECT_FALSE(st.fetch());
    tr.commit();

    // The header's group and the line's currency are required.
    EXPECT_THROW(
        m_fx->insertar(QStringLiteral("TRASPASOCONTABLE"), QStringLiteral("IDTRASPASOCONTABLE"),
                       QStringLiteral("GENIDTRASPASOCONTABLE"), {{QStringLiteral("CONTADOR"), 2}}),
        fb::Error);
}

} // namespace
