/*
 * Tests how posting sales and purchase invoices fills the VAT book tables of the accounting
 * database: withholdings, credit notes in both sign forms, a client account the user may not see,
 * VAT rates that disagree with the accounting VAT table, account padding and corrective invoices.
 * Each test builds a transfer of lines in the management database through fx, posts it with
 * contabilizar for an origin, then checks rows with conta and notices with avisosCon.
 */
#include "PostingFixture.h"

#include "AccountingDatabases.h"

#include "os/Biblioteca.h"

namespace {

using LibroIva = PostingFixture;

// The lines of a sales invoice: client (with the VAT mark), then the others.
void lineasVenta(test::GestionFixtures& fx, int traspaso, int factura,
                 std::initializer_list<std::tuple<const char*, int, double>> apuntes)
{
    // Cleared after the first line, so only the first entry gets the "R" mark and the rest an
    // empty one.
    bool primera = true;
    for (const auto& [cuenta, debeHaber, importe] : apuntes) {
        test::LineaTraspasoData l;
        l.traspaso = traspaso;
        l.idDocumento = factura;
        l.facturaVenta = factura;
        l.cuentaContable = QString::fromLatin1(cuenta);
        l.debeHaber = debeHaber;
        l.importe = importe;
        l.soportadoRepercutido = primera ? QStringLiteral("R") : QString();
        fx.lineaTraspaso(l);
        primera = false;
    }
}

TEST_F(LibroIva, AWithheldSalesInvoiceGetsItsWithholdingRowWithThe473Account)
{
    test::FacturaData f;
    f.porcentajeRetencion = 15.0;
    f.importeRetencion = 15.0;
    const int factura = fx->facturaVenta(f).factura;
    const int t = fx->traspaso();
    // Worked balance: client 106 = 100 + 21 − 15 withheld; debits 106 + 15 = 121 equal credits 100
    // + 21.
    lineasVenta(*fx, t, factura,
                {{"4300001", 0, 106.0}, {"4730000", 0, 15.0}, {"7000000", 1, 100.0}, {"4770000", 1, 21.0}});

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    // The withholding row takes base 100 at 15 % for 15 on account 4730000, for 2022, quarter 1,
    // with the invoice's NIF.
    EXPECT_EQ(conta("SELECT SOPOR_REPER_IRPF, CONTADOR_IRPF, CUENTA_IRPF, CUENTARETENCION_IRPF, "
                    "BASERETENCION_IRPF, PORCENTAJERETENCION_IRPF, IMPORTERETENCION_IRPF, EJERCICIO_IRPF, "
                    "TIPOPERIODO_IRPF, PERIODO_IRPF, NIF_IRPF FROM RETENCIONESIRPF"),
              QStringList{"R|1|4300001|4730000|100.00|15.00|15.00|2022|T|1|A12345678"});
    // The VAT record carries the withheld total of 106 together with the withholding's base,
    // amount and account.
    EXPECT_EQ(conta("SELECT TOTALFACTURA_LIVA, BASERETENCION_LIVA, IMPORTERETENCION_LIVA, CUENTARETENCION_LIVA "
                    "FROM LIBROIVA"),
              QStringList{"106.00|100.00|15.00|4730000"});
}

// A credit note of -100 + 21 % VAT, posted in either form: with negative amounts on the
// invoice's sides (the default for sales, the only form for purchases), or with positive amounts
// on the opposite sides ("Traspaso Cta de Abonos"). Either way the record is negative and its
// operation key is "D".
struct Abono {
    const char* nombre;
    bool venta;
    double signo;   // of the amounts posted
};

class LibroIvaAbono : public LibroIva, public ::testing::WithParamInterface<Abono> {};

TEST_P(LibroIvaAbono, ACreditNoteIsRecordedNegativeWithOperationKeyD)
{
    const Abono& caso = GetParam();
    test::FacturaData f;
    test::BaseIvaData base;
    base.baseImponible = -100.0;
    f.bases = {base};
    const int factura = caso.venta ? fx->facturaVenta(f).factura : fx->facturaCompra(f).factura;
    const int t = fx->traspaso();
    // The party's side of an invoice: the client's debit, the supplier's credit.
    const int parte = caso.venta == (caso.signo < 0) ? 0 : 1;
    bool primera = true;
    for (const auto& [cuenta, debeHaber, importe] :
         {std::tuple{caso.venta ? "4300001" : "4000001", parte, 121.0},
          std::tuple{caso.venta ? "7000000" : "6000000", 1 - parte, 100.0},
          std::tuple{caso.venta ? "4770000" : "4720000", 1 - parte, 21.0}}) {
        test::LineaTraspasoData l;
        l.traspaso = t;
        l.origenDatos = caso.venta ? "V" : "C";
        l.idDocumento = factura;
        (caso.venta ? l.facturaVenta : l.facturaCompra) = factura;
        l.serie = caso.venta ? "FV" : "FC";
        l.cuentaContable = QString::fromLatin1(cuenta);
        l.debeHaber = debeHaber;
        // 121, 100 and 21 are multiplied by signo, so the negative forms post −121, −100 and −21
        // on the invoice's usual sides.
        l.importe = caso.signo * importe;
        // Only the first line, the party's, carries the mark: "R" for sales and "S" for purchases.
        l.soportadoRepercutido = !primera ? QString() : caso.venta ? QStringLiteral("R") : QStringLiteral("S");
        fx->lineaTraspaso(l);
        primera = false;
    }

    const QString origen = caso.venta ? QStringLiteral("V") : QStringLiteral("C");
    ASSERT_EQ(contabilizar(t, origen, origen), 1);

    EXPECT_EQ(conta("SELECT TOTALFACTURA_LIVA, SUMBASEIMPONIBLE_LIVA, SUMIMPORTEIVA_LIVA, CLAVEOPERACION_LIVA "
                    "FROM LIBROIVA"),
              QStringList{"-121.00|-100.00|-21.00|D"});
}

// Each instance is named after nombre, so the four forms appear by name in the test output.
INSTANTIATE_TEST_SUITE_P(Formas, LibroIvaAbono,
                         ::testing::Values(Abono{"VentaNegativa", true, -1.0}, Abono{"VentaPositiva", true, 1.0},
                                           Abono{"CompraNegativa", false, -1.0},
                                           Abono{"CompraPositiva", false, 1.0}),
                         [](const ::testing::TestParamInfo<Abono>& i) { return std::string(i.param.nombre); });

TEST_F(LibroIva, ALineTheUserMayNotSeeGivesANoticeInsteadOfAMissingRecord)
{
    test::addAuxiliaryAccount(*m_conta, "4300001", "CLIENTE DEMO");
    // The user's permission on the client account is changed; the entry still gets its three diary
    // rows, but no VAT record is written and exactly one notice says so.
    ejecutarConta("UPDATE PERMUSUARIO_CTAS SET TIPOPERMISO_PCTAS = 3 WHERE CUENTA_PCTAS = '4300001'");
    const int t = fx->traspaso();
    ventaConLineas(t, 1);

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO"), QStringList{"3"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM LIBROIVA"), QStringList{"0"});
    EXPECT_EQ(avisosCon("no se ha anotado en el Libro de I.V.A.").size(), 1);
}

// A run reads the company's VAT models and the accounting VAT types once: the next run of the
// same loaded library reads them again.
TEST_F(LibroIva, TheNextRunOfTheLoadedLibraryReadsTheModelsAndVatTypesAgain)
{
    // Kept alive across both contabilizar calls, so the second run uses the library already loaded
    // by the first.
    const os::Biblioteca cargada(QStringLiteral(ASENTRA_SO));
    const int t1 = fx->traspaso();
    ventaConLineas(t1, 1, QDate(2022, 5, 10));
    ASSERT_EQ(contabilizar(t1, "V", "V"), 1);

    // Between the runs, model 300 is set to 'M' and rate code '01' to 21.5; the second record of
    // 10 May gets period 5 and no base, while the first got period 2 and one base.
    ejecutarConta("UPDATE EMPRESAS SET MODELO300_EMP = 'M'");
    ejecutarConta("UPDATE TABLAIVA SET PORCENTAJEIVA_IVA = 21.5 WHERE CODIGO_IVA = '01'");
    const int t2 = fx->traspaso();
    ventaConLineas(t2, 2, QDate(2022, 5, 10));
    ASSERT_EQ(contabilizar(t2, "V", "V"), 1);

    // Quarterly, then monthly; a base, then the notice instead.
    EXPECT_EQ(conta("SELECT L.PERIODOLIQUIDACION_LIVA, (SELECT COUNT(*) FROM BASESLIBROIVA B "
                    "WHERE B.ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA) FROM LIBROIVA L ORDER BY L.IDLIBROIVA_LIVA"),
              (QStringList{"2|1", "5|0"}));
    EXPECT_EQ(avisosCon("debe coincidir con el Código IVA").size(), 1);
}

TEST_F(LibroIva, ABaseWhoseRateDiffersFromTheAccountingTypeGetsNoRow)
{
    ejecutarConta("UPDATE TABLAIVA SET PORCENTAJEIVA_IVA = 21.5 WHERE CODIGO_IVA = '01'");
    const int t = fx->traspaso();
    ventaConLineas(t, 1);

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    // The VAT record is still written, with a base sum of 0.00, but without any base row; the
    // mismatch becomes a notice.
    EXPECT_EQ(conta("SELECT COUNT(*), MAX(SUMBASEIMPONIBLE_LIVA) FROM LIBROIVA"), QStringList{"1|0.00"});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM BASESLIBROIVA"), QStringList{"0"});
    EXPECT_EQ(avisosCon("debe coincidir con el Código IVA").size(), 1);
}

TEST_F(LibroIva, AccountsOfTheRightLengthArePaddedAfterTheirLedgerPrefix)
{
    // 430 is a ledger account of the fiscal year, 4300 is not: 4300012 keeps its digits after
    // "430"; a code whose prefixes are no ledger account stays as it is.
    const int t = fx->traspaso();
    const int f = ventaConLineas(t, 1);
    // "430A012" posts as "4300012", and "9990001", whose prefixes are no ledger account, stays as
    // it is.
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CUENTACONTABLE = '430A012' WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '4300001'",
                 {{"F", f}});
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CUENTACONTABLE = '9990001' WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '7000000'",
                 {{"F", f}});

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT CUENTA_DIA FROM DIARIO ORDER BY LINEA_DIA"),
              (QStringList{"4300012", "9990001", "4770000"}));
}

} // namespace

namespace {

TEST_F(LibroIva, ACorrectiveInvoiceCarriesTheRowsOfTheInvoiceItCorrects)
{
    test::FacturaData original;
    original.numero = 7;
    const int corregida = fx->facturaVenta(original).factura;
    const int t = fx->traspaso();
    const int rectificativa = ventaConLineas(t, 8);
    // Links invoice 8 to the corrected invoice 7, of origin "V".
    fx->rectificada(rectificativa, corregida, "V");

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    // Subtracting the corrected invoice's id makes the check independent of generated ids: 0 means
    // the corrective row points at invoice 7, with base 100.
    EXPECT_EQ(conta("SELECT L.TIPOFACTURA_LIVA, R.IDDOCUMENTO_REC - " + QString::number(corregida)
                    + ", R.FACTURARECITIFICATIVA_REC, R.BASERECTIFICADA_REC, R.TIPORECTIFICADA_REC "
                      "FROM LIBROIVA_REC R JOIN LIBROIVA L ON L.IDLIBROIVA_LIVA = R.ID_LIBROIVA_REC"),
              QStringList{"R1|0|7|100.00|I"});
}

} // namespace
