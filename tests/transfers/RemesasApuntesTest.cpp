// The journal entry of a remittance of collections, of payments and of a collection part, from
// the documents of a real management database: the lines in each way of posting the bank side,
// the breakdown of grouped documents and the entries that are refused.

#include "DatosPrueba.h"

#include "remittances/ApuntesRemesa.h"

#include "db/IBQuery.h"


#include <gtest/gtest.h>

#include <cmath>

namespace {

// The columns of a line the tables compare.
struct Esperada {
    // 0 marks a debit and any other value a credit, as esperarCuadrado adds the amounts.
    int debeHaber;
    QString cuenta;
    double importe;
    QString concepto;
    QString ampliacion;
    // Empty by default, so the rows of a table that post no counterpart can leave it out.
    QString contrapartida = {};
};

// Google Test calls this to print each Esperada when a vector comparison fails, so a failing table
// shows every column of the line that differs.
void PrintTo(const Esperada& e, std::ostream* os)
{
    *os << e.debeHaber << ' ' << e.cuenta.toStdString() << ' ' << e.importe << " '"
        << e.concepto.toStdString() << "' '" << e.ampliacion.toStdString() << "' "
        << e.contrapartida.toStdString();
}

// Amounts match within 0.001 so that sums such as 100 + 50.5 + 25.25 = 175.75 compare equal
// despite floating rounding; every text column must match exactly.
bool operator==(const Esperada& a, const Esperada& b)
{
    return a.debeHaber == b.debeHaber && a.cuenta == b.cuenta
           && std::fabs(a.importe - b.importe) < 0.001 && a.concepto == b.concepto
           && a.ampliacion == b.ampliacion && a.contrapartida == b.contrapartida;
}

// Keeps the generated lines in their order, since the tables are compared element by element and a
// line in the wrong place fails as well as a wrong value.
std::vector<Esperada> resumen(const ApuntesRemesa& r)
{
    std::vector<Esperada> v;
    for (const ApunteRemesa& a : r.Lineas)
        v.push_back({a.DebeHaber, a.CuentaContable, a.ImporteApunte, a.NombreConcepto,
                     a.Ampliacion, a.Contrapartida});
    return v;
}

// Adds the lines with DebeHaber 0 to the debit and the rest to the credit, then also requires the
// entry to be accepted, printing the refusal if it is not.
void esperarCuadrado(const ApuntesRemesa& r)
{
    double debe = 0.0;
    double haber = 0.0;
    for (const ApunteRemesa& a : r.Lineas)
        (a.DebeHaber == 0 ? debe : haber) += a.ImporteApunte;
    EXPECT_NEAR(debe, haber, 0.001);
    EXPECT_TRUE(r.Aceptado()) << r.Rechazo.toStdString();
}

// Midnight of the day, for the fixture's date fields.
QDateTime dia(int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }

// Three customers: ALFA and GAMMA with their own accounts, BETA without one, so its lines take the
// party prefix plus its code ("430" + "0000002" = "4300000002").
class RemesasApuntesTest : public test::ConDatos {
protected:
    // The base setup must run first: it provides m_fx, m_datos and m_empresa, which the customers
    // below need.
    void SetUp() override
    {
        ConDatos::SetUp();
        test::TerceroData a;
        a.codigo = QStringLiteral("0000001");
        a.nombre = QStringLiteral("ALFA S.L.");
        a.cuentaContable = QStringLiteral("4300001");
        m_alfa = m_fx->cliente(a);
        test::TerceroData b;
        b.codigo = QStringLiteral("0000002");
        b.nombre = QStringLiteral("BETA S.A.");
        m_beta = m_fx->cliente(b);   // no account: prefix + code
        test::TerceroData c;
        c.codigo = QStringLiteral("0000003");
        c.nombre = QStringLiteral("GAMMA");
        c.cuentaContable = QStringLiteral("4300003");
        m_gamma = m_fx->cliente(c);
    }

    // A remittance of collections with three documents: 100 (ALFA, invoice 125), 50.50 (BETA,
    // invoice 126) and 25.25 (GAMMA, a reference without a number); its stored total is not
    // their sum.
    int remesaDeCobros()
    {
        test::RemesaData r;
        r.numero = 5;
        r.fechaContabilizacion = QDateTime(QDate(2022, 2, 28), QTime(10, 30));
        // Deliberately not 100 + 50.5 + 25.25 = 175.75, so a test can tell whether a line used the
        // stored total (the preview shows 999) or the documents' sum.
        r.total = 999.0;
        const int remesa = m_fx->remesa(r);
        // Cleared so that m_documentos[0..2] are this remittance's documents in the order of docs,
        // which the tests index by.
        m_documentos.clear();
        const struct {
            int cliente;
            int numero;
            double importe;
            const char* facturaVto;
        } docs[] = {{m_alfa, 11, 100.0, "125-1"}, {m_beta, 12, 50.5, "126/2"},
                    {m_gamma, 13, 25.25, "**"}};
        for (const auto& d : docs) {
            test::DocumentoCobroData c;
            c.cliente = d.cliente;
            c.numero = d.numero;
            c.importe = d.importe;
            c.facturaVto = QString::fromLatin1(d.facturaVto);
            c.fechaVto = dia(2022, 3, 10);
            c.remesa = remesa;
            m_documentos.push_back(m_fx->documentoCobro(c));
        }
        return remesa;
    }

    // Reads the remittance or part through DocumentosRemesa, then keeps it in m_remesa and its
    // document rows in m_filas, so a test can check the date or a row's number after the lines are
    // generated.
    ApuntesRemesa generar(const LadoRemesa& lado, int id, AjustesRemesa ajustes)
    {
        DocumentosRemesa lectura(lado, m_datos->IBDatabase, m_datos->Transaccion,
                                 m_empresa.empresa);
        const std::optional<RemesaElegida> remesa = lectura.Remesa(id);
        EXPECT_TRUE(remesa.has_value());
        // A remittance that is not found has already added a failure above; an empty ApuntesRemesa
        // with no lines is returned.
        if (!remesa)
            return {};
        m_remesa = *remesa;
        m_filas = lectura.Documentos(*remesa, ajustes.Desglose);
        // `ajustes` is taken by value, so filling the bank account from the remittance does not
        // change the caller's settings, which a test reuses for a second call.
        if (ajustes.CuentaBanco.isEmpty())
            ajustes.CuentaBanco = remesa->CuentaBanco;
        return GenerarApuntesRemesa(lado, *remesa, m_filas, ajustes);
    }

    // The settings every test starts from: prefix 430 for customers and 400 for suppliers,
    // interest and commission accounts, concept "Cobro" or "Pago". SegunNormaSepa is left at its
    // default, which the first test's lines show as one bank line per document.
    static AjustesRemesa ajustes(const LadoRemesa& lado)
    {
        AjustesRemesa a;
        a.PrefijoBancos = QStringLiteral("572");
        a.PrefijoTerceros = lado.Parte == Tercero::Cliente ? QStringLiteral("430")
                                                           : QStringLiteral("400");
        a.CuentaIntereses = QStringLiteral("6650000");
        a.CuentaComisiones = QStringLiteral("6260000");
        a.CodigoConcepto = QStringLiteral("3");
        a.NombreConcepto = lado.Parte == Tercero::Cliente ? QStringLiteral("Cobro")
                                                          : QStringLiteral("Pago");
        a.NumeroDiario = QStringLiteral("1");
        a.ProgramaContable = QStringLiteral("Tevla5");
        return a;
    }

    int m_alfa = 0;
    int m_beta = 0;
    int m_gamma = 0;
    std::vector<int> m_documentos;
    RemesaElegida m_remesa;
    std::vector<DocumentoRemesa> m_filas;
};

// The third argument, 77, is what comes back when a reference gives no usable number. For
// collections the number is the digits before "-" or "/"; for payments "2022/125-3" gives 125 and
// "125/2" gives 2. A leading "*", "+" or letters give 77 on both sides.
TEST(NumeroDeFacturaVto, TakesTheInvoiceNumberOfEachReferenceForm)
{
    const struct {
        ClaseRemesa clase;
        const char* referencia;
        const char* numero;
    } casos[] = {
        {ClaseRemesa::Cobros, "125-2", "125"},
        {ClaseRemesa::Cobros, "125/3", "125"},
        {ClaseRemesa::Cobros, "125", "125"},
        {ClaseRemesa::Cobros, "**125-2", "77"},
        {ClaseRemesa::Cobros, "*9", "77"},
        {ClaseRemesa::Cobros, "++125/2", "77"},
        {ClaseRemesa::Cobros, "FV/125-2", "77"},   // no whole number before the cut
        {ClaseRemesa::Cobros, "", "77"},
        {ClaseRemesa::Pagos, "2022/125-3", "125"},
        {ClaseRemesa::Pagos, "125/2", "2"},
        {ClaseRemesa::Pagos, "310", "310"},
        {ClaseRemesa::Pagos, "**310", "77"},
        {ClaseRemesa::Pagos, "FC/A-1", "77"},
    };
    // Each failure prints its reference, so the failing row of the table can be found.
    for (const auto& c : casos)
        EXPECT_EQ(NumeroDeFacturaVto(c.clase, QString::fromLatin1(c.referencia), 77),
                  QString::fromLatin1(c.numero))
            << c.referencia;
}

// A decimal comma is read ("5,25" is 5.25); blank text succeeds and leaves no amount; text that is
// not a number is refused.
TEST(LeerImporteRemesa, EmptyIsNoAmountAndTextThatIsNoNumberIsRefused)
{
    std::optional<double> importe;
    EXPECT_TRUE(LeerImporteRemesa(QStringLiteral("5,25"), importe));
    EXPECT_DOUBLE_EQ(importe.value_or(0), 5.25);
    EXPECT_TRUE(LeerImporteRemesa(QStringLiteral("  "), importe));
    EXPECT_FALSE(importe.has_value());
    EXPECT_FALSE(LeerImporteRemesa(QStringLiteral("cinco"), importe));
}

// With the default settings each document gives a bank debit and a customer credit. The bank
// line's counterpart is that customer's account, and the bank account comes from the remittance,
// since the settings leave it empty.
TEST_F(RemesasApuntesTest, SepaGivesOneBankLinePerDocumentWithThePartyAsCounterpart)
{
    const LadoRemesa& lado = LadoRemesa::De(ClaseRemesa::Cobros);
    const ApuntesRemesa r = generar(lado, remesaDeCobros(), ajustes(lado));
    EXPECT_EQ(m_remesa.Fecha, QDate(2022, 2, 28));
    // The text is cut at 20 characters: the concept holds the first 20 and the extension carries
    // the rest, so the date is split across the two columns.
    const QString banco = QStringLiteral("Cobro Remesa Nº 5 28");
    const QString ampBanco = QStringLiteral("/2/2022 TR-TRANSFERE");
    const std::vector<Esperada> esperadas = {
        {0, "5720001", 100.0, banco, ampBanco, "4300001"},
        {1, "4300001", 100.0, "CobroFV/125-1 Vto 10", "/03/2022 ALFA S.L."},
        {0, "5720001", 50.5, banco, ampBanco, "4300000002"},
        {1, "4300000002", 50.5, "CobroFV/126/2 Vto 10", "/03/2022 BETA S.A."},
        {0, "5720001", 25.25, banco, ampBanco, "4300003"},
        {1, "4300003", 25.25, "CobroFV/** Vto 10/03", "/2022 GAMMA"},
    };
    EXPECT_EQ(resumen(r), esperadas);
    esperarCuadrado(r);
    // NumeroLinea counts from 1, and i / 2 maps each pair of lines (bank and customer) to the
    // document that gave it.
    for (std::size_t i = 0; i < r.Lineas.size(); ++i) {
        const ApunteRemesa& a = r.Lineas[i];
        EXPECT_EQ(a.NumeroLinea, int(i) + 1);
        // Both the document and invoice number fields carry the remittance's number, 5.
        EXPECT_EQ(a.Documento, 5);
        EXPECT_EQ(a.NumeroFactura, 5);
        EXPECT_EQ(a.FechaFactura, QDate(2022, 2, 28));
        EXPECT_EQ(a.OrigenDatos, QStringLiteral("CO"));
        EXPECT_EQ(a.IdDocumento, m_documentos[i / 2]);
        EXPECT_EQ(a.NumeroDiario, QStringLiteral("1"));
        EXPECT_EQ(a.CodigoSerieFactura, QStringLiteral("FV"));
    }
}

// One bank debit of 175.75 (100 + 50.5 + 25.25), debits of 5 interest and 3 commission, and a bank
// credit of 8 for the expenses (5 + 3). Debits 183.75 equal credits 8 + 175.75 = 183.75.
TEST_F(RemesasApuntesTest, OneBankLineIsTheSumOfTheCustomersWithInterestCommissionAndExpenses)
{
    const LadoRemesa& lado = LadoRemesa::De(ClaseRemesa::Cobros);
    AjustesRemesa a = ajustes(lado);
    a.SegunNormaSepa = false;
    a.Intereses = 5.0;
    a.Comisiones = 3.0;
    const ApuntesRemesa r = generar(lado, remesaDeCobros(), a);
    const std::vector<Esperada> esperadas = {
        {0, "5720001", 175.75, "Cobro Remesa Nº 5 28", "/2/2022 TR-TRANSFERE"},
        {0, "6650000", 5.0, "Interés Remesa 5 28/", "2/2022 TR-TRANSFEREN"},
        {0, "6260000", 3.0, "Comisión Remesa 5 28", "/2/2022 TR-TRANSFERE"},
        {1, "5720001", 8.0, "Gastos de Remesa 5 2", "8/2/2022 TR-TRANSFER"},
        {1, "4300001", 100.0, "CobroFV/125-1 Vto 10", "/03/2022 ALFA S.L."},
        {1, "4300000002", 50.5, "CobroFV/126/2 Vto 10", "/03/2022 BETA S.A."},
        {1, "4300003", 25.25, "CobroFV/** Vto 10/03", "/2022 GAMMA"},
    };
    EXPECT_EQ(resumen(r), esperadas);
    esperarCuadrado(r);

    // The preview shows the remittance's stored total on the bank line.
    a.VistaPrevia = true;
    // Reading the same remittance again by m_remesa.Id with VistaPrevia set, the bank line takes
    // the stored 999 instead of 175.75.
    EXPECT_DOUBLE_EQ(generar(lado, m_remesa.Id, a).Lineas.front().ImporteApunte, 999.0);
}

// With the breakdown, ALFA's document is split into its two due dates of invoice 125 (60 and 40).
// BETA's manual document names invoice 126 from its reference, and GAMMA's, which has no due
// dates, is named by its document number 13. The bank line still totals 175.75.
TEST_F(RemesasApuntesTest, BreakdownNamesTheInvoicesOfAGroupedDocumentAndKeepsTheOthersWhole)
{
    const LadoRemesa& lado = LadoRemesa::De(ClaseRemesa::Cobros);
    const int remesa = remesaDeCobros();
    // ALFA's document collects two due dates of invoice 125 (a cash-basis one); BETA's is a
    // manual document; GAMMA's has no due dates.
    test::FacturaData f;
    f.tercero = m_alfa;
    f.numero = 125;
    test::VencimientoData v1;
    v1.importe = 60.0;
    test::VencimientoData v2;
    v2.numero = 2;
    v2.importe = 40.0;
    f.vencimientos = {v1, v2};
    f.extra = {{QStringLiteral("REGIMENCRITERIOCAJA_SN"), 1}};
    // Links both due dates of invoice 125 to ALFA's document, which is what the breakdown then
    // lists separately.
    m_fx->cobrarVencimientos(m_fx->facturaVenta(f).vencimientos, m_documentos[0]);
    m_fx->ejecutar(QStringLiteral("UPDATE DOCUMENTOSCOBRO SET DOCUMENTOMANUAL = 1 "
                                  "WHERE IDDOCUMENTOSCOBRO = :ID"),
                   {{QStringLiteral("ID"), m_documentos[1]}});

    AjustesRemesa a = ajustes(lado);
    a.SegunNormaSepa = false;
    a.Desglose = true;
    const ApuntesRemesa r = generar(lado, remesa, a);
    const std::vector<Esperada> esperadas = {
        {0, "5720001", 175.75, "Cobro Remesa Nº 5 28", "/2/2022 TR-TRANSFERE"},
        {1, "4300001", 60.0, "Cobro", "FV/125 ALFA S.L."},
        {1, "4300001", 40.0, "Cobro", "FV/125 ALFA S.L."},
        {1, "4300000002", 50.5, "Cobro", "FV/126 BETA S.A."},
        {1, "4300003", 25.25, "Cobro", "FV/13 GAMMA"},
    };
    EXPECT_EQ(resumen(r), esperadas);
    esperarCuadrado(r);
    EXPECT_EQ(r.Lineas[1].NumeroFactura, 125);
    EXPECT_EQ(r.Lineas[1].IdDocumento, m_documentos[0]);
    EXPECT_EQ(r.Lineas[1].CriterioCaja, 1);
    EXPECT_EQ(r.Lineas[1].MonedaFactura, m_empresa.moneda);   // the document's currency
    EXPECT_EQ(r.Lineas[3].CriterioCaja, 0);   // settles no invoice: not cash-basis, never null
}

// The lines mirror the collection side: bank, interest and commission are credits and the supplier
// lines debits. Credits 50 + 1.5 + 0.5 = 52 equal debits 2 + 30 + 20 = 52. With no posting date,
// the remittance is dated by its confirmation.
TEST_F(RemesasApuntesTest, PaymentRemittanceIsTheMirrorDatedByItsConfirmation)
{
    const LadoRemesa& lado = LadoRemesa::De(ClaseRemesa::Pagos);
    test::TerceroData p;
    p.codigo = QStringLiteral("0000009");
    p.nombre = QStringLiteral("PROVEEDOR UNO");
    p.cuentaContable = QStringLiteral("4000009");
    const int proveedor = m_fx->proveedor(p);
    test::RemesaPagoData rp;
    rp.numero = 8;
    rp.fechaConfirmacion = dia(2022, 3, 15);   // confirmed only: no posting date
    rp.total = 50.0;
    const int remesa = m_fx->remesaPago(rp);
    for (const auto& [numero, importe, referencia] :
         {std::tuple{1, 30.0, "2022/310-1"}, std::tuple{2, 20.0, "2022/311-1"}}) {
        test::DocumentoPagoData d;
        d.proveedor = proveedor;
        d.numero = numero;
        d.importe = importe;
        d.facturaVto = QString::fromLatin1(referencia);
        d.fecha = dia(2022, 3, 20);
        d.remesa = remesa;
        m_fx->documentoPago(d);
    }
    AjustesRemesa a = ajustes(lado);
    a.SegunNormaSepa = false;
    a.Intereses = 1.5;
    a.Comisiones = 0.5;
    const ApuntesRemesa r = generar(lado, remesa, a);
    EXPECT_EQ(m_remesa.Fecha, QDate(2022, 3, 15));
    const std::vector<Esperada> esperadas = {
        {1, "5720001", 50.0, "pago Remesa Nº 8 15/", "3/2022 TR-TRANSFEREN"},
        {1, "6650000", 1.5, "Interés Remesa 8 15/", "3/2022 TR-TRANSFEREN"},
        {1, "6260000", 0.5, "Comisión Remesa 8 15", "/3/2022 TR-TRANSFERE"},
        {0, "5720001", 2.0, "Gastos de Remesa 8 1", "5/3/2022 TR-TRANSFER"},
        {0, "4000009", 30.0, "PagoFC/2022/310-1 Vt", "o 20/03/2022 PROVEED"},
        {0, "4000009", 20.0, "PagoFC/2022/311-1 Vt", "o 20/03/2022 PROVEED"},
    };
    EXPECT_EQ(resumen(r), esperadas);
    esperarCuadrado(r);
    EXPECT_EQ(r.Lineas.front().OrigenDatos, QStringLiteral("PA"));
    // The payment reference "2022/310-1" gives the document row's number 310.
    EXPECT_EQ(m_filas.front().Numero, QStringLiteral("310"));
}

// Only the part's own movements count: doc1 is credited 30 + 20 = 50 (its 10 in the other part is
// left out) and doc2 75.25. The bank debit is 125.25, not the part's stored 160.
TEST_F(RemesasApuntesTest, CollectionPartCreditsEachDocumentWithWhatThePartCollectedOfIt)
{
    const LadoRemesa& lado = LadoRemesa::De(ClaseRemesa::ParteCobro);
    test::ParteCobroData p;
    p.fechaCobro = QDateTime(QDate(2022, 3, 5), QTime(17, 0));
    p.total = 160.0;
    p.cuentaContable = QStringLiteral("5720009");
    const int parte = m_fx->parteCobro(p);
    test::ParteCobroData otra;
    const int otraParte = m_fx->parteCobro(otra);
    test::DocumentoCobroData d1;
    d1.cliente = m_alfa;
    d1.numero = 21;
    d1.importe = 200.0;
    d1.facturaVto = QStringLiteral("130-1");
    const int doc1 = m_fx->documentoCobro(d1);
    test::DocumentoCobroData d2 = d1;
    d2.cliente = m_gamma;
    d2.numero = 22;
    d2.importe = 75.25;
    d2.facturaVto = QStringLiteral("131-1");
    const int doc2 = m_fx->documentoCobro(d2);
    // Two movements of the first document in the part, one in another part.
    for (const auto& [documento, importe, enParte] :
         {std::tuple{doc1, 30.0, parte}, std::tuple{doc1, 20.0, parte},
          std::tuple{doc1, 10.0, otraParte}, std::tuple{doc2, 75.25, parte}}) {
        test::MovimientoCobroData m;
        m.documentoOrigen = documento;
        m.importe = importe;
        m.parteCobro = enParte;
        m_fx->movimientoCobro(m);
    }
    const ApuntesRemesa r = generar(lado, parte, ajustes(lado));
    const QString numero = QString::number(parte);
    // Cut to 20 characters, as the bank concept is, since the part's number changes the text's
    // length.
    const QString concepto = (QStringLiteral("Cobro Parte Nº ") + numero + QStringLiteral(" 5/3/2022")).left(20);
    ASSERT_EQ(r.Lineas.size(), 3u);
    EXPECT_EQ(r.Lineas[0].CuentaContable, QStringLiteral("5720009"));
    EXPECT_EQ(r.Lineas[0].NombreConcepto, concepto);
    EXPECT_DOUBLE_EQ(r.Lineas[0].ImporteApunte, 125.25);
    EXPECT_EQ(r.Lineas[0].FechaFactura, QDate(2022, 3, 5));
    EXPECT_EQ(r.Lineas[1].IdDocumento, doc1);
    EXPECT_DOUBLE_EQ(r.Lineas[1].ImporteApunte, 50.0);
    EXPECT_EQ(r.Lineas[2].IdDocumento, doc2);
    EXPECT_DOUBLE_EQ(r.Lineas[2].ImporteApunte, 75.25);
    for (const ApunteRemesa& a : r.Lineas) {
        EXPECT_EQ(a.Documento, parte);
        EXPECT_EQ(a.OrigenDatos, QStringLiteral("CO"));
    }
    esperarCuadrado(r);
}

// A part whose movement, or a remittance whose document, belongs to another company (empresa +
// 100) is not found for this one.
TEST_F(RemesasApuntesTest, PartsAndRemittancesOfAnotherCompanyAreNotFound)
{
    test::ParteCobroData p;
    const int parte = m_fx->parteCobro(p);
    test::MovimientoCobroData m;
    m.empresa = m_empresa.empresa + 100;
    m.parteCobro = parte;
    m_fx->movimientoCobro(m);
    DocumentosRemesa partes(LadoRemesa::De(ClaseRemesa::ParteCobro), m_datos->IBDatabase,
                            m_datos->Transaccion, m_empresa.empresa);
    EXPECT_FALSE(partes.Remesa(parte).has_value());

    test::RemesaData r;
    const int remesa = m_fx->remesa(r);
    test::DocumentoCobroData d;
    d.empresa = m_empresa.empresa + 100;
    d.remesa = remesa;
    m_fx->documentoCobro(d);
    DocumentosRemesa remesas(LadoRemesa::De(ClaseRemesa::Cobros), m_datos->IBDatabase,
                             m_datos->Transaccion, m_empresa.empresa);
    EXPECT_FALSE(remesas.Remesa(remesa).has_value());
}

// Each case resets the settings from ajustes(), so only the change under test applies.
TEST_F(RemesasApuntesTest, EntriesThatCannotBeStoredBalancedAreRefusedWithTheCause)
{
    const LadoRemesa& cobros = LadoRemesa::De(ClaseRemesa::Cobros);
    const int remesa = remesaDeCobros();

    // A customer on a cash account is left out of the single bank line.
    m_fx->ejecutar(QStringLiteral("UPDATE CLIENTES SET CUENTACONTABLE = '5720003' "
                                  "WHERE IDCLIENTES = :ID"),
                   {{QStringLiteral("ID"), m_gamma}});
    // GAMMA on a bank-like account leaves the single bank line at 100 + 50.5 = 150.50 against
    // credits of 175.75, so the entry is refused, naming that account.
    AjustesRemesa a = ajustes(cobros);
    a.SegunNormaSepa = false;
    ApuntesRemesa r = generar(cobros, remesa, a);
    EXPECT_FALSE(r.Aceptado());
    EXPECT_TRUE(r.Rechazo.startsWith(QStringLiteral("La remesa Nº 5 no se traspasa: sus apuntes "
                                                    "no cuadran (Debe 150,50, Haber 175,75).")))
        << r.Rechazo.toStdString();
    EXPECT_TRUE(r.Rechazo.contains(QStringLiteral("5720003"))) << r.Rechazo.toStdString();

    // Interest with no interest account.
    a = ajustes(cobros);
    a.Intereses = 2.0;
    a.CuentaIntereses.clear();
    r = generar(cobros, remesa, a);
    EXPECT_EQ(r.Rechazo, QStringLiteral("La remesa Nº 5 no se traspasa: el apunte \"Cuenta "
                                        "Intereses\" de 2,00 no tiene cuenta contable."));

    // A prefix that makes the account longer than its column.
    a = ajustes(cobros);
    a.PrefijoTerceros = QStringLiteral("4300");
    r = generar(cobros, remesa, a);
    EXPECT_EQ(r.Rechazo, QStringLiteral("La remesa Nº 5 no se traspasa: la cuenta 43000000002 de "
                                        "\"BETA S.A.\" tiene más de 10 caracteres."));
}

// Remittances without a posting date and those of another company are offered in no state.
TEST_F(RemesasApuntesTest, LookupOffersTheCompanysDocumentsInTheChosenState)
{
    // Remittances: pending, transferred, without a posting date, of another company.
    const auto remesa = [this](int numero, int traspasada, bool fecha, int empresa) {
        test::RemesaData r;
        r.numero = numero;
        r.traspasada = traspasada;
        if (!fecha)
            r.fechaContabilizacion.reset();
        const int id = m_fx->remesa(r);
        test::DocumentoCobroData d;
        d.remesa = id;
        if (empresa)
            d.empresa = empresa;
        m_fx->documentoCobro(d);
        return id;
    };
    const int pendiente = remesa(1, 0, true, 0);
    const int traspasada = remesa(2, 1, true, 0);
    remesa(3, 0, false, 0);
    remesa(4, 0, true, m_empresa.empresa + 100);
    // Parts: pending and transferred of the company, one of another company.
    const auto parte = [this](int traspasada, int empresa) {
        test::ParteCobroData p;
        p.traspasada = traspasada;
        const int id = m_fx->parteCobro(p);
        test::MovimientoCobroData m;
        m.parteCobro = id;
        if (empresa)
            m.empresa = empresa;
        m_fx->movimientoCobro(m);
        return id;
    };
    const int partePendiente = parte(0, 0);
    const int parteTraspasada = parte(1, 0);
    parte(0, m_empresa.empresa + 100);

    // Option 0 lists pending, 1 transferred and 2 all; option 2's query takes no ParTraspasada
    // parameter, so it is set only for the other two.
    const auto ofrecidas = [this](ClaseRemesa clase, int opcion) {
        db::IBQuery q(QStringLiteral("q"));
        q.SetDatabase(&m_datos->IBDatabase);
        q.SetTransaction(&m_datos->Transaccion);
        q.SQL().SetText(DocumentosRemesa::SqlBusqueda(LadoRemesa::De(clase), opcion));
        q.ParamByName(QStringLiteral("ParEmpresa")).SetAsInteger(m_empresa.empresa);
        if (opcion != 2)
            q.ParamByName(QStringLiteral("ParTraspasada")).SetAsInteger(opcion);
        QList<int> ids;
        const QString id = clase == ClaseRemesa::ParteCobro ? QStringLiteral("IDPARTESDECOBRO")
                                                            : QStringLiteral("IDREMESAS");
        for (q.Open(); !q.Eof(); q.Next())
            ids << q.FieldByName(id).AsInteger();
        return ids;
    };
    EXPECT_EQ(ofrecidas(ClaseRemesa::Cobros, 0), QList<int>{pendiente});
    EXPECT_EQ(ofrecidas(ClaseRemesa::Cobros, 1), QList<int>{traspasada});
    // Pending comes before transferred in the list, as they were created.
    EXPECT_EQ(ofrecidas(ClaseRemesa::Cobros, 2), (QList<int>{pendiente, traspasada}));
    EXPECT_EQ(ofrecidas(ClaseRemesa::ParteCobro, 0), QList<int>{partePendiente});
    EXPECT_EQ(ofrecidas(ClaseRemesa::ParteCobro, 2), (QList<int>{partePendiente, parteTraspasada}));
}

} // namespace

namespace {

// The preview lists a remittance's or part's lines by its own rules: each difference from the
// run's lines, side by side.
TEST_F(RemesasApuntesTest, ThePreviewDiffersFromTheRunWhereItsRulesDo)
{
    const LadoRemesa& cobros = LadoRemesa::De(ClaseRemesa::Cobros);
    const int remesa = remesaDeCobros();
    // Renames every series to "FV22", so the cases can tell the whole series from the "22" the
    // run's lines show.
    m_fx->ejecutar("update SERIESFACTURAS set CODIGO = 'FV22'");
    AjustesRemesa unSolo = ajustes(cobros);
    unSolo.SegunNormaSepa = false;
    unSolo.Intereses = 5.0;
    unSolo.Comisiones = 3.0;

    const LadoRemesa& partes = LadoRemesa::De(ClaseRemesa::ParteCobro);
    test::ParteCobroData p;
    p.fechaCobro = QDateTime(QDate(2022, 3, 5), QTime(17, 0));
    p.total = 160.0;
    // The part is credited with a single movement of 100 from ALFA's document.
    p.cuentaContable = QStringLiteral("5200001");
    const int parte = m_fx->parteCobro(p);
    test::MovimientoCobroData m;
    m.documentoOrigen = m_documentos[0];
    m.importe = 100.0;
    m.parteCobro = parte;
    m_fx->movimientoCobro(m);

    using Columna = std::function<QString(const ApunteRemesa&)>;
    const Columna serie = [](const ApunteRemesa& a) { return a.CodigoSerieFactura; };
    const Columna textos = [](const ApunteRemesa& a) { return a.NombreConcepto + '|' + a.Ampliacion; };
    const Columna importe = [](const ApunteRemesa& a) { return QString::number(a.ImporteApunte); };
    const Columna contrapartida = [](const ApunteRemesa& a) { return a.Contrapartida; };
    const Columna largo = [](const ApunteRemesa& a) { return a.AmpliacionTotal; };
    const QString numeroParte = QString::number(parte);
    // `linea` picks the line, `columna` the value compared; an empty `traspaso` leaves the run's
    // value unchecked, as in the long-text cases.
    struct Caso {
        const char* diferencia;
        const LadoRemesa& lado;
        int documento;
        AjustesRemesa ajustes;
        std::size_t linea;
        Columna columna;
        QString previa;
        QString traspaso;
    };
    const Caso casos[] = {
        {"a remittance's series is not cut", cobros, remesa, unSolo, 0, serie, "FV22", "22"},
        {"the single bank line keeps the stored total", cobros, remesa, unSolo, 0, importe, "999",
         "175.75"},
        {"interest has no extension text", cobros, remesa, unSolo, 1, textos, "Interés Remesa |",
         "Interés Remesa 5 28/|2/2022 TR-TRANSFEREN"},
        {"expenses have no extension text", cobros, remesa, unSolo, 3, textos,
         "Gastos de Remesa |", "Gastos de Remesa 5 2|8/2/2022 TR-TRANSFER"},
        {"the customer's concept takes series/reference and name", cobros, remesa, unSolo, 4,
         textos, "CobroFV22/125-1 ALFA| S.L.", "Cobro22/125-1 Vto 10|/03/2022 ALFA S.L."},
        {"a SEPA bank line has no counterpart", cobros, remesa, ajustes(cobros), 0, contrapartida,
         "", "4300001"},
        {"a part's bank concept takes the whole extension", partes, parte, ajustes(partes), 0,
         textos, ("Cobro" + numeroParte + " 5/3/2022").left(20) + '|' + numeroParte + " 5/3/2022",
         ("Cobro" + numeroParte + " 5/3/2022").left(10) + '|'
             + (numeroParte + " 5/3/2022").mid(5)},
        {"a part's bank long text names the series", partes, parte, ajustes(partes), 0, largo,
         ("Cobro" + numeroParte + " 5/3/2022").left(20) + " 22", ""},
        {"a part's document keeps the concept as set", partes, parte, ajustes(partes), 1, textos,
         "Cobro|", "Cobro22/125-1 Vto 10|/03/2022 ALFA S.L."},
        {"a part's document long text names the document", partes, parte, ajustes(partes), 1,
         largo, "Cobro 22/125-1 ALFA S.L.", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.diferencia);
        // A copy, so VistaPrevia is set only for the second call and the table's settings stay as
        // given.
        AjustesRemesa a = caso.ajustes;
        const ApuntesRemesa traspaso = generar(caso.lado, caso.documento, a);
        a.VistaPrevia = true;
        const ApuntesRemesa previa = generar(caso.lado, caso.documento, a);
        ASSERT_GT(previa.Lineas.size(), caso.linea);
        // Both runs must have the same number of lines, so the same index names the same line in
        // each.
        ASSERT_EQ(previa.Lineas.size(), traspaso.Lineas.size());
        EXPECT_EQ(caso.columna(previa.Lineas[caso.linea]), caso.previa);
        if (!caso.traspaso.isEmpty()) {
            EXPECT_EQ(caso.columna(traspaso.Lineas[caso.linea]), caso.traspaso);
        }
    }
}

} // namespace
