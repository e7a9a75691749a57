/*
 * Tests for ApuntesVentas, which turns a sales invoice id into a DocumentoTraspaso under a
 * ConfiguracionVentas: journal lines (LineaApunte with account, side, amount and named columns)
 * plus, for some target programs, side rows (FilaLateral) for other tables. Each test creates its
 * series, customers, invoices, cost centres and delivery notes through the m_fx fixture of
 * test::ConDatos, calls Construir, and flattens the result to strings with Texto, TextoCompleto or
 * Volcado so whole documents compare as QStringLists. Announcing ids with Previstas must not
 * change what Construir returns for any id. A refused invoice throws RechazoDocumento, and Volcado
 * turns that into a single line. The VistaPrevia destination is checked against its own expected
 * lines.
 */
#include "invoices/ApuntesVentas.h"
#include "invoices/TDatosVentas.h"

#include "DatosPrueba.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Base configuration every test starts from, adjusted field by field afterwards. The accounts set
// here appear in the expected lines: 4730000 on withholding, 7590000 on freight, 7000000 on
// revenue. Prefix 708 turns revenue into 7080000 on credit notes, and 430 is the customer prefix.
// The program name picks the program-specific rules.
ConfiguracionVentas Configuracion(const QString& programa = QStringLiteral("Tevla5"))
{
    ConfiguracionVentas c;
    c.Programa = programa;
    c.CodigoEmpresaContable = QStringLiteral("00001");
    c.CuentaVentasEmpresa = QStringLiteral("7000000");
    c.Diario = QStringLiteral("1");
    c.CodigoConcepto = QStringLiteral("1");
    c.NombreConcepto = QStringLiteral("Venta");
    c.PreClientes = QStringLiteral("430");
    c.CtaClientesVarios = QStringLiteral("4300000");
    c.PreAbonos = QStringLiteral("708");
    c.CtaVentas = QStringLiteral("7000000");
    c.CtaIRPF = QStringLiteral("4730000");
    c.CtaPortes = QStringLiteral("7590000");
    return c;
}

// Linear search of the line's columns by name; the first match wins. An absent column gives an
// empty string, so an expected "" passes whether the column is empty or missing.
QString Campo(const LineaApunte& l, const char* columna)
{
    for (const auto& [nombre, valor] : l.Campos)
        if (nombre == QLatin1String(columna))
            return valor.toString();
    return {};
}

// One line as "account side amount name | class SII-regime SII-type credit-note".
QString Texto(const LineaApunte& l)
{
    // DebeHaber true prints H, false prints D, and the amount has two decimals. Columns the line
    // lacks print empty, which is why a VAT line with class 1 and no SII keys ends in "| 1"
    // followed by three spaces.
    return QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8")
        .arg(l.CuentaContable, l.DebeHaber ? "H" : "D")
        .arg(l.Importe, 0, 'f', 2)
        .arg(Campo(l, "NOMBRECUENTACONTABLE"), Campo(l, "CLASEIVA"),
             Campo(l, "FACTURASII_CLAVEREGIMEN"), Campo(l, "FACTURASII_CLAVETIPOFACTURA"),
             Campo(l, "FACTURA_TIPOABONO"));
}

// Percentages are given as whole numbers, e.g. 21 and 5.2. The surcharge percentage defaults to 0,
// which means no surcharge line.
test::BaseIvaData Base(double base, double porcentaje, double recargo = 0)
{
    test::BaseIvaData b;
    b.baseImponible = base;
    b.porcentajeIva = porcentaje;
    b.porcentajeRecargo = recargo;
    return b;
}

// m_fx, which creates rows, and Valor, which runs a scalar query, come from test::ConDatos.
class ApuntesVentasTest : public test::ConDatos {};

// A credit note of base -100 at 21% with -15 withholding. With TraspasoCtaAbono the customer goes
// to H for 106 (100 + 21 - 15). VAT and revenue turn to D with positive amounts, and revenue takes
// the 708 prefix (7080000). The withholding line keeps its D side and its negative sign.
TEST_F(ApuntesVentasTest, CreditNotesGoPositiveToTheOtherSideWithTheCreditPrefix)
{
    ConfiguracionVentas c = Configuracion();
    c.TraspasoCtaAbono = true;
    test::FacturaData abono;
    abono.bases = {Base(-100, 21)};
    abono.porcentajeRetencion = 15;
    abono.importeRetencion = -15;
    const int id = m_fx->facturaVenta(abono).factura;
    QStringList lineas;
    for (const LineaApunte& l : ApuntesVentas(c).Construir(id).Lineas)
        lineas << Texto(l).section(" | ", 0, 0);
    EXPECT_EQ(lineas, (QStringList{"4300000001 H 106.00 CLIENTE DEMO",
                                   "4770000 D 21.00 Iva Repercutido",
                                   "4730000 D -15.00 Retenciones IRPF",
                                   "7080000 D 100.00 VENTAS DE MERCADERIAS"}));
}

// NOMBRECONCEPTO and AMPLIACION together carry one text cut at 20 characters. For Tevla5,
// "Venta24/57 Distribuc" fills the 20 and the customer name goes on in the extension as "iones
// Norte". Tevla5 SQL puts the whole series code "FV24" in the concept and the series column.
// Golden gives its own extension.
TEST_F(ApuntesVentasTest, ConceptAndExtensionShareTwentyCharacters)
{
    // One program's expected concept, extension and series column for the invoice or for the
    // credit note.
    struct Caso {
        const char* programa;
        const char* concepto;
        const char* ampliacion;
        const char* serie;
        bool abono = false;  // credit note 58 instead of invoice 57
    };
    // A credit note to Tevla5 SQL begins its concept with "**ABONO N. **", completed all the
    // same from the extension as far as the configured concept would have been.
    const Caso casos[] = {{"Tevla5", "Venta24/57 Distribuc", "iones Norte", "24"},
                          {"Tevla5 SQL", "VentaFV24/57 Distrib", "uciones Norte", "FV24"},
                          {"Golden", "Venta24/57 Distribuc", "FV24/57     Distribu", "24"},
                          {"Tevla5 SQL", "**ABONO N. **FV24/58", "uciones Norte", "FV24", true},
                          {"Tevla5", "Venta24/58 Distribuc", "iones Norte", "24", true}};
    // A series and a customer of its own, so the series code and the customer name are long enough
    // to be cut.
    test::SerieData serie;
    serie.codigo = "FV24";
    const int idSerie = m_fx->serie(serie);
    test::TerceroData cliente;
    cliente.codigo = "0000002";
    cliente.nombre = "Distribuciones Norte";
    const int idCliente = m_fx->cliente(cliente);
    test::FacturaData f;
    f.serie = idSerie;
    f.tercero = idCliente;
    f.numero = 57;
    const int id = m_fx->facturaVenta(f).factura;
    // The credit note reuses the same series and customer as number 58, with a negative base.
    f.numero = 58;
    f.bases = {Base(-100, 21)};
    const int abono = m_fx->facturaVenta(f).factura;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.programa) + (caso.abono ? " abono" : ""));
        // A fresh builder per case, so nothing is carried over between programs.
        const DocumentoTraspaso d =
            ApuntesVentas(Configuracion(caso.programa)).Construir(caso.abono ? abono : id);
        // The default invoice has a single base, so it yields a customer, a VAT and a revenue
        // line.
        ASSERT_EQ(d.Lineas.size(), 3u);
        for (const LineaApunte& l : d.Lineas) {
            EXPECT_EQ(Campo(l, "NOMBRECONCEPTO"), caso.concepto);
            EXPECT_EQ(Campo(l, "AMPLIACION"), caso.ampliacion);
            EXPECT_EQ(Campo(l, "CODIGOSERIEFACTURA"), caso.serie);
        }
    }
}

// For Gextor the VAT, surcharge and revenue lines take the customer's name as their concept;
// the others keep the concept completed from the extension.
TEST_F(ApuntesVentasTest, GextorNamesTheCustomerInTheVatAndRevenueConcepts)
{
    // Base 100 at 21% with 5.2% surcharge and 15 withholding. This gives five lines, so both
    // concept kinds appear.
    test::FacturaData f;
    f.bases = {Base(100, 21, 5.2)};
    f.porcentajeRetencion = 15;
    f.importeRetencion = 15;
    const int id = m_fx->facturaVenta(f).factura;
    QStringList conceptos;
    for (const LineaApunte& l : ApuntesVentas(Configuracion("Gextor")).Construir(id).Lineas)
        conceptos << Campo(l, "NOMBRECUENTACONTABLE") + ": " + Campo(l, "NOMBRECONCEPTO");
    // "VentaFV/1 CLIENTE DE" is the 20-character concept, "Venta" plus "FV/1 " plus the start of
    // the customer name. Only the customer and withholding lines keep it.
    EXPECT_EQ(conceptos, (QStringList{"CLIENTE DEMO: VentaFV/1 CLIENTE DE",
                                      "Iva Repercutido: CLIENTE DEMO",
                                      "Recargo Equivalencia: CLIENTE DEMO",
                                      "Retenciones IRPF: VentaFV/1 CLIENTE DE",
                                      "VENTAS DE MERCADERIAS: CLIENTE DEMO"}));
}

// Conta Plus and Ls-Conta take the VAT account of the invoice's regime (intra-community,
// reverse charge) or, for a base with surcharge, their surcharge VAT account; the other
// programs always the output VAT account.
TEST_F(ApuntesVentasTest, TheVatAccountFollowsTheRegimeForContaPlusAndLsConta)
{
    // Creates a VAT regime whose code and type are both the given number and returns its id.
    const auto regimen = [this](int tipo) {
        test::RegimenIvaData r;
        r.codigo = QString::number(tipo);
        r.tipoRegimenIva = tipo;
        return m_fx->regimenIva(r);
    };
    // Three invoices differing only in their number, VAT regime type (3 or 5) or surcharge base.
    // Their VAT lines are expected in this order.
    test::FacturaData intra;
    intra.numero = 1;
    intra.regimenIva = regimen(3);
    // The copy takes intra's fields, then overrides the number and the regime.
    test::FacturaData isp = intra;
    isp.numero = 2;
    isp.regimenIva = regimen(5);
    test::FacturaData conRecargo = isp;
    conRecargo.numero = 3;
    conRecargo.bases = {Base(100, 21, 5.2)};
    const int facturas[] = {m_fx->facturaVenta(intra).factura, m_fx->facturaVenta(isp).factura,
                            m_fx->facturaVenta(conRecargo).factura};
    // "Otros" selects the program through ProgramaOtros: "Ls-Conta" follows the regime rule and
    // "Zorun" does not.
    const struct {
        const char* programa;
        const char* otros;
        QStringList cuentas;  // of the VAT line of each invoice
    } casos[] = {{"Conta Plus", "", {"4770003", "4770002", "4770004"}},
                 {"Otros", "Ls-Conta", {"4770003", "4770002", "4770004"}},
                 {"Tevla5", "", {"4770000", "4770000", "4770000"}},
                 {"Otros", "Zorun", {"4770000", "4770000", "4770000"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.programa) + ' ' + c.otros);
        ConfiguracionVentas cfg = Configuracion(c.programa);
        cfg.ProgramaOtros = QString::fromLatin1(c.otros);
        QStringList cuentas;
        // VAT lines are picked by their name. A surcharge line is named "Recargo Equivalencia", so
        // each invoice contributes exactly one account.
        for (const int id : facturas)
            for (const LineaApunte& l : ApuntesVentas(cfg).Construir(id).Lineas)
                if (Campo(l, "NOMBRECUENTACONTABLE") == QLatin1String("Iva Repercutido"))
                    cuentas << l.CuentaContable;
        EXPECT_EQ(cuentas, c.cuentas);
    }
}

// A customer with code 000003 and various own accounts. An own account with the 430 prefix
// (4300012) is kept. An account with another prefix, or none, gives prefix plus code: "430" +
// "000003" = "430000003". "43A1" gives the sundry customers account 4300000.
TEST_F(ApuntesVentasTest, CustomerAccountRules)
{
    struct Caso {
        const char* propia;
        const char* esperada;
    };
    const Caso casos[] = {{"4300012", "4300012"},
                          {"6000001", "430000003"},
                          {"43A1", "4300000"},
                          {"", "430000003"}};
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.propia);
        test::TerceroData t;
        t.codigo = "000003";
        t.cuentaContable = caso.propia;
        test::FacturaData f;
        // Every case needs its own invoice number.
        f.numero = ++numero;
        f.tercero = m_fx->cliente(t);
        const int id = m_fx->facturaVenta(f).factura;
        // The customer line is the first line of the document.
        EXPECT_EQ(ApuntesVentas(Configuracion()).Construir(id).Lineas.at(0).CuentaContable,
                  caso.esperada);
    }
}

// One line as Texto gives it, with its cost centre and, on the customer line, the operation
// description when there is one.
QString TextoCompleto(const LineaApunte& l)
{
    // The " cc " suffix goes after Texto's padding, so a class-1 line with a cost centre reads "|
    // 1" then four spaces before "cc CC1".
    QString texto = Texto(l);
    if (const QString centro = Campo(l, "CENTROCOSTE"); !centro.isEmpty())
        texto += QStringLiteral(" cc ") + centro;
    if (const QString descripcion = Campo(l, "FACTURASII_DESCRIPCIONOPE"); !descripcion.isEmpty())
        texto += QStringLiteral(" [") + descripcion + QLatin1Char(']');
    return texto;
}

// One revenue base by account: net amount plus the discount and financial increment recorded
// against it.
test::BaseCuentaData Revenue(const char* cuenta, const char* nombre, double neto,
                             double descuento = 0, double financiacion = 0)
{
    test::BaseCuentaData b;
    b.cuentaContable = QString::fromLatin1(cuenta);
    b.nombreCuentaContable = QString::fromLatin1(nombre);
    b.importeNeto = neto;
    b.importeDescuento = descuento;
    b.importeFinanciacion = financiacion;
    return b;
}

// One invoice per branch of the sales rules, the lines written out from the rules: the
// customer debit, the discount (one from the bases, or one per cost centre of its account),
// the financial increment, VAT and surcharge base by base, freight and expenses (from the
// totals, or one per cost centre of another account), withholding and revenue, in that order.
TEST_F(ApuntesVentasTest, InvoicesGiveTheirJournalLines)
{
    // A row handed to m_fx->centroCoste: account, amount and cost-centre code for the invoice.
    struct CentroCoste {
        const char* cuenta;
        double importe;
        const char* centro;
    };
    // ajustes, when set, changes the default configuration before building. centros and familias
    // are added to the invoice after it is created.
    struct Caso {
        const char* nombre;
        test::FacturaData factura;
        QStringList lineas;
        std::function<void(ConfiguracionVentas&)> ajustes = {};
        std::vector<CentroCoste> centros = {};
        QStringList familias = {};  // of the articles on its delivery note
    };
    // With three bases, VAT is 21 + 5 + 1 = 27 and revenue 175, so the customer line shows 202.
    test::FacturaData tresBases;
    tresBases.bases = {Base(100, 21), Base(50, 10), Base(25, 4)};
    test::FacturaData recargo;
    recargo.bases = {Base(100, 21, 5.2)};
    test::FacturaData retencion;
    retencion.porcentajeRetencion = 15;
    retencion.importeRetencion = 15;
    test::FacturaData cero;
    cero.bases = {Base(0, 21)};
    // A single zero revenue base, so the invoice totals zero and its customer line is dropped.
    cero.basesCuenta.resize(1);
    cero.basesCuenta[0].importeNeto = 0;
    test::FacturaData rectificativa;
    rectificativa.bases = {Base(-100, 21)};
    // extra writes raw invoice columns, here the corrective-invoice flag that turns the SII type
    // key into R1.
    rectificativa.extra = {{"FACTURARECTIFICATIVASN", 1}};
    test::FacturaData abono;
    abono.bases = {Base(-100, 21)};
    test::FacturaData caja;
    // The cash-basis flag turns the SII regime key from 01 to 07.
    caja.extra = {{"REGIMENCRITERIOCAJA_SN", 1}};
    test::FacturaData divisa;
    // An exchange rate of 1.2 leaves every amount as stored on the invoice.
    divisa.extra = {{"CAMBIODIVISA", 1.2}};
    // Copies a base with a VAT class set. The class is shown after " | " on every line.
    const auto deClase = [](test::BaseIvaData b, int clase) {
        b.claseIva = clase;
        return b;
    };
    test::FacturaData clases;
    clases.bases = {deClase(Base(100, 21), 2), deClase(Base(50, 10), 4)};
    test::FacturaData claseSinClave;
    claseSinClave.bases = {deClase(Base(100, 21), 6)};
    test::FacturaData descuento;
    descuento.bases = {Base(98, 21)};
    // The bases hold 98 = 100 net - 2 discount, so VAT is 20.58 and the customer owes 118.58. The
    // discount line needs CtaDtoProntoPago.
    descuento.basesCuenta = {Revenue("7000000", "VENTAS DE MERCADERIAS", 100, 2)};
    test::FacturaData financiacion;
    financiacion.bases = {Base(103, 21)};
    // A financial increment of 3 on top of 100 gives bases of 103, VAT 21.63 and a customer total
    // of 124.63.
    financiacion.basesCuenta = {Revenue("7000000", "VENTAS DE MERCADERIAS", 100, 0, 3)};
    test::FacturaData portes;
    // Base 115 = 100 revenue + 10 freight + 5 expenses, so VAT is 24.15 and the total 139.15.
    portes.bases = {Base(115, 21)};
    portes.basesCuenta = {Revenue("7000000", "VENTAS DE MERCADERIAS", 100)};
    portes.extra = {{"TOTALPORTES", 10.0}, {"TOTALGASTOS", 5.0}};
    test::FacturaData cuentaVentas;
    // No bases are set, so the default base gives 121. The 678 account's 10 goes to the debit side
    // and the other base's 110 to the credit side.
    cuentaVentas.basesCuenta = {Revenue("7010000", "VENTAS DE PRODUCTOS", 110),
                                Revenue("6780000", "GASTOS EXCEPCIONALES", 10)};
    test::FacturaData tickets;
    test::SerieData serieTickets;
    serieTickets.codigo = "FT";
    serieTickets.tickets = true;
    // A ticket series turns the SII type key from F1 to F2 and names the document "FT".
    tickets.serie = m_fx->serie(serieTickets);
    test::FacturaData rectificativaTickets = tickets;
    rectificativaTickets.bases = {Base(-100, 21)};
    rectificativaTickets.extra = {{"FACTURARECTIFICATIVASN", 1}};
    test::FacturaData abono4759;
    abono4759.bases = {Base(-110, 21)};
    // A negative credit note split between revenue and a 4759 account. Posted positive: VAT 23.10,
    // customer 133.10 on H, revenue 7080000 on D, while 4759000 keeps its account.
    abono4759.basesCuenta = {Revenue("7000000", "VENTAS DE MERCADERIAS", -100),
                             Revenue("4759000", "H.P. ACREEDORA", -10)};
    // Without this discount account no discount line is written, even when the bases carry a
    // discount.
    const auto conDescuento = [](ConfiguracionVentas& c) { c.CtaDtoProntoPago = "7060000"; };
    // Customer line template: %1 amount, %2 SII regime key, %3 SII type key, %4 credit-note flag.
    // Class 1 comes from the default base.
    const QString cliente = "4300000001 D %1 CLIENTE DEMO | 1 %2 %3 %4";
    // A class-1 output VAT line of the given amount on 4770000.
    const auto iva = [](const char* importe) {
        return QStringLiteral("4770000 H %1 Iva Repercutido | 1   ").arg(QLatin1String(importe));
    };
    // Revenue line of the one-base default invoice.
    const QString ventas = "7000000 H 100.00 VENTAS DE MERCADERIAS | 1   ";
    const Caso casos[] = {
        {"one base", {}, {cliente.arg("121.00", "01", "F1", "0"), iva("21.00"), ventas}},
        {"three bases, VAT in the order stored", tresBases,
         {cliente.arg("202.00", "01", "F1", "0"), iva("21.00"), iva("5.00"), iva("1.00"),
          "7000000 H 175.00 VENTAS DE MERCADERIAS | 1   "}},
        {"surcharge", recargo,
         {cliente.arg("126.20", "01", "F1", "0"), iva("21.00"),
          "4770001 H 5.20 Recargo Equivalencia | 1   ", ventas}},
        {"withholding before revenue", retencion,
         {cliente.arg("106.00", "01", "F1", "0"), iva("21.00"),
          "4730000 D 15.00 Retenciones IRPF | 1   ", ventas}},
        {"zero total: no customer line, the zero VAT line stays", cero, {iva("0.00")}},
        {"corrective invoice", rectificativa,
         {cliente.arg("-121.00", "01", "R1", "0"), iva("-21.00"),
          "7000000 H -100.00 VENTAS DE MERCADERIAS | 1   "}},
        {"credit note", abono,
         {cliente.arg("-121.00", "01", "F1", "1"), iva("-21.00"),
          "7000000 H -100.00 VENTAS DE MERCADERIAS | 1   "}},
        {"cash-basis client", caja, {cliente.arg("121.00", "07", "F1", "0"), iva("21.00"), ventas}},
        {"foreign currency keeps the invoice's figures", divisa,
         {cliente.arg("121.00", "01", "F1", "0"), iva("21.00"), ventas}},
        {"each line carries the VAT class of the base in hand; the first one gives the SII key",
         clases,
         {"4300000001 D 176.00 CLIENTE DEMO | 2 08 F1 0", "4770000 H 21.00 Iva Repercutido | 2   ",
          "4770000 H 5.00 Iva Repercutido | 4   ",
          "7000000 H 150.00 VENTAS DE MERCADERIAS | 4   "}},
        {"a VAT class without an SII key leaves the key empty", claseSinClave,
         {"4300000001 D 121.00 CLIENTE DEMO | 6  F1 0", "4770000 H 21.00 Iva Repercutido | 6   ",
          "7000000 H 100.00 VENTAS DE MERCADERIAS | 6   "}},
        {"early-payment discount from the bases", descuento,
         {cliente.arg("118.58", "01", "F1", "0"), "7060000 D 2.00 Descuento Pronto Pago | 1   ",
          iva("20.58"), ventas},
         conDescuento},
        {"early-payment discount per cost centre of its account, none from the bases",
         descuento,
         {cliente.arg("118.58", "01", "F1", "0"),
          "7060000 D 1.50 Descuento Pronto Pago | 1    cc CC1",
          "7060000 D 0.50 Descuento Pronto Pago | 1    cc CC2", iva("20.58"), ventas},
         conDescuento, {{"7060000", 1.5, "CC1"}, {"7060000", 0.5, "CC2"}}},
        {"no discount account: no discount line", descuento,
         {cliente.arg("118.58", "01", "F1", "0"), iva("20.58"), ventas}},
        {"financial increment", financiacion,
         {cliente.arg("124.63", "01", "F1", "0"), "7690000 H 3.00  | 1   ", iva("21.63"), ventas},
         [](ConfiguracionVentas& c) { c.CtaIncFinanciero = "7690000"; }},
        {"expenses then freight from the totals, both to the freight account", portes,
         {cliente.arg("139.15", "01", "F1", "0"), iva("24.15"), "7590000 H 5.00 Gastos | 1   ",
          "7590000 H 10.00 Portes | 1   ", ventas},
         [](ConfiguracionVentas& c) { c.CtaGastos = "7591000"; }},
        {"without a freight account they go to the sales account", portes,
         {cliente.arg("139.15", "01", "F1", "0"), iva("24.15"), "7000000 H 5.00 Gastos | 1   ",
          "7000000 H 10.00 Portes | 1   ", ventas},
         [](ConfiguracionVentas& c) { c.CtaPortes.clear(); }},
        {"without freight and sales accounts there are no such lines", portes,
         {cliente.arg("139.15", "01", "F1", "0"), iva("24.15"), ventas},
         [](ConfiguracionVentas& c) {
             // With both accounts empty the freight and expense lines go, but the customer and VAT
             // lines still count them (139.15 and 24.15).
             c.CtaPortes.clear();
             c.CtaVentas.clear();
         }},
        {"freight and expenses per cost centre replace the totals", portes,
         {cliente.arg("139.15", "01", "F1", "0"),
          "7060000 D 1.00 Descuento Pronto Pago | 1    cc CC2", iva("24.15"),
          "7590000 H 10.00 Portes | 1    cc CC1", "7591000 H 3.00 Gastos | 1    cc CC2",
          "7599000 H 3.00  Cuenta No asignada | 1    cc CC1", ventas},
         [](ConfiguracionVentas& c) {
             // Cost-centre rows replace the totals. 10 on 7590000 is named Portes, 3 on 7591000
             // Gastos, 1 on 7060000 becomes a debited discount, and 3 on 7599000 has no name of
             // its own. The zero-amount 7599000 row gives no line.
             c.CtaGastos = "7591000";
             c.CtaDtoProntoPago = "7060000";
         },
         {{"7590000", 10, "CC1"}, {"7060000", 1, "CC2"}, {"7591000", 3, "CC2"},
          {"7599000", 0, "CC2"}, {"7599000", 3, "CC1"}}},
        {"\"Aplicar Cuenta de Ventas\": every base to the sales account, a 678 one debited",
         cuentaVentas,
         {cliente.arg("121.00", "01", "F1", "0"), iva("21.00"),
          "7050000 H 110.00 VENTAS DE PRODUCTOS | 1   ",
          "7050000 D 10.00 GASTOS EXCEPCIONALES | 1   "},
         [](ConfiguracionVentas& c) {
             // Every revenue base goes to CtaVentas 7050000 under its own name. The 678 base is
             // debited.
             c.AplicarCuentaVentas = true;
             c.CtaVentas = "7050000";
         }},
        {"ticket series", tickets, {cliente.arg("121.00", "01", "F2", "0"), iva("21.00"), ventas}},
        {"a corrective invoice of a ticket series", rectificativaTickets,
         {cliente.arg("-121.00", "01", "R1", "0"), iva("-21.00"),
          "7000000 H -100.00 VENTAS DE MERCADERIAS | 1   "}},
        {"operation description from the families sold, text lines left out", {},
         {cliente.arg("121.00", "01", "F1", "0") + " [Venta de: TORNILLOS, TUERCAS]",
          iva("21.00"), ventas},
         {}, {}, {"TUERCAS", "", "TORNILLOS"}},
        {"a credit note posted positive keeps the prefix of a 4759 account", abono4759,
         {"4300000001 H 133.10 CLIENTE DEMO | 1 01 F1 0", "4770000 D 23.10 Iva Repercutido | 1   ",
          "7080000 D 100.00 VENTAS DE MERCADERIAS | 1   ",
          "4759000 D 10.00 H.P. ACREEDORA | 1   "},
         [](ConfiguracionVentas& c) { c.TraspasoCtaAbono = true; }},
    };
    // Invoice numbers count up per case. The same number is used in the expected document name.
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        test::FacturaData f = caso.factura;
        f.numero = ++numero;
        const int id = m_fx->facturaVenta(f).factura;
        // Cost centres are attached to the created invoice id before building.
        for (const CentroCoste& c : caso.centros)
            m_fx->centroCoste(id, c.cuenta, c.importe, c.centro);
        if (!caso.familias.isEmpty())
            m_fx->albaranVenta(id, QDateTime(QDate(2022, 1, 20), QTime(0, 0)), caso.familias);
        ConfiguracionVentas c = Configuracion();
        if (caso.ajustes)
            caso.ajustes(c);
        // Built with the default destination.
        const DocumentoTraspaso doc = ApuntesVentas(c).Construir(id);
        QStringList lineas;
        for (const LineaApunte& l : doc.Lineas)
            lineas << TextoCompleto(l);
        EXPECT_EQ(lineas, caso.lineas);
        // Only the ticket cases set a series, so any other case is named under "FV".
        EXPECT_EQ(doc.Nombre, QString("La factura %1/%2 (CLIENTE DEMO)")
                                  .arg(QLatin1String(f.serie ? "FT" : "FV"))
                                  .arg(numero));
    }
}

} // namespace

namespace {

// The customer line of the companion programs' targets carries its side rows.
TEST_F(ApuntesVentasTest, SideRowsForTheCompanionPrograms)
{
    // A customer with two collection addresses, and an invoice with a 21% and a 0% base and no due
    // dates.
    test::TerceroData t;
    t.codigo = "000009";
    const int cliente = m_fx->cliente(t);
    m_fx->domicilioCobro(cliente, "0049", "BANCO UNO");
    m_fx->domicilioCobro(cliente, "2100", "BANCO DOS");
    test::FacturaData f;
    f.tercero = cliente;
    f.bases = {Base(100, 21), Base(50, 0)};
    f.vencimientos = {};
    const int id = m_fx->facturaVenta(f).factura;
    // Prints each side row as its table name followed by four chosen columns, in the row's own
    // column order.
    const auto filas = [&](const DocumentoTraspaso& d) {
        QStringList r;
        for (const FilaLateral& l : d.Laterales) {
            QString texto = l.Tabla->Tabla;
            for (const auto& [c, v] : l.Campos)
                if (c == "IVA_PORCENTAJE" || c == "FACTURASII_TIPOEXENCION" || c == "BANCO_CODIGO"
                    || c == "RECARGO_PORCENTAJE")
                    texto += ' ' + c + '=' + v.toString();
            r << texto;
        }
        return r;
    };
    // A3 Conta gives one VAT row per base; the 0% base carries exemption E1. It also gives one
    // auxiliary row per bank of the customer, in the order they were added.
    EXPECT_EQ(filas(ApuntesVentas(Configuracion("A3 Conta")).Construir(id)),
              (QStringList{"LINEASIVA_TRASPASOCONTABLE IVA_PORCENTAJE=21 RECARGO_PORCENTAJE=0",
                           "LINEASIVA_TRASPASOCONTABLE IVA_PORCENTAJE=0 RECARGO_PORCENTAJE=0 "
                           "FACTURASII_TIPOEXENCION=E1",
                           "DATOSAUXILIARES_TRASPASOCONTA BANCO_CODIGO=0049",
                           "DATOSAUXILIARES_TRASPASOCONTA BANCO_CODIGO=2100"}));
    // Tevla5 gets no side rows at all.
    EXPECT_TRUE(ApuntesVentas(Configuracion("Tevla5")).Construir(id).Laterales.empty());
}

} // namespace

namespace {

// A whole document: every line with all its columns, then every side row.
QStringList Volcado(const DocumentoTraspaso& d)
{
    // QString::arg prints DebeHaber as 1 or 0, so an H line reads "4770000 1 21.00". Every column
    // follows as name=value.
    QStringList r;
    for (const LineaApunte& l : d.Lineas) {
        QString texto = QStringLiteral("%1 %2 %3").arg(l.CuentaContable).arg(l.DebeHaber).arg(l.Importe, 0, 'f', 2);
        for (const auto& [c, v] : l.Campos)
            texto += ' ' + c + '=' + v.toString();
        r << texto;
    }
    for (const FilaLateral& l : d.Laterales) {
        // Side rows are printed after all lines, each with its table and its line number.
        QString texto = l.Tabla->Tabla + ' ' + QString::number(l.Linea);
        for (const auto& [c, v] : l.Campos)
            texto += ' ' + c + '=' + v.toString();
        r << texto;
    }
    return r;
}

// A refusal becomes the single line "rechazada: " plus its cause, so refused and built invoices
// compare the same way.
QStringList Volcado(ApuntesVentas& apuntes, int id)
{
    try {
        return Volcado(apuntes.Construir(id));
    } catch (const RechazoDocumento& r) {
        return {QStringLiteral("rechazada: ") + r.Causa};
    }
}

// Invoices read ahead in blocks give the documents they give read one by one: across the
// blocks' edges, with invoices skipped, missing or asked for again, and with the program's
// own side-row module in place.
TEST_F(ApuntesVentasTest, InvoicesReadAheadInBlocksGiveTheSameDocuments)
{
    // A customer with two banks, so A3 Conta writes auxiliary rows for the first and third
    // invoices.
    test::TerceroData t;
    t.codigo = "000009";
    const int conCobros = m_fx->cliente(t);
    m_fx->domicilioCobro(conCobros, "0049", "BANCO UNO");
    m_fx->domicilioCobro(conCobros, "2100", "BANCO DOS");
    // More bases than the common three, due dates stored out of their order, a cost-centre
    // split and delivery notes.
    test::FacturaData a;
    a.numero = 1;
    a.tercero = conCobros;
    // Bases 100 + 50 + 20 + 10 = 180, VAT 21 + 5 + 0.80 + 0 = 26.80 and surcharge 0.70, so the
    // customer line shows 207.50.
    a.bases = {Base(100, 21), Base(50, 10, 1.4), Base(20, 4), Base(10, 0)};
    test::VencimientoData segundo;
    segundo.numero = 2;
    segundo.importe = 50;
    test::VencimientoData primero;
    primero.importe = 72.8;
    a.vencimientos = {segundo, primero};
    const int conTodo = m_fx->facturaVenta(a).factura;
    m_fx->centroCoste(conTodo, "7590000", 10, "CC1");
    m_fx->albaranVenta(conTodo, QDateTime(QDate(2022, 1, 20), QTime(0, 0)), {"TUERCAS", "TORNILLOS"});
    test::FacturaData b;
    b.numero = 2;
    b.vencimientos = {};
    const int sinVencimientos = m_fx->facturaVenta(b).factura;
    test::FacturaData c;
    c.numero = 3;
    c.tercero = conCobros;
    const int otra = m_fx->facturaVenta(c).factura;
    // Ids meant to have no invoice. One is announced in advance, and the next one is only asked
    // for.
    const int inexistente = otra + 1000;

    // Blocks of invoices whose ids lie close together: the first holds the invoices around
    // one that is not in it, which is then asked for alone.
    const std::vector<int> previstas = {conTodo, otra, inexistente, sinVencimientos, conTodo};
    const std::vector<int> pedidas = {conTodo, otra, sinVencimientos, inexistente + 1, conTodo,
                                      inexistente};
    // Three programs: one with side rows, one with the regime VAT rule, and the default.
    for (const char* programa : {"A3 Conta", "Conta Plus", "Tevla5"}) {
        for (const bool moduloVentas : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(programa).arg(moduloVentas).toStdString());
            // Built only in the second pass and kept alive for the whole pass, so each program
            // runs with and without it.
            std::optional<TDatosVentas> datosVentas;
            if (moduloVentas)
                datosVentas.emplace();
            std::vector<QStringList> solas;
            // Reference output: every requested id with a new builder, nothing read ahead.
            for (const int id : pedidas) {
                ApuntesVentas sola(Configuracion(programa));
                solas.push_back(Volcado(sola, id));
            }
            ApuntesVentas apuntes(Configuracion(programa));
            // Announces the expected ids, with 3 as the second argument. Later Construir calls
            // must still match the references exactly.
            apuntes.Previstas(previstas, 3);
            for (std::size_t i = 0; i < pedidas.size(); ++i) {
                EXPECT_EQ(Volcado(apuntes, pedidas[i]), solas[i]) << "invoice " << i;
                // Another builder in between: the program's side-row module is shared.
                if (i == 0)
                    ApuntesVentas(Configuracion(programa)).Construir(sinVencimientos);
            }
            // The detailed line check runs once per program, in the pass without the module.
            if (!moduloVentas) {
                // The invoice with everything, by the rules: a zero VAT line for the file
                // targets, the surcharge of its rate (for Conta Plus its VAT on the surcharge
                // account), the freight from its cost centre instead of the totals.
                const bool contaPlus = QLatin1String(programa) == QLatin1String("Conta Plus");
                QStringList lineas;
                for (const LineaApunte& l :
                     ApuntesVentas(Configuracion(programa)).Construir(conTodo).Lineas)
                    lineas << TextoCompleto(l);
                EXPECT_EQ(lineas,
                          (QStringList{"430000009 D 207.50 CLIENTE DEMO | 1 01 F1 0 "
                                       "[Venta de: TORNILLOS, TUERCAS]",
                                       "4770000 H 21.00 Iva Repercutido | 1   ",
                                       QStringLiteral("%1 H 5.00 Iva Repercutido | 1   ")
                                           .arg(QLatin1String(contaPlus ? "4770004" : "4770000")),
                                       "4770001 H 0.70 Recargo Equivalencia | 1   ",
                                       "4770000 H 0.80 Iva Repercutido | 1   ",
                                       "4770000 H 0.00 Iva Repercutido | 1   ",
                                       "7590000 H 10.00 Portes | 1    cc CC1",
                                       "7000000 H 180.00 VENTAS DE MERCADERIAS | 1   "}));
            }
            // The first requested invoice, conTodo, carries two bank rows and its two due dates as
            // two rows.
            if (QLatin1String(programa) == QLatin1String("A3 Conta")) {
                EXPECT_EQ(solas[0].filter(QStringLiteral("DATOSAUXILIARES")).size(), 2);
                EXPECT_EQ(solas[0].filter(QStringLiteral("VTOS_TRASPASOCONTABLE")).size(), 2);
            }
        }
    }
}

// A VAT base whose VAT type is gone refuses its invoice, read alone or ahead with others;
// the invoice beside it keeps its VAT type's account.
TEST_F(ApuntesVentasTest, ABaseWithoutItsVatTypeRefusesTheInvoice)
{
    // The second base points at VAT type 999999, which the test expects to be absent.
    test::FacturaData f;
    f.numero = 1;
    test::BaseIvaData sinTipo = Base(10, 21);
    sinTipo.tipoIva = 999999;
    f.bases = {Base(100, 21), sinTipo};
    const int rota = m_fx->facturaVenta(f).factura;
    f.numero = 2;
    f.bases = {Base(100, 21)};
    const int buena = m_fx->facturaVenta(f).factura;
    // The same checks run once without read-ahead and once with both invoices announced.
    for (const bool enBloque : {false, true}) {
        SCOPED_TRACE(enBloque);
        ApuntesVentas apuntes(Configuracion());
        if (enBloque)
            apuntes.Previstas({rota, buena});
        EXPECT_EQ(Volcado(apuntes, rota),
                  QStringList{QStringLiteral("rechazada: una base de IVA no tiene tipo de IVA")});
        // The good invoice, read after the refused one and from the same builder, still gives one
        // VAT line on 4770000 for 21.00.
        const QStringList iva = Volcado(apuntes, buena).filter(QStringLiteral("Iva Repercutido"));
        ASSERT_EQ(iva.size(), 1);
        // Keeps the account, the side printed as 1 and the amount.
        EXPECT_EQ(iva[0].section(' ', 0, 2), QStringLiteral("4770000 1 21.00"));
    }
}

// An invoice whose portfolio, series or VAT regime is gone is refused, read alone or ahead
// with others (they are joined in memory with the inner join's rule); the invoice beside them
// keeps its series and regime.
TEST_F(ApuntesVentasTest, AnInvoiceWithoutItsPortfolioSeriesOrRegimeIsRefused)
{
    // nueva reuses f with a new number and returns the created invoice id.
    test::FacturaData f;
    const auto nueva = [&](int numero) {
        f.numero = numero;
        return m_fx->facturaVenta(f).factura;
    };
    const int buena = nueva(1);
    std::vector<int> rotas;
    // Each broken invoice gets numbers 2, 3, 4 and one column pointed at id 999999, which the test
    // expects to be absent.
    for (const char* columna : {"CARTERA", "SERIEFACTURA", "REGIMENIVA"}) {
        rotas.push_back(nueva(static_cast<int>(rotas.size()) + 2));
        m_fx->ejecutar(QStringLiteral("update FACTURASVENTA set %1 = 999999 where IDFACTURASVENTA = :Id")
                           .arg(QLatin1String(columna)),
                       {{QStringLiteral("Id"), rotas.back()}});
    }
    // The good invoice's document is taken from a fresh builder, before any broken invoice has
    // been requested.
    const QStringList esperada = Volcado(ApuntesVentas(Configuracion()).Construir(buena));
    for (const bool enBloque : {false, true}) {
        SCOPED_TRACE(enBloque);
        ApuntesVentas apuntes(Configuracion());
        if (enBloque)
            apuntes.Previstas({rotas[0], buena, rotas[1], rotas[2]});
        for (const int id : rotas)
            EXPECT_EQ(Volcado(apuntes, id),
                      QStringList{QStringLiteral(
                          "rechazada: le falta el cliente, la cartera, la serie o el régimen de IVA")})
                << id;
        EXPECT_EQ(Volcado(apuntes, buena), esperada);
    }
}

// Builds with the preview destination and keeps only the part before " | " of each line.
QStringList LineasVistaPrevia(const ConfiguracionVentas& c, int id)
{
    QStringList lineas;
    for (const LineaApunte& l : ApuntesVentas(c, DestinoApuntes::VistaPrevia).Construir(id).Lineas)
        lineas << Texto(l).section(" | ", 0, 0);
    return lineas;
}

// The preview keeps its own rules: the lines it lists differ from the run's where a
// bookkeeper would see it, and the difference is intended.
TEST_F(ApuntesVentasTest, ThePreviewFollowsItsOwnRules)
{
    struct Caso {
        const char* nombre;
        test::FacturaData factura;
        bool abonos;
        QStringList lineas;
    };
    // A single revenue base on 5550001, with the default amounts.
    test::FacturaData cuenta555;
    cuenta555.basesCuenta.resize(1);
    cuenta555.basesCuenta[0].cuentaContable = "5550001";
    test::FacturaData cargos;
    cargos.porcentajeRetencion = 15;
    cargos.importeRetencion = 15;
    // The total is given directly: 121 + 10 + 5 - 15 = 121. The preview's customer line shows that
    // 121.00.
    cargos.totalFactura = 121 + 10 + 5 - 15;
    cargos.extra = {{"TOTALPORTES", 10}, {"TOTALGASTOS", 5}};
    test::FacturaData abono;
    abono.bases = {Base(-100, 21)};
    abono.porcentajeRetencion = 15;
    abono.importeRetencion = -15;
    const Caso casos[] = {
        {"a 555 revenue account shows on the company's sales account", cuenta555, false,
         {"4300000001 D 121.00 CLIENTE DEMO", "4770000 H 21.00 Iva Repercutido",
          "7000000 H 100.00 VENTAS DE MERCADERIAS"}},
        {"expenses, freight and withholding come after the revenue", cargos, false,
         {"4300000001 D 121.00 CLIENTE DEMO", "4770000 H 21.00 Iva Repercutido",
          "7000000 H 100.00 VENTAS DE MERCADERIAS", "7590000 H 5.00 Gastos",
          "7590000 H 10.00 Portes", "4730000 D 15.00 Retenciones IRPF"}},
        {"a credit note with the credit-note rule shows a positive withholding credit", abono,
         true,
         {"4300000001 H 106.00 CLIENTE DEMO", "4770000 D 21.00 Iva Repercutido",
          "7080000 D 100.00 VENTAS DE MERCADERIAS", "4730000 H 15.00 Retenciones IRPF"}},
    };
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        test::FacturaData f = caso.factura;
        f.numero = ++numero;
        const int id = m_fx->facturaVenta(f).factura;
        ConfiguracionVentas c = Configuracion();
        // The credit-note rule is switched on only for the third case.
        c.TraspasoCtaAbono = caso.abonos;
        EXPECT_EQ(LineasVistaPrevia(c, id), caso.lineas);
    }
    // The run keeps the invoice's own 555 account.
    const int id555 = Valor("select min(IDFACTURASVENTA) from FACTURASVENTA").toInt();
    // The revenue line is the last line of the run's document.
    EXPECT_EQ(ApuntesVentas(Configuracion()).Construir(id555).Lineas.back().CuentaContable, "5550001");
}

// The preview's shared part: the whole series, the configured concept as it stands, the
// extension with the client's name for every program, the long text, no last-line mark.
TEST_F(ApuntesVentasTest, ThePreviewLinesShareTheWholeSeriesAndTheLongText)
{
    test::SerieData serie;
    serie.codigo = "FV24";
    test::FacturaData f;
    f.serie = m_fx->serie(serie);
    f.numero = 57;
    const int id = m_fx->facturaVenta(f).factura;
    // Two programs whose run concepts differ, expected here to give the same preview columns.
    for (const char* programa : {"Tevla5", "Golden"}) {
        SCOPED_TRACE(programa);
        const DocumentoTraspaso d =
            ApuntesVentas(Configuracion(programa), DestinoApuntes::VistaPrevia).Construir(id);
        ASSERT_EQ(d.Lineas.size(), 3u);
        EXPECT_TRUE(d.Laterales.empty());
        for (const LineaApunte& l : d.Lineas) {
            EXPECT_EQ(Campo(l, "NOMBRECONCEPTO"), "Venta");
            EXPECT_EQ(Campo(l, "CODIGOSERIEFACTURA"), "FV24");
            EXPECT_EQ(Campo(l, "AMPLIACION"), "FV24/57 CLIENTE DEMO");
            EXPECT_EQ(Campo(l, "AMPLIACIONTOTAL"), "Venta FV24/57 CLIENTE DEMO");
            EXPECT_EQ(Campo(l, "ULTIMA_LINEA_APUNTE"), "");
        }
        // Only the customer line is checked for these two columns: "S", and an empty NIF.
        EXPECT_EQ(Campo(d.Lineas[0], "SOPORTADOREPERCUTIDO"), "S");
        EXPECT_EQ(Campo(d.Lineas[0], "FACTURA_NIF"), "");
    }
}

} // namespace
