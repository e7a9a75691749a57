/*
 * Tests how a posting run creates and fills accounts and journal entries. Each test builds
 * documents and a transfer through the fixture, runs contabilizar on it, and reads back the
 * accounting tables (conta) or the management tables (gestion). The cases cover a new account's
 * name, party data cut to the accounting widths, entry numbers next to an existing journal,
 * counter accounts completed or refused through queued answers, and an intra-community purchase
 * booked twice in the VAT book.
 */
#include "PostingFixture.h"

namespace {

using Cuentas = PostingFixture;

// One case: the registered-name option written to EMPRESAS, the account whose line is renamed, the
// name put on that line, and the name the new auxiliary account must end with; nombre becomes the
// gtest case name.
struct CasoNombre {
    const char* nombre;
    int razonSocialComoNombre;
    const char* cuenta;
    const char* nombreLinea;
    const char* esperado;
};

class NombreDeCuentaNueva : public PostingFixture, public ::testing::WithParamInterface<CasoNombre> {};

TEST_P(NombreDeCuentaNueva, FollowsTheRegisteredNameOption)
{
    const CasoNombre& c = GetParam();
    // The option is set before the run, since the run reads it from the company row.
    fx->ejecutar("UPDATE EMPRESAS SET T5_RAZONSOCIALCOMONOMBRESN = :O", {{"O", c.razonSocialComoNombre}});
    const int t = fx->traspaso();
    const int f = ventaConLineas(t, 1);
    // Only the line of invoice f carrying account c.cuenta is renamed; the invoice's other lines
    // keep the names ventaConLineas gave them.
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET NOMBRECUENTACONTABLE = :N WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = :C",
                 {{"N", QString::fromUtf8(c.nombreLinea)}, {"F", f}, {"C", QString::fromLatin1(c.cuenta)}});

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta(QStringLiteral("SELECT NOMBRE_CTA FROM CUENTASAUXILIARES WHERE CODIGO_CTA = '")
                    + c.cuenta + "'"),
              QStringList{QString::fromUtf8(c.esperado)});
}

// With the option on, customer account 4300001 takes the party's registered name instead of the
// line's; sales account 7000000 keeps its line name either way; an empty line name with the option
// off gives the default text.
INSTANTIATE_TEST_SUITE_P(
    Casos, NombreDeCuentaNueva,
    ::testing::Values(
        CasoNombre{"ClienteConRazonSocial", 1, "4300001", "CLIENTE", "CLIENTE DEMO S.A."},
        CasoNombre{"ClienteSinOpcion", 0, "4300001", "CLIENTE", "CLIENTE"},
        CasoNombre{"VentasConOpcion", 1, "7000000", "VENTAS", "VENTAS"},
        CasoNombre{"SinNombre", 0, "7000000", "", "CUENTA CREADA EN EL TRASPASO CONTABLE"}),
    [](const ::testing::TestParamInfo<CasoNombre>& i) { return std::string(i.param.nombre); });

// The party fields are 60, 40 and 30 characters long, and the run is expected to cut them to 50,
// 35 and 25.
TEST_F(Cuentas, PartyDataAreCutToTheAccountingWidths)
{
    test::TerceroData cliente;
    cliente.codigo = "0000002";
    cliente.direccion = QString(60, 'D');
    cliente.localidad = QString(40, 'L');
    cliente.provincia = QString(30, 'P');
    test::FacturaData f;
    f.tercero = fx->cliente(cliente);
    const int factura = fx->facturaVenta(f).factura;
    const int t = fx->traspaso();
    test::LineaTraspasoData l;
    l.traspaso = t;
    l.idDocumento = factura;
    l.cuentaContable = "4300002";
    fx->lineaTraspaso(l);
    l.cuentaContable = "7000000";
    l.debeHaber = 1;
    fx->lineaTraspaso(l);

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT CHAR_LENGTH(DOMICILIO_VIAPUBLICA_DAT), CHAR_LENGTH(POBLACION_DAT), "
                    "CHAR_LENGTH(PROVINCIA_DAT) FROM DATOSAUXILIARES"),
              QStringList{"50|35|25"});
}

TEST_F(Cuentas, AnEntryNumberTheJournalAlreadyHoldsIsNeverTaken)
{
    // A journal row already holds entry number 1 on another account, so the sale's entry must be
    // numbered 2.
    ejecutarConta("INSERT INTO DIARIO (IDDIARIO_DIA, NUMASIENTOORIGINAL_DIA, NUMASIENTOREORDENADO_DIA, "
                  "LINEA_DIA, CUENTA_DIA) VALUES (GEN_ID(GENIDDIARIO, 1), 1, 1, 1, '5720001')");
    const int t = fx->traspaso();
    ventaConLineas(t, 1);

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    // Leaving out account 5720001 keeps only the run's rows; a single distinct number shows they
    // form one entry.
    EXPECT_EQ(conta("SELECT DISTINCT NUMASIENTOREORDENADO_DIA FROM DIARIO WHERE CUENTA_DIA <> '5720001'"),
              QStringList{"2"});
}

TEST_F(Cuentas, CounterAccountsAreCompletedOrRefuseTheirDocument)
{
    const int t = fx->traspaso();
    const int f1 = ventaConLineas(t, 1);
    const int f2 = ventaConLineas(t, 2);
    // The three counter accounts below: 'Abono' and '430' go on invoice f1, and the eight-digit
    // '43000001' goes on invoice f2.
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CONTRAPARTIDA = 'Abono' WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '7000000'", {{"F", f1}});
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CONTRAPARTIDA = '430' WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '4770000'", {{"F", f1}});
    fx->ejecutar("UPDATE LINEASTRASPASOCONTABLE SET CONTRAPARTIDA = '43000001' WHERE IDDOCUMENTO = :F "
                 "AND CUENTACONTABLE = '4770000'", {{"F", f2}});
    // The answers are queued in the order the run asks for accounts.
    responderCuenta("4301");   // the short one, completed after its ledger prefix
    responderCuenta("");       // the long one: cancelled, its document is refused

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT CUENTA_DIA, CUENTACONTRAPARTIDA_DIA FROM DIARIO ORDER BY NUMASIENTOREORDENADO_DIA, LINEA_DIA"),
              (QStringList{"4300001|", "7000000|", "4770000|4300001"}));
    // The refused counter account is named in exactly one notice.
    EXPECT_EQ(avisosCon("La Contrapartida ( 43000001 )").size(), 1);
    // Ordered by id, f1 ends marked as posted and f2 does not.
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM FACTURASVENTA ORDER BY IDFACTURASVENTA"), (QStringList{"1", "0"}));
}

TEST_F(Cuentas, AnIntraCommunityPurchaseIsSelfAssessedInTheChargedBook)
{
    const int t = compraIntracomunitariaConLineas();

    ASSERT_EQ(contabilizar(t, "C", "C"), 1);

    // ORDER BY 1 DESC lists the supported 'S' row first; only the charged 'R' row points to an
    // origin row.
    EXPECT_EQ(conta("SELECT SOPOR_REPER_LIVA, CLAVEOPERACION_LIVA, SUMBASEIMPONIBLE_LIVA, SUMIMPORTEIVA_LIVA, "
                    "IIF(ID_LIBROIVAORIGEN_LIVA IS NULL, 'propio', 'autoliquidado') FROM LIBROIVA ORDER BY 1 DESC"),
              (QStringList{"S|I|100.00|21.00|propio", "R|I|100.00|21.00|autoliquidado"}));
}

} // namespace

namespace {

// A new revenue account takes the expense and income group of its three-digit prefix; the
// journal rows of sales carry it, with its name and kind.
TEST_F(Cuentas, RevenueRowsCarryTheGroupOfTheirPrefix)
{
    ejecutarConta("INSERT INTO GRUPOSGASTOSINGRESOS (IDGRUPOSGASTOSINGRESOS_GAST, CODIGO_GAST, NOMBRE_GAST, "
                  "TIPOGASTOINGRESO_GAST) VALUES (40, 'VT', 'VENTAS NACIONALES', 'I')");
    // 7000099 shares the prefix 700 with the sales line's 7000000, so the new account finds group
    // 40 through it.
    ejecutarConta("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA, "
                  "ED_ID_GRUPOGASTOS_CTA) VALUES (GEN_ID(GENIDCUENTASAUXILIARES, 1), '7000099', 'OTRAS', 40)");
    const int t = fx->traspaso();
    ventaConLineas(t, 1);

    ASSERT_EQ(contabilizar(t, "V", "V"), 1);

    EXPECT_EQ(conta("SELECT CUENTA_DIA, ID_GRUPOGASTOS_DIA, NOMBREGRUPOGASTOS_DIA, TIPOGASTOINGRESO_DIA "
                    "FROM DIARIO WHERE CUENTA_DIA STARTING WITH '7'"),
              QStringList{"7000000|40|VENTAS NACIONALES|I"});
    // The group is stored on the newly created account as well, not only on its journal row.
    EXPECT_EQ(conta("SELECT ED_ID_GRUPOGASTOS_CTA FROM CUENTASAUXILIARES WHERE CODIGO_CTA = '7000000'"),
              QStringList{"40"});
}

} // namespace
