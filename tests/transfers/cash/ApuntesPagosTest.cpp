/*
 * Tests how payment documents become transfer entries. Each test builds payment documents through
 * the fixture and sets fields of the shared criteria and options. Generar then opens the deferred
 * selection with those criteria and passes it to GenerarApuntesPagos. The tests check the result's
 * line summaries, the transferred documents and the refusals. Other tests cover the selection's
 * rows, its behaviour after a commit or a closed connection, the payments listing, the preview
 * texts and TextoFacturasPagadas.
 */
#include "cash/ApuntesPagos.h"
#include "cash/ListadoCaja.h"
#include "cash/SeleccionPagos.h"

#include "ApuntesCajaPrueba.h"
#include "DatosPrueba.h"
#include "TFormListadoApuntes.h"
#include "cash/TFormListadoApuntesPagos.h"
#include "run/SeleccionDiferida.h"
#include "run/VistaPreviaApuntes.h"

#include "db/Error.h"


#include <gtest/gtest.h>

namespace {

// Fixture whose criteria and options start from the values set in SetUp; each test changes only
// the fields it is about before calling Generar.
class ApuntesPagosTest : public test::ConDatos {
protected:
    void SetUp() override
    {
        // Runs before the fields below are filled, because they read m_empresa.
        ConDatos::SetUp();
        criterios.IdEmpresa = m_empresa.empresa;
        // The expected accounts start with these prefixes: "5720001" for the bank and "4000000001"
        // for the supplier.
        criterios.PrefijoBancos = QStringLiteral("572");
        criterios.PrefijoProveedores = QStringLiteral("400");
        opciones.ProgramaContable = QStringLiteral("Tevla5");
        opciones.CodigoConcepto = QStringLiteral("4");
        opciones.NombreConcepto = QStringLiteral("PAGO DE FACTURAS DEL");
        opciones.MonedaEmpresa = m_empresa.moneda;
        // The selection is declared once per test; each Generar call then reopens it with the
        // current criteria.
        SeleccionPagos::DeclararSeleccion(seleccion);
    }

    // A payment document of one invoice (or of the given maturities of one invoice).
    int Pago(int numero, double importe, std::vector<double> vencimientos = {},
             test::Columnas documento = {}, test::Columnas factura = {})
    {
        test::FacturaData f;
        f.numero = numero;
        f.totalFactura = importe;
        f.extra = std::move(factura);
        // The default maturities are dropped so that the invoice has only the ones built below.
        f.vencimientos.clear();
        // With no maturities given, the invoice gets one maturity of the whole amount; Pago(1,
        // 100.0) gives a single maturity of 100.
        if (vencimientos.empty())
            vencimientos = {importe};
        for (std::size_t i = 0; i < vencimientos.size(); ++i) {
            test::VencimientoData v;
            // Maturities are numbered from 1 in the order they were given.
            v.numero = static_cast<int>(i) + 1;
            v.importe = vencimientos[i];
            f.vencimientos.push_back(v);
        }
        test::DocumentoPagoData d;
        d.numero = numero;
        d.importe = importe;
        // The invoice is stored first, and its stored maturities become the document's forecasts;
        // this is what links the document to that invoice.
        d.previsiones = m_fx->facturaCompra(f).vencimientos;
        d.extra = std::move(documento);
        // Returns the payment document's id, which tests compare with DocumentoTraspasado entries.
        return m_fx->documentoPago(d);
    }

    // Reopens the selection on every call, so criteria changed between two calls in one test take
    // effect.
    ApuntesTraspaso Generar()
    {
        SeleccionPagos::Abrir(seleccion, criterios);
        return GenerarApuntesPagos(seleccion, opciones);
    }

    CriteriosPagos criterios;
    OpcionesApuntesPagos opciones;
    SeleccionDiferida seleccion;
};

// Without a fixed counterpart or a breakdown, each document gives a credit (H) on its bank and a
// debit (D) on its supplier, in document order; every line carries origin "PA".
TEST_F(ApuntesPagosTest, EachDocumentCreditsItsBankAndDebitsItsSupplier)
{
    const int a = Pago(1, 100.0);
    const int b = Pago(2, 50.25);
    const ApuntesTraspaso r = Generar();
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"H 5720001 BANCO DEMO 100.00", "D 4000000001 PROVEEDOR DEMO 100.00",
                           "H 5720001 BANCO DEMO 50.25", "D 4000000001 PROVEEDOR DEMO 50.25"}));
    // Each transferred document is listed by its id with a second value of 0.
    EXPECT_EQ(r.Documentos, (std::vector<DocumentoTraspasado>{{a, 0}, {b, 0}}));
    for (const ApunteCaja& l : r.Apuntes) {
        EXPECT_EQ(l.OrigenDatos, "PA");
        EXPECT_EQ(l.NumeroFactura, l.Documento);
    }
}

// With a fixed counterpart the bank credits merge into one line of 100.00 + 50.25 = 150.25, placed
// before the supplier debits.
TEST_F(ApuntesPagosTest, AFixedCounterpartTakesOneCreditForTheWholeTransfer)
{
    Pago(7, 100.0);
    Pago(8, 50.25);
    opciones.ContrapartidaFija = QStringLiteral("5700009");
    const ApuntesTraspaso r = Generar();
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"H 5700009 Caja Contado 150.25", "D 4000000001 PROVEEDOR DEMO 100.00",
                           "D 4000000001 PROVEEDOR DEMO 50.25"}));
    for (const ApunteCaja& l : r.Apuntes)
        EXPECT_EQ(l.NumeroFactura, 7);   // the first document's number
}

// A document with no bank falls back to the bare prefix "572", named "Caja Contado". A bank with
// no account gets the prefix followed by its code, so "572" + "09" gives "57209".
TEST_F(ApuntesPagosTest, AccountsWhenBankOrSupplierHaveNone)
{
    Pago(1, 10.0, {}, {{"BANCO", QVariant()}});
    test::BancoData sinCuenta;
    sinCuenta.codigo = QStringLiteral("09");
    sinCuenta.nombre = QStringLiteral("BANCO SIN CUENTA");
    // The account is emptied so that the bank's code has to build it.
    sinCuenta.cuentaContable.clear();
    Pago(2, 20.0, {}, {{"BANCO", m_fx->banco(sinCuenta)}});
    const ApuntesTraspaso r = Generar();
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"H 572 Caja Contado 10.00", "D 4000000001 PROVEEDOR DEMO 10.00",
                           "H 57209 BANCO SIN CUENTA 20.00", "D 4000000001 PROVEEDOR DEMO 20.00"}));
}

// Maturities 698.10 + 100.05 + 51.67 = 849.82 balance the credit, so document 5 is posted as one
// credit and three debits. For document 6, 60 + 30 = 90 against 100 is refused with a message, and
// that document is left out of Documentos.
TEST_F(ApuntesPagosTest, BreakdownCreditsTheDocumentAndDebitsEachMaturity)
{
    const int a = Pago(5, 849.82, {698.10, 100.05, 51.67});
    Pago(6, 100.0, {60.0, 30.0});   // its maturities do not add up to the document
    // The breakdown has to be set both in the criteria and in the options.
    criterios.Desglose = true;
    opciones.Desglose = true;
    const ApuntesTraspaso r = Generar();
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"H 5720001 BANCO DEMO 849.82", "D 4000000001 PROVEEDOR DEMO 698.10",
                           "D 4000000001 PROVEEDOR DEMO 100.05", "D 4000000001 PROVEEDOR DEMO 51.67"}));
    EXPECT_EQ(r.Documentos, (std::vector<DocumentoTraspasado>{{a, 0}}));
    ASSERT_EQ(r.Rechazos.size(), 1u);
    EXPECT_EQ(r.Rechazos.front(),
              "El documento FC/6 (PROVEEDOR DEMO) no se traspasa: el debe (90,00) y el haber (100,00) "
              "no cuadran.");
}

TEST_F(ApuntesPagosTest, TextsCurrencyAndCashBasisOfTheLines)
{
    const int dolar = m_fx->moneda(QStringLiteral("USD"), QStringLiteral("$"), 2);
    test::SerieData serie2022;
    serie2022.codigo = QStringLiteral("2022");
    serie2022.ventas = false;
    serie2022.compras = true;
    const int serie = m_fx->serie(serie2022);
    // The series goes on the payment document, while the currency and the cash-basis flag go on
    // the invoice; every line still reports them.
    Pago(3, 75.5, {}, {{"SERIE", serie}}, {{"DIVISA", dolar}, {"REGIMENCRITERIOCAJA_SN", 1}});
    opciones.NombreConcepto = QStringLiteral("Pago");
    ApuntesTraspaso r = Generar();
    ASSERT_EQ(r.Apuntes.size(), 2u);
    for (const ApunteCaja& l : r.Apuntes) {
        // For "Tevla5" the series "2022" is shortened to "22".
        EXPECT_EQ(l.CodigoSerieFactura, "22");
        // The concept of 4 characters takes the first 16 of "P-3 PROVEEDOR DEMO".
        EXPECT_EQ(l.NombreConcepto, "PagoP-3 PROVEEDOR DE");
        EXPECT_EQ(l.Ampliacion, "MO");
        EXPECT_EQ(l.MonedaFactura, dolar);
        EXPECT_EQ(l.RegimenCriterioCaja, 1);
    }
    // For "Tevla5 SQL" the series is kept whole; the selection is generated again with the new
    // program.
    opciones.ProgramaContable = QStringLiteral("Tevla5 SQL");
    r = Generar();
    EXPECT_EQ(r.Apuntes.front().CodigoSerieFactura, "2022");
}

// A document paying invoices of two suppliers in two currencies: whole, it is posted to the
// supplier, in the currency and with the numbers of its first invoice by series and number,
// whatever order its forecasts were stored in; broken down, each maturity debits its own
// supplier's account.
TEST_F(ApuntesPagosTest, APaymentOfTwoSuppliersTakesItsFirstInvoiceWhateverTheStorageOrder)
{
    const int libras = m_fx->moneda(QStringLiteral("GBP"), QStringLiteral("£"), 2);
    // Creates a supplier with its own code, name and account, and returns the id used as the
    // invoice's third party.
    const auto proveedor = [this](const char* codigo, const char* nombre, const char* cuenta) {
        test::TerceroData p;
        p.codigo = QLatin1String(codigo);
        p.nombre = QLatin1String(nombre);
        p.cuentaContable = QLatin1String(cuenta);
        return m_fx->proveedor(p);
    };
    const int euros = proveedor("0000001", "PROVEEDOR EUROS", "4000001");
    const int ingles = proveedor("0000004", "PROVEEDOR LIBRAS", "4000004");
    struct Factura {
        int numero;
        int proveedor;
        int divisa;
        double importe;
    };
    // The invoices of each document in the order they are stored, each with its forecast.
    const auto pago = [&](int numero, std::initializer_list<Factura> facturas) {
        test::DocumentoPagoData d;
        d.numero = numero;
        d.importe = 300.0;
        for (const Factura& f : facturas) {
            test::FacturaData factura;
            factura.numero = f.numero;
            factura.tercero = f.proveedor;
            factura.totalFactura = f.importe;
            // The invoice's first maturity takes the invoice's total; only that maturity becomes a
            // forecast of the document.
            factura.vencimientos.front().importe = f.importe;
            factura.extra = {{"DIVISA", f.divisa}};
            d.previsiones.push_back(m_fx->facturaCompra(factura).vencimientos.front());
        }
        return m_fx->documentoPago(d);
    };
    // Document 1 stores its euro invoice 10 first. Document 2 stores the pound invoice 40 before
    // the euro invoice 30, yet its first invoice by number is 30.
    pago(1, {{10, euros, m_empresa.moneda, 100.0}, {20, ingles, libras, 200.0}});
    pago(2, {{40, ingles, libras, 200.0}, {30, euros, m_empresa.moneda, 100.0}});

    ApuntesTraspaso r = Generar();
    const struct {
        int numeroFactura;
        const char* facturaProveedor;
    } primeras[] = {{10, "P-10"}, {30, "P-30"}};
    // The selection has one row per document; each row must show the first invoice's number,
    // supplier and currency.
    seleccion.First();
    for (const auto& primera : primeras) {
        SCOPED_TRACE(primera.numeroFactura);
        ASSERT_FALSE(seleccion.Eof());
        EXPECT_EQ(seleccion.FieldByName("NumeroFactura").AsInteger(), primera.numeroFactura);
        EXPECT_EQ(seleccion.FieldByName("NumeroFacturaProveedor").AsString(), primera.facturaProveedor);
        EXPECT_EQ(seleccion.FieldByName("NombreProveedor").AsString(), "PROVEEDOR EUROS");
        EXPECT_EQ(seleccion.FieldByName("Divisa").AsInteger(), m_empresa.moneda);
        seleccion.Next();
    }
    EXPECT_TRUE(seleccion.Eof());
    // Posted whole, each 300.00 document goes entirely to the euro supplier's account, and every
    // line uses the company currency.
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"H 5720001 BANCO DEMO 300.00", "D 4000001 PROVEEDOR EUROS 300.00",
                           "H 5720001 BANCO DEMO 300.00", "D 4000001 PROVEEDOR EUROS 300.00"}));
    for (const ApunteCaja& l : r.Apuntes)
        EXPECT_EQ(l.MonedaFactura, m_empresa.moneda);

    criterios.Desglose = true;
    opciones.Desglose = true;
    r = Generar();
    // Broken down, the 100.00 and 200.00 maturities debit their own suppliers, which balances the
    // 300.00 credit.
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"H 5720001 BANCO DEMO 300.00", "D 4000001 PROVEEDOR EUROS 100.00",
                           "D 4000004 PROVEEDOR LIBRAS 200.00", "H 5720001 BANCO DEMO 300.00",
                           "D 4000001 PROVEEDOR EUROS 100.00", "D 4000004 PROVEEDOR LIBRAS 200.00"}));
    QList<int> monedas;
    for (const ApunteCaja& l : r.Apuntes)
        monedas << l.MonedaFactura;
    // Only the pound supplier's debit carries pounds; the bank lines stay in the company currency.
    EXPECT_EQ(monedas, (QList<int>{m_empresa.moneda, m_empresa.moneda, libras, m_empresa.moneda,
                                   m_empresa.moneda, libras}));
}

TEST_F(ApuntesPagosTest, ASupplierAccountTooWideForItsColumnIsRefused)
{
    // The wider prefix is set both in the stored company and in the criteria.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PREFIJOPROVEEDORES = '40000'"));
    criterios.PrefijoProveedores = QStringLiteral("40000");
    Pago(4, 10.0);
    // The resulting 12-character account does not fit the 10-character column, so the document
    // gives no lines and one refusal.
    const ApuntesTraspaso r = Generar();
    EXPECT_TRUE(r.Apuntes.empty());
    EXPECT_EQ(r.Rechazos, (std::vector<QString>{
                              "El documento FC/4 (PROVEEDOR DEMO) no se traspasa: la cuenta \"400000000001\" no cabe "
                              "en 10 caracteres."}));
}

// By default only unposted documents are listed, so 1, 2 and 5 appear, while 3 (posted), 4 (null
// state) and 6 (in a remittance) do not. With Contabilizados set to 2 both states are listed, but
// the remittance still never is. The FC 2 to 4 range then narrows the list to 2, 3 and 4.
TEST_F(ApuntesPagosTest, SelectionByPostedStateAndDocumentRangeOutsideRemittances)
{
    Pago(1, 1.0);
    Pago(2, 2.0);
    Pago(3, 3.0, {}, {{"CONTABILIZADO", 1}});
    Pago(4, 4.0, {}, {{"CONTABILIZADO", QVariant()}});   // neither posted nor unposted
    Pago(5, 5.0);
    // Paid through a payment remittance: the remittance's window posts it, this one never lists it.
    Pago(6, 6.0, {}, {{"REMESA", m_fx->remesaPago({})}});
    // Runs a generation and returns the amounts of the selected documents, in the order the
    // selection yields them.
    const auto importes = [this]() {
        Generar();
        QStringList r;
        for (seleccion.First(); !seleccion.Eof(); seleccion.Next())
            r << seleccion.FieldByName("ImporteDocumento").AsString();
        return r;
    };
    EXPECT_EQ(importes(), (QStringList{"1", "2", "5"}));
    criterios.Contabilizados = 2;
    EXPECT_EQ(importes(), (QStringList{"1", "2", "3", "4", "5"}));
    criterios.Documentos = {{QStringLiteral("FC"), 2}, {QStringLiteral("FC"), 4}};
    EXPECT_EQ(importes(), (QStringList{"2", "3", "4"}));
    criterios.Documentos.Desde.Numero = 0;   // names no document: bounds where it would sort
    // With the lower bound at 0, document 1 comes back and the upper bound 4 still applies.
    EXPECT_EQ(importes(), (QStringList{"1", "2", "3", "4"}));
    // Contabilizados set to 1 keeps the 2 to 4 range and leaves only the posted document 3.
    criterios.Contabilizados = 1;
    EXPECT_EQ(importes(), (QStringList{"3"}));
}

// The selection reads its documents as they are wanted: once a hard end of the transaction
// has closed its select, reading on is an error, never a selection cut short.
// The selection is read in a snapshot of its own: a hard end of the program's transaction
// leaves it whole; a connection lost underneath refuses it rather than cutting it.
TEST_F(ApuntesPagosTest, ASelectionWhoseSelectWasClosedUnderneathIsRefusedNotCut)
{
    Pago(1, 1.0);
    Pago(2, 2.0);
    SeleccionPagos::Abrir(seleccion, criterios);
    // After the program's transaction commits, the already opened selection still counts its two
    // documents.
    Datos->Transaccion.Commit();
    EXPECT_EQ(seleccion.RecordCount(), 2);
    SeleccionPagos::Abrir(seleccion, criterios);
    // With the connection closed, reading the reopened selection throws db::Error instead of
    // returning a partial count.
    Datos->IBDatabase.Close();
    EXPECT_THROW(seleccion.RecordCount(), db::Error);
}

// The payments listing: one group per payment document inside the invoice-type group, with
// their sums; with a fixed counterpart the selection is one entry and has no document groups.
TEST_F(ApuntesPagosTest, ThePaymentsListingGroupsByTypeAndDocument)
{
    Pago(1, 100.0);
    Pago(2, 50.25);
    struct Caso {
        const char* contrapartida;
        QStringList pies;
        QStringList totalesDocumento;
    };
    // Without a counterpart there are two document footers with debit/credit sums of 100,00 and
    // 50,25, followed by the type footer. With a fixed counterpart only the type footer remains.
    const Caso casos[] = {
        {"", {"QRBandPieGrupo", "QRBandPieGrupo", "QRBandPieGrupoAB"},
         {"100,00/100,00   ", "50,25/50,25   "}},
        {"5720009", {"QRBandPieGrupoAB"}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.contrapartida);
        opciones.ContrapartidaFija = QString::fromLatin1(caso.contrapartida);
        DescripcionVistaPrevia descripcion;
        descripcion.Orden = "TipoFactura;DocumentoPago;FechaFactura;CodigoSerieFactura;NumeroFactura";
        // The form is told whether a fixed counterpart is in use; this decides whether the
        // document groups appear.
        VistaPreviaApuntes vista(std::make_unique<TFormListadoApuntesPagos>(!opciones.ContrapartidaFija.isEmpty()),
                                 descripcion, "PAGOS.1");
        ListadoCaja::Agregar(vista, Generar());
        // Sorts the preview's lines by the Orden fields, type first and payment document second,
        // which gives the grouping checked below.
        vista.Ordenar();
        const report::ReportDocument documento = vista.Listado().Preparar();
        const auto cabecera = documento.bands(report::BandKind::PageHeader).front();
        EXPECT_EQ(cabecera.text("QRLabelTitulo"), "Traspaso Contable de Pagos");
        EXPECT_EQ(cabecera.text("QRLabelEmpresa"), "DISTRIBUCIONES DEMO S.L.");
        EXPECT_EQ(cabecera.text("QRLabelFichero"), "PAGOS.1");
        QStringList pies;
        QStringList totales;
        for (const auto& pie : documento.bands(report::BandKind::GroupFooter)) {
            pies << pie.name;
            if (pie.name == "QRBandPieGrupo")
                totales << pie.text("QRLabelTotalApunteDebe") + '/' + pie.text("QRLabelTotalApunteHaber")
                               + pie.text("QRLabelApunteAB");
        }
        EXPECT_EQ(pies, caso.pies);
        EXPECT_EQ(totales, caso.totalesDocumento);
        // The last group footer is the invoice-type one; both cases total 150,25.
        const auto tipo = documento.bands(report::BandKind::GroupFooter).back();
        EXPECT_EQ(tipo.text("QRLabelTituloAB"), "  Total Trapaso A ...");
        EXPECT_EQ(tipo.text("QRLabelTotalTraspasoDebeAB"), "150,25");
        const auto sumas = documento.bands(report::BandKind::Summary);
        ASSERT_EQ(sumas.size(), 1u);
        EXPECT_EQ(sumas[0].text("QRLabelTituloTraspaso"), "Total Traspaso");
        EXPECT_EQ(sumas[0].text("QRLabelTotalTraspasoDebe"), "150,25");
        EXPECT_EQ(sumas[0].text("QRLabelTotalTraspasoHaber"), "150,25");
    }
}

// The preview's texts: the concept as configured, the reference and the supplier in the
// extension, and the long text naming the invoices the document pays.
TEST_F(ApuntesPagosTest, ThePreviewNamesThePaidInvoicesInItsLongText)
{
    Pago(1, 100.0);
    opciones.VistaPrevia = true;
    // The reader of paid invoices is what lets the preview build AmpliacionTotal; the concept is
    // followed by the invoice reference and the supplier.
    opciones.FacturasPagadas = LectorFacturasPagadas();
    const ApuntesTraspaso r = Generar();
    ASSERT_EQ(r.Apuntes.size(), 2u);
    for (const ApunteCaja& a : r.Apuntes) {
        EXPECT_EQ(a.NombreConcepto, "PAGO DE FACTURAS DEL");
        EXPECT_EQ(a.Ampliacion, "FC/1 PROVEEDOR DEMO");   // Tevla5: series/number
        EXPECT_EQ(a.AmpliacionTotal, "PAGO DE FACTURAS DEL P-1 PROVEEDOR DEMO");
    }
}

// The text is the concept followed by each reference and the supplier name, up to 40 characters.
// For example, 20 + 14 + 5 characters plus a blank reach exactly 40 in the second case. When the
// first reference alone overflows, no reference is written and only the name follows. With no
// references, only the concept remains.
TEST(TextoFacturasPagadas, AsManyReferencesAsFitInFortyCharacters)
{
    const struct {
        const char* concepto;
        QStringList referencias;
        const char* texto;
    } casos[] = {
        {"PAGO", {"A-1", "A-2"}, "PAGO A-1 PROV A-2 PROV"},
        {"PAGO DE FACTURAS DEL", {"FRA-2022-0001", "FRA-2022-0002"},
         "PAGO DE FACTURAS DEL FRA-2022-0001 PROV "},   // the second name cut to its blank
        {"PAGO DE FACTURAS DEL", {"FRA-2022-0001-ABCDEFGHIJ", "B-1"}, "PAGO DE FACTURAS DEL PROV"},
        {"PAGO", {}, "PAGO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TextoFacturasPagadas(c.concepto, c.referencias, "PROV"), c.texto);
    }
}

} // namespace
