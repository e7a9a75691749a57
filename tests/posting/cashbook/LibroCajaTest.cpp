#include "CarteraFixture.h"

#include "AccountingDatabases.h"
#include "TestDatabases.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <cmath>

namespace {

class LibroCaja : public CarteraFixture {
protected:
    void SetUp() override
    {
        CarteraFixture::SetUp();
        criterioCaja = true;
    }

    // Cash-book rows: number, side, date, VAT %, total, base, VAT, surcharge, concept, whether
    // the row names its VAT record and base.
    QStringList filasCaja()
    {
        return conta("SELECT NUMEROREGISTRO_LCAJA, SOPOR_REPER_LCAJA, FECHACOBRO_LCAJA, PORCENTAJEIVA_LCAJA, "
                     "TOTALIMPORTE_LCAJA, BASEIMPONIBLE_LCAJA, IMPORTEIVA_LCAJA, IMPORTERECARGO_LCAJA, "
                     "CONCEPTOCOBRO_LCAJA, IIF(ID_LIBROIVA_LCAJA IS NULL OR ID_BASELIBROIVA_LCAJA IS NULL, 'sin', 'con') "
                     "FROM LIBROCAJA ORDER BY NUMEROREGISTRO_LCAJA");
    }
    // VAT bases: %, collected, flag.
    QStringList bases()
    {
        return conta("SELECT PORCENTAJEIVA_BIVA, IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA "
                     "ORDER BY IDBASESLIBROIVA_BIVA");
    }
};

// Two collections of a cash-basis client's invoice over 10 % and 21 %: the first fills the
// 10 % base and starts the 21 % one, the second finds the 10 % base collected (the accounting
// program's booking keeps it up to date) and finishes the other.
TEST_F(LibroCaja, ACashBasisClientsCollectionsFillItsBasesFromTheLowestRate)
{
    const auto f = ventaContabilizada(1, {{100.0, 10.0}, {100.0, 21.0}}, {115.5, 115.5});
    cobroContabilizado(1, 115.5, {f.vencimientos[0]}, 1);
    EXPECT_EQ(filasCaja(), (QStringList{"1|R|2022-03-15|10.00|110.00|100.00|10.00|0.00|Cobro Fact. FV/1 CLIENTE DEMO|con",
                                        "2|R|2022-03-15|21.00|5.50|4.54|0.96|0.00|Cobro Fact. FV/1 CLIENTE DEMO|con"}));
    EXPECT_EQ(bases(), (QStringList{"10.00|110.00|1", "21.00|5.50|0"}));

    cobroContabilizado(2, 115.5, {f.vencimientos[1]}, 1);
    EXPECT_EQ(filasCaja().mid(2),
              QStringList{"3|R|2022-03-15|21.00|115.50|95.46|20.04|0.00|Cobro Fact. FV/1 CLIENTE DEMO|con"});
    EXPECT_EQ(bases(), (QStringList{"10.00|110.00|1", "21.00|121.00|1"}));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROCAJA L JOIN DIARIO D ON D.IDDIARIO_DIA = L.ID_DIARIO_LCAJA "
                    "WHERE D.CUENTA_DIA = '4300001' AND D.ORIGEN_DIA = 'CO'"),
              QStringList{"3"});
    EXPECT_TRUE(avisosCon("Libro de Caja").isEmpty()) << avisos().join("\n").toStdString();
}

TEST_F(LibroCaja, ASuppliersPaymentFillsItsBasesFromTheHighestRate)
{
    const auto f = compraContabilizada(1, {{100.0, 10.0}, {100.0, 21.0}}, {231.0});
    pagoContabilizado(1, 150.0, {f.vencimientos[0]}, 1);
    EXPECT_EQ(filasCaja(), (QStringList{"1|S|2022-03-15|21.00|121.00|100.00|21.00|0.00|Pago Doc 1|con",
                                        "2|S|2022-03-15|10.00|29.00|26.36|2.64|0.00|Pago Doc 1|con"}));
}

// Each invoice's bases take what settled that invoice, not the whole collection spread over
// the first; an invoice issued before the company entered the regime takes nothing.
TEST_F(LibroCaja, EachInvoiceTakesThePartOfTheCollectionThatSettledIt)
{
    fx->ejecutar("UPDATE EMPRESAS SET FECHAINICIALACOGIDOALRECC = '2022-01-20'");
    const auto antes = ventaContabilizada(1, {{100.0, 21.0}}, {121.0}, QDate(2022, 1, 10));
    const auto a = ventaContabilizada(2, {{100.0, 21.0}}, {60.5, 60.5});
    const auto b = ventaContabilizada(3, {{100.0, 21.0}}, {121.0});
    cobroContabilizado(1, 302.5, {antes.vencimientos[0], a.vencimientos[0], b.vencimientos[0]}, 1);
    EXPECT_EQ(filasCaja(),
              (QStringList{"1|R|2022-03-15|21.00|60.50|50.00|10.50|0.00|Cobro Facts. FV/2, FV/3 CLIENTE DEMO|con",
                           "2|R|2022-03-15|21.00|121.00|100.00|21.00|0.00|Cobro Facts. FV/2, FV/3 CLIENTE DEMO|con"}));
}

// A returned collection gives back at most what was collected on the base.
TEST_F(LibroCaja, ARefundIsCappedByWhatWasCollectedAndReopensTheBase)
{
    const auto f = ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
    const int cobro = cobroContabilizado(1, 121.0, {f.vencimientos[0]}, 1);
    test::MovimientoCobroData m;
    m.documentoOrigen = cobro;
    const int movimiento = fx->movimientoCobro(m);
    test::DocumentoCobroData devolucion;
    devolucion.numero = 2;
    devolucion.importe = -200.0;
    devolucion.extra = {{"MOVIMIENTODEVOLUCION", movimiento}};
    const int documento = fx->documentoCobro(devolucion);

    ASSERT_EQ(contabilizarCobro(documento, 2, -200.0, 1, QDate(2022, 4, 1)), 1);

    EXPECT_EQ(filasCaja().mid(1), QStringList{"2|R|2022-04-01|21.00|-121.00|-100.00|-21.00|0.00|CLIENTE DEMO|con"});
    // A collection that settled no invoice under the regime: a blank and the account's name.
    EXPECT_EQ(conta("SELECT '<' || CONCEPTOCOBRO_LCAJA FROM LIBROCAJA WHERE NUMEROREGISTRO_LCAJA = 2"),
              QStringList{"< CLIENTE DEMO"});
    EXPECT_EQ(bases(), QStringList{"21.00|0.00|0"});
}

// Sales invoice and advance ids come from separate sequences: an advance takes only the bases
// of the record its own entry made.
TEST_F(LibroCaja, AnAdvanceTakesOnlyTheBasesOfItsOwnRecord)
{
    const auto f = ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
    test::MovimientoCobroData m;
    m.importe = 110.0;
    const int movimiento = fx->movimientoCobro(m);
    // The invoice's record claims the movement's id too; the advance's own record is at 10 %.
    ejecutarConta("UPDATE LIBROIVA SET IDDOCUMENTO_LIVA = " + QString::number(movimiento));
    ejecutarConta("INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOREORDENADO_DIA, LINEA_DIA, CUENTA_DIA, ORIGEN_DIA) "
                  "VALUES (9000, 90, 1, '4300001', 'AN')");
    ejecutarConta("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, ID_DIARIO_LIVA, IDDOCUMENTO_LIVA, SOPOR_REPER_LIVA, "
                  "FECHAFACTURA_LIVA) VALUES (9000, 9000, " + QString::number(movimiento) + ", 'R', '2022-02-01')");
    ejecutarConta("INSERT INTO BASESLIBROIVA (ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, "
                  "IMPORTEIVA_BIVA) VALUES (9000, 100, 10, 10)");
    (void)f;

    ASSERT_EQ(contabilizarCobro(movimiento, 1, 110.0, 1, QDate(2022, 3, 1), QStringLiteral("AN")), 1);

    EXPECT_EQ(conta("SELECT ID_LIBROIVA_LCAJA, PORCENTAJEIVA_LCAJA, TOTALIMPORTE_LCAJA FROM LIBROCAJA"),
              QStringList{"9000|10.00|110.00"});
}

// A base of an invoice of the previous fiscal year: the row names no record or base of this
// year, and the previous year's base gets the collected amount.
TEST_F(LibroCaja, ABaseOfThePreviousYearIsUpdatedInItsOwnDatabase)
{
    test::FiscalYearOptions opciones;
    opciones.year = 2021;
    opciones.accountDigits = 7;
    const QString rutaAnterior = test::createFiscalYearDatabase(m_carpeta.path(), opciones);
    ASSERT_TRUE(rutaAnterior.endsWith(QStringLiteral("EMPRESA_DEMO_2021.GDB"))) << rutaAnterior.toStdString();
    test::FacturaData factura;
    factura.fecha = QDateTime(QDate(2021, 12, 1), QTime(0, 0));
    const auto f = fx->facturaVenta(factura);
    {
        fb::Database anterior = fb::Database::attach(rutaAnterior, test::embeddedParams());
        const QString id = QString::number(f.factura);
        for (const QString& sql :
             {QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, IDDOCUMENTO_LIVA, SOPOR_REPER_LIVA, "
                             "FECHAFACTURA_LIVA) VALUES (7, ") + id + QStringLiteral(", 'R', '2021-12-01')"),
              QStringLiteral("INSERT INTO BASESLIBROIVA (ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, PORCENTAJEIVA_BIVA, "
                             "IMPORTEIVA_BIVA) VALUES (7, 100, 21, 21)")}) {
            fb::Transaction tr(anterior);
            tr.start();
            fb::Statement s(anterior, tr, sql);
            s.execute(tr);
            tr.commit();
        }
    }

    cobroContabilizado(1, 100.0, {f.vencimientos[0]}, 1, QDate(2022, 1, 15));

    EXPECT_EQ(filasCaja(), QStringList{"1|R|2022-01-15|21.00|100.00|82.65|17.35|0.00|Cobro Fact. FV/1 CLIENTE DEMO|sin"});
    fb::Database anterior = fb::Database::attach(rutaAnterior, test::embeddedParams());
    EXPECT_EQ(filas(anterior, "SELECT IMPORTE_COBRADO_PAGADO_BIVA, COBRADA_PAGADASN_BIVA FROM BASESLIBROIVA"),
              QStringList{"100.00|0"});
}

// The accounting database keeps a register number once and its bases in step with the book.
TEST_F(LibroCaja, TheBookKeepsItsNumbersUniqueAndItsBasesInStep)
{
    ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
    const QString base = conta("SELECT IDBASESLIBROIVA_BIVA FROM BASESLIBROIVA").value(0);
    const auto alta = [&](int numero, double total) {
        ejecutarConta(QStringLiteral("INSERT INTO LIBROCAJA (NUMEROREGISTRO_LCAJA, ID_BASELIBROIVA_LCAJA, "
                                     "TOTALIMPORTE_LCAJA) VALUES (%1, %2, %3)")
                          .arg(numero)
                          .arg(base)
                          .arg(total));
    };
    alta(1, 21.0);
    alta(2, 100.0);
    EXPECT_EQ(bases(), QStringList{"21.00|121.00|1"});
    EXPECT_THROW(alta(2, 1.0), fb::Error);
    ejecutarConta("DELETE FROM LIBROCAJA WHERE NUMEROREGISTRO_LCAJA = 2");
    EXPECT_EQ(bases(), QStringList{"21.00|21.00|0"});
}

// Another posting took the register number between reading it and writing the row: the row
// is attempted again, without a notice.
TEST_F(LibroCaja, ARegisterNumberTakenMeanwhileIsAttemptedAgain)
{
    const auto f = ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
    // The book's first insert meets a row of the same number written "elsewhere" just before.
    ejecutarConta("CREATE SEQUENCE OTRO_PUESTO");
    ejecutarConta("CREATE TRIGGER OTRO_PUESTO FOR LIBROCAJA BEFORE INSERT AS BEGIN "
                  "IF (GEN_ID(OTRO_PUESTO, 1) = 1) THEN "
                  "INSERT INTO LIBROCAJA (NUMEROREGISTRO_LCAJA) VALUES (NEW.NUMEROREGISTRO_LCAJA); END");
    cobroContabilizado(1, 121.0, {f.vencimientos[0]}, 1);
    EXPECT_TRUE(avisosCon("Libro de Caja").isEmpty()) << avisos().join("\n").toStdString();
    EXPECT_EQ(conta("SELECT NUMEROREGISTRO_LCAJA, TOTALIMPORTE_LCAJA FROM LIBROCAJA WHERE ID_DIARIO_LCAJA IS NOT NULL"),
              QStringList{"1|121.00"});
    // Two attempts: the first (and the row it met), then the second.
    EXPECT_EQ(conta("SELECT GEN_ID(OTRO_PUESTO, 0) FROM RDB$DATABASE"), QStringList{"3"});
}

// The party pays the total less the withholding; its bases and VAT are whole. Paying all of it,
// at once or in two parts, books the whole bases and VAT, for sales and for purchases.
struct PagoRetenido {
    const char* nombre;
    bool venta;
    std::vector<double> pagos;
    QStringList filas;   // total, base, VAT of each cash-book row
};

class LibroCajaRetencion : public LibroCaja, public ::testing::WithParamInterface<PagoRetenido> {};

TEST_P(LibroCajaRetencion, AWithheldInvoicePaidInFullBooksItsWholeBasesAndVat)
{
    const PagoRetenido& caso = GetParam();
    retencion = 15.0;
    const auto f = caso.venta ? ventaContabilizada(1, {{525.0, 21.0}}, caso.pagos)
                              : compraContabilizada(1, {{525.0, 21.0}}, caso.pagos);
    ASSERT_EQ(conta("SELECT IMPORTERETENCION_LIVA FROM LIBROIVA"), QStringList{"78.75"});
    for (std::size_t i = 0; i < caso.pagos.size(); ++i) {
        const int numero = static_cast<int>(i) + 1;
        if (caso.venta)
            cobroContabilizado(numero, caso.pagos[i], {f.vencimientos[i]}, 1);
        else
            pagoContabilizado(numero, caso.pagos[i], {f.vencimientos[i]}, 1);
    }
    EXPECT_EQ(conta("SELECT TOTALIMPORTE_LCAJA, BASEIMPONIBLE_LCAJA, IMPORTEIVA_LCAJA FROM LIBROCAJA "
                    "ORDER BY NUMEROREGISTRO_LCAJA"),
              caso.filas);
    EXPECT_EQ(bases(), QStringList{"21.00|635.25|1"});
}

INSTANTIATE_TEST_SUITE_P(
    Pagos, LibroCajaRetencion,
    ::testing::Values(
        PagoRetenido{"VentaDeUnaVez", true, {556.5}, {"635.25|525.00|110.25"}},
        PagoRetenido{"CompraDeUnaVez", false, {556.5}, {"635.25|525.00|110.25"}},
        PagoRetenido{"VentaEnDosVeces", true, {300.0, 256.5}, {"342.45|283.02|59.43", "292.80|241.98|50.82"}},
        PagoRetenido{"CompraEnDosVeces", false, {300.0, 256.5}, {"342.45|283.02|59.43", "292.80|241.98|50.82"}}),
    [](const ::testing::TestParamInfo<PagoRetenido>& i) { return std::string(i.param.nombre); });

// A collection above its maturity leaves an advance of the excess, on the same document. The
// advance settles no invoice: whatever its line carries and however the window grouped the
// lines, the document's cash book adds up to the maturity it settled, not to the money.
struct Agrupacion {
    const char* nombre;
    int variosAsientos;
    const char* origen;
    const char* contrapartida;   // of the credit lines ("" none, as the breakdown writes them)
};

class LibroCajaExceso : public LibroCaja, public ::testing::WithParamInterface<Agrupacion> {};

TEST_P(LibroCajaExceso, ACollectionsExcessBooksNothingInTheCashBook)
{
    const Agrupacion& caso = GetParam();
    // Maturity 1 is collected with 200, the second stays pending.
    const auto f = ventaContabilizada(1, {{100.0, 10.0}, {200.0, 21.0}}, {176.0, 176.0});
    test::DocumentoCobroData d;
    d.importe = 176.0;
    d.extra = {{"ANTICIPOEXCESO", 200.0}};
    const int documento = fx->documentoCobro(d);
    fx->cobrarVencimientos({f.vencimientos[0]}, documento);
    const int t = fx->traspaso();
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.origenDatos = "CO";
    l.idDocumento = documento;
    l.serie = QString();
    l.fecha = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
    // As the windows wrote them: the advance with the invoice's cash basis.
    l.extra = {{"REGIMENCRITERIOCAJA_SN", 1}};
    for (const auto& [cuenta, debeHaber, importe] :
         {std::tuple{"5720001", 0, 200.0}, std::tuple{"4300001", 1, 176.0}, std::tuple{"4300001", 1, 24.0}}) {
        l.cuentaContable = QString::fromLatin1(cuenta);
        l.debeHaber = debeHaber;
        l.importe = importe;
        l.contrapartida = debeHaber == 1 ? QString::fromLatin1(caso.contrapartida) : QString();
        fx->lineaTraspaso(l);
    }

    ASSERT_EQ(contabilizar(t, caso.origen, caso.origen, caso.variosAsientos), 1);

    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"6"});   // the invoice's 3, these 3
    EXPECT_EQ(conta("SELECT TOTALIMPORTE_LCAJA, BASEIMPONIBLE_LCAJA, IMPORTEIVA_LCAJA FROM LIBROCAJA "
                    "ORDER BY NUMEROREGISTRO_LCAJA"),
              (QStringList{"110.00|100.00|10.00", "66.00|54.54|11.46"}));
    EXPECT_EQ(bases(), (QStringList{"10.00|110.00|1", "21.00|66.00|0"}));
}

INSTANTIATE_TEST_SUITE_P(Agrupaciones, LibroCajaExceso,
                         ::testing::Values(Agrupacion{"PorDocumento", 0, "CO", "5720001"},
                                           Agrupacion{"UnSoloAsiento", 1, "CO", "5720001"},
                                           Agrupacion{"CobrosYAnticipos", 0, "TO", "5720001"},
                                           Agrupacion{"Desglose", 0, "CO", ""}),
                         [](const ::testing::TestParamInfo<Agrupacion>& i) { return std::string(i.param.nombre); });

// Amounts reach every accounting table as cents: 564.30 is stored as the double nearest to
// 564.30, not as 564.3000000000001, and sums of cents are cents again.
TEST_F(LibroCaja, EveryAmountIsStoredInCents)
{
    const auto f = ventaContabilizada(1, {{466.36, 21.0}, {0.1, 10.0}, {0.2, 10.0}}, {564.3, 0.33});
    cobroContabilizado(1, 564.3, {f.vencimientos[0]}, 1);
    const struct {
        const char* tabla;
        const char* columnas;
    } importes[] = {
        {"DIARIO", "IMPORTEDEBE_DIA, IMPORTEHABER_DIA"},
        {"LIBROIVA", "TOTALFACTURA_LIVA, SUMBASEIMPONIBLE_LIVA, SUMIMPORTEIVA_LIVA, SUMIMPORTERECARGO_LIVA"},
        {"BASESLIBROIVA", "BASEIMPONIBLE_BIVA, IMPORTEIVA_BIVA, IMPORTERECARGO_BIVA"},
        {"LIBROCAJA", "TOTALIMPORTE_LCAJA, BASEIMPONIBLE_LCAJA, IMPORTEIVA_LCAJA, IMPORTERECARGO_LCAJA"},
        {"CARTERA", "IMPORTEFACTURA_CAR"},
        {"VTOSCARTERA", "IMPORTEVTO_VTO"},
    };
    fb::Transaction tr(*m_conta);
    tr.start();
    int leidos = 0;
    for (const auto& t : importes) {
        fb::Statement s(*m_conta, tr, QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(t.columnas), QString::fromLatin1(t.tabla)));
        s.execute(tr);
        while (s.fetch()) {
            for (int i = 0; i < static_cast<int>(s.columns().size()); ++i) {
                const double v = s.value(i).toDouble();
                EXPECT_EQ(v, std::round(v * 100.0) / 100.0)
                    << t.tabla << "." << s.columns()[static_cast<std::size_t>(i)].name.toStdString();
                ++leidos;
            }
        }
    }
    tr.commit();
    EXPECT_GT(leidos, 20);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO WHERE IMPORTEHABER_DIA = 564.3"), QStringList{"1"});
}

// Lines outside the regime, or of accounts that are no party's, write nothing.
TEST_F(LibroCaja, OnlyCashBasisPartyLinesWriteTheBook)
{
    const auto f = ventaContabilizada(1, {{100.0, 21.0}}, {60.5, 60.5});
    cobroContabilizado(1, 60.5, {f.vencimientos[0]}, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROCAJA"), QStringList{"0"});
}

} // namespace
