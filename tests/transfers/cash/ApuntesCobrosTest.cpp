/*
 * Tests of the collection side of the cash transfer. Fixture data (documents, movements, invoices
 * and advances) is written first. SeleccionCobros then opens the selection under the criteria, and
 * GenerarApuntesCobros turns it into lines and transferred documents, which are compared as text
 * summaries. Generar copies the breakdown flag from the criteria into the options, so tests set
 * criterios.Desglose. Some tests also mark the result with MarcadoCaja and commit, or walk the
 * selection itself to check its row order.
 */
#include "cash/ApuntesCobros.h"
#include "cash/MarcadoCaja.h"
#include "cash/SeleccionCobros.h"

#include "ApuntesCajaPrueba.h"
#include "DatosPrueba.h"

#include "run/SeleccionDiferida.h"

#include <gtest/gtest.h>

namespace {

class ApuntesCobrosTest : public test::ConDatos {
protected:
    // The base setup must run first, because m_empresa is read right after it. Bank and advance
    // prefixes are set on both criteria and options, with 7-digit accounts, concept 3 for
    // collections and 5 for advances; the expected lines below rely on all of these.
    void SetUp() override
    {
        ConDatos::SetUp();
        criterios.IdEmpresa = m_empresa.empresa;
        criterios.PrefijoBancos = QStringLiteral("572");
        criterios.PrefijoAnticipos = QStringLiteral("438");
        criterios.DigitosCuentas = 7;
        criterios.MonedaEmpresa = m_empresa.moneda;
        opciones.ProgramaContable = QStringLiteral("Tevla5");
        opciones.CodigoConceptoCobros = QStringLiteral("3");
        opciones.NombreConceptoCobros = QStringLiteral("COBRO DE FACTURAS DE");
        opciones.CodigoConceptoAnticipos = QStringLiteral("5");
        opciones.NombreConceptoAnticipos = QStringLiteral("ANTICIPO DE CLIENTES");
        opciones.PrefijoClientes = QStringLiteral("430");
        opciones.PrefijoAnticipos = QStringLiteral("438");
        opciones.PrefijoBancos = QStringLiteral("572");
        opciones.MonedaEmpresa = m_empresa.moneda;
        // The selection is declared once here, while Generar reopens it on every call.
        SeleccionCobros::DeclararSeleccion(seleccion);
    }

    // A direct collection document with the movement that collected it.
    int Cobro(int numero, double importe, test::Columnas documento = {}, int dia = 28)
    {
        test::DocumentoCobroData d;
        d.numero = numero;
        d.importe = importe;
        // The due date defaults to the 28th. Passing 27 puts a document on another day, which the
        // per-bank-and-day grouping splits on.
        d.fechaVto = QDateTime(QDate(2022, 2, dia), QTime(0, 0));
        // The invoice text "FV/<n>-1" has no digits before the slash, so lines of such documents
        // carry no invoice number.
        d.facturaVto = QStringLiteral("FV/%1-1").arg(numero);
        d.extra = std::move(documento);
        // The movement is tied to the new document's id, which makes it the collection of that
        // document.
        const int id = m_fx->documentoCobro(d);
        test::MovimientoCobroData m;
        m.documentoOrigen = id;
        m.numero = numero;
        m.importe = importe;
        m_fx->movimientoCobro(m);
        return id;
    }

    // A document of series "AB1" settling invoice 37 of a client of this name: 100,00 collected
    // as 120,00, so an excess.
    void CobroDeSerieConExceso(const QString& nombreCliente)
    {
        test::TerceroData tercero;
        tercero.nombre = nombreCliente;
    test::SerieData serie;
    serie.codigo = QStringLiteral("AB1");
    test::DocumentoCobroData d;
    d.serie = m_fx->serie(serie);
    d.cliente = m_fx->cliente(tercero);
    d.importe = 100.0;
    d.facturaVto = QStringLiteral("37-1");
    // ANTICIPOEXCESO above the 100,00 amount leaves 20,00 to be posted as an advance.
    d.extra = {{"ANTICIPOEXCESO", 120.0}};
    test::MovimientoCobroData m;
    m.documentoOrigen = m_fx->documentoCobro(d);
    m.importe = 100.0;
    m_fx->movimientoCobro(m);
    }

    // A movement with no origin document. Its estado decides whether it is a free advance ("AL")
    // or an invoiced one ("CAL"), and extra overrides columns such as ID_BANCO or CLIENTEORIGEN.
    // Returns the movement id, which the advance's lines use as their document id.
    int Anticipo(int numero, double importe, const QString& estado, test::Columnas extra = {})
    {
        test::MovimientoCobroData m;
        m.numero = numero;
        m.importe = importe;
        m.estado = estado;
        m.extra = std::move(extra);
        return m_fx->movimientoCobro(m);
    }

    ApuntesTraspaso Generar()
    {
        // Reopening before every generation lets a test change criterios between runs and get a
        // fresh selection.
        SeleccionCobros::Abrir(seleccion, criterios);
        // The breakdown is chosen in the criteria, which shape the selection, but the generator
        // reads it from the options; this copy keeps the two in step.
        opciones.Desglose = criterios.Desglose;
        return GenerarApuntesCobros(seleccion, opciones);
    }

    CriteriosCobros criterios;
    OpcionesApuntesCobros opciones;
    SeleccionDiferida seleccion;
};

TEST_F(ApuntesCobrosTest, ACollectionAboveItsDocumentLeavesAnAdvance)
{
    // An amount of 100 with an excess of 120 debits the bank 120 and credits the client 100. The
    // 20 difference goes to the 438 advance account under concept 5.
    const int id = Cobro(1, 100.0, {{"ANTICIPOEXCESO", 120.0}});
    const ApuntesTraspaso r = Generar();
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"D 5720001 BANCO DEMO 120.00", "H 4300000001 CLIENTE DEMO 100.00",
                           "H 4380000001 CLIENTE DEMO 20.00"}));
    ASSERT_EQ(r.Apuntes.size(), 3u);
    EXPECT_EQ(r.Apuntes[1].CodigoConcepto, "3");
    EXPECT_EQ(r.Apuntes[2].CodigoConcepto, "5");
    for (const ApunteCaja& l : r.Apuntes) {
        EXPECT_EQ(l.OrigenDatos, "CO");
        EXPECT_EQ(l.IdDocumento, id);
        EXPECT_EQ(l.NumeroFactura, std::nullopt);   // "FV" has no digits
        // Only the credit lines name the bank as their counterpart; the bank debit itself names
        // none.
        EXPECT_EQ(l.Contrapartida, l.DebeHaber == 1 ? QStringLiteral("5720001") : QString());
    }
    // The collection document is listed once, with kind 0. The free advances in later tests are
    // listed with kind 1.
    EXPECT_EQ(r.Documentos, (std::vector<DocumentoTraspasado>{{id, 0}}));
}

TEST_F(ApuntesCobrosTest, FourWaysOfGroupingTheDebitSide)
{
    Cobro(1, 100.0, {{"ANTICIPOEXCESO", 110.0}});
    Cobro(2, 50.0);
    // Day 27 instead of 28, so that the per-bank-and-day grouping gives this document a bank line
    // of its own.
    Cobro(3, 30.0, {}, 27);
    const struct {
        const char* caso;
        bool porBanco;
        const char* contrapartida;
        QStringList lineas;
    } casos[] = {
        {"per document", false, "",
         {"D 5720001 BANCO DEMO 110.00", "H 4300000001 CLIENTE DEMO 100.00",
          "H 4380000001 CLIENTE DEMO 10.00", "D 5720001 BANCO DEMO 50.00",
          "H 4300000001 CLIENTE DEMO 50.00", "D 5720001 BANCO DEMO 30.00",
          "H 4300000001 CLIENTE DEMO 30.00"}},
        // One bank line per account and day, the excess included.
        {"per bank and day", true, "",
         {"D 5720001 BANCO DEMO 30.00", "H 4300000001 CLIENTE DEMO 30.00",
          "D 5720001 BANCO DEMO 160.00", "H 4300000001 CLIENTE DEMO 100.00",
          "H 4380000001 CLIENTE DEMO 10.00", "H 4300000001 CLIENTE DEMO 50.00"}},
        {"fixed counterpart", false, "5700009",
         {"D 5700009 Caja Contado 190.00", "H 4300000001 CLIENTE DEMO 100.00",
          "H 4380000001 CLIENTE DEMO 10.00", "H 4300000001 CLIENTE DEMO 50.00",
          "H 4300000001 CLIENTE DEMO 30.00"}},
    };
    // Every case reuses the same three documents; only the grouping options change between runs.
    // Per bank and day, day 27 comes first with 30, then day 28 with 160 (110 + 50). The fixed
    // counterpart takes all 190 (110 + 50 + 30) in one debit.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        opciones.AgruparPorBanco = c.porBanco;
        opciones.ContrapartidaFija = QString::fromLatin1(c.contrapartida);
        const ApuntesTraspaso r = Generar();
        EXPECT_EQ(test::Resumenes(r.Apuntes), c.lineas);
        // Whatever the grouping, debits and credits must balance.
        EXPECT_DOUBLE_EQ(ReglasCaja::TotalDebe(r.Apuntes), ReglasCaja::TotalHaber(r.Apuntes));
    }
}

TEST_F(ApuntesCobrosTest, BreakdownCreditsEachMaturityAndEachDocumentsExcess)
{
    std::vector<int> vencimientos;
    for (int n = 1; n <= 3; ++n) {
        test::FacturaData f;
        f.numero = 10 + n;
        f.totalFactura = 100.0;
        // Each 100 invoice contributes its first maturity, and all three are then collected by one
        // document.
        vencimientos.push_back(m_fx->facturaVenta(f).vencimientos.front());
    }
    // A 300 document collected as 350. With the breakdown on, the 300 is credited as three 100
    // lines, one per maturity, followed by a 50 excess line.
    const int agrupado = Cobro(1, 300.0, {{"ANTICIPOEXCESO", 350.0}});
    m_fx->cobrarVencimientos(vencimientos, agrupado);
    Cobro(2, 40.0);   // no maturities: loaded whole
    criterios.Desglose = true;
    const ApuntesTraspaso r = Generar();
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"D 5720001 BANCO DEMO 350.00", "H 4300000001 CLIENTE DEMO 100.00",
                           "H 4300000001 CLIENTE DEMO 100.00", "H 4300000001 CLIENTE DEMO 100.00",
                           "H 4380000001 CLIENTE DEMO 50.00", "D 5720001 BANCO DEMO 40.00",
                           "H 4300000001 CLIENTE DEMO 40.00"}));
    // The invoice numbers 11 and 13 come from the first and third maturities' credit lines.
    EXPECT_EQ(r.Apuntes[1].NumeroFactura, 11);
    EXPECT_EQ(r.Apuntes[3].NumeroFactura, 13);
    // The maturities' credits name no counterpart; the excess's does, as in every grouping.
    EXPECT_EQ(r.Apuntes[1].Contrapartida, QString());
    EXPECT_EQ(r.Apuntes[4].Contrapartida, "5720001");
}

// The excess of a collection over its document is an advance: it settles no invoice, so it
// is stored not cash-basis (0, never null) whatever the grouping, while the document's own
// credit keeps the invoice's.
TEST_F(ApuntesCobrosTest, AnExcessAdvanceCarriesNoCashBasisInAnyGrouping)
{
    test::FacturaData f;
    f.numero = 5;
    f.totalFactura = 100.0;
    // The invoice is cash-basis, so the document's credit carries 1 while its excess line must
    // carry 0.
    f.extra = {{"REGIMENCRITERIOCAJA_SN", 1}};
    const int doc = Cobro(1, 100.0, {{"ANTICIPOEXCESO", 120.0}});
    m_fx->cobrarVencimientos(m_fx->facturaVenta(f).vencimientos, doc);
    const struct {
        const char* caso;
        bool porBanco;
        const char* contrapartida;
        bool desglose;
        const char* modo;
    } casos[] = {{"per document", false, "", false, "D"},  {"per bank and day", true, "", false, "D"},
                 {"fixed counterpart", false, "5700009", false, "D"}, {"breakdown", false, "", true, "D"},
                 {"collections and advances", false, "", false, "T"}};
    // Four cases vary the grouping or the breakdown under mode "D"; the last uses mode "T", which
    // takes collections and advances together.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        opciones.AgruparPorBanco = c.porBanco;
        opciones.ContrapartidaFija = QString::fromLatin1(c.contrapartida);
        criterios.Desglose = c.desglose;
        criterios.TipoTraspaso = QString::fromLatin1(c.modo);
        const ApuntesTraspaso r = Generar();
        QStringList regimen;
        for (const ApunteCaja& l : r.Apuntes)
            regimen << test::Resumen(l) + QStringLiteral(" ")
                           + (l.RegimenCriterioCaja ? QString::number(*l.RegimenCriterioCaja) : QStringLiteral("-"));
        // The bank debit carries the invoice's regime too (1), and only the 20 excess gets 0. With
        // a fixed counterpart, the debit falls on 5700009 instead of the bank.
        EXPECT_EQ(regimen, (QStringList{
                               QStringLiteral("D %1 120.00 1")
                                   .arg(*c.contrapartida ? QStringLiteral("5700009 Caja Contado")
                                                         : QStringLiteral("5720001 BANCO DEMO")),
                               "H 4300000001 CLIENTE DEMO 100.00 1", "H 4380000001 CLIENTE DEMO 20.00 0"}));
    }
}

// A short extension is completed with the row's series and number on every line of the
// document, the client's credit included.
TEST_F(ApuntesCobrosTest, EveryLineOfADocumentCompletesAShortExtension)
{
    // A client named "A" gives an extension short enough to be completed.
    CobroDeSerieConExceso(QStringLiteral("A"));
    const ApuntesTraspaso r = Generar();
    QStringList ampliaciones;
    for (const ApunteCaja& l : r.Apuntes)
        ampliaciones << l.Ampliacion;
    // All three lines carry the same completed extension: the bank debit, the client credit and
    // the excess.
    EXPECT_EQ(ampliaciones, (QStringList{"B1/37 AAB1/37 ", "B1/37 AAB1/37 ", "B1/37 AAB1/37 "}));
}

// A document collected in a collection part is the part's to post, not this window's.
TEST_F(ApuntesCobrosTest, ADocumentCollectedInACollectionPartIsNotOffered)
{
    const int directo = Cobro(1, 100.0);
    test::DocumentoCobroData d;
    d.numero = 2;
    d.importe = 60.5;
    test::MovimientoCobroData m;
    m.documentoOrigen = m_fx->documentoCobro(d);
    m.importe = 60.5;
    // Tying the movement to a collection part takes its document out of the selection, so only the
    // direct document is transferred, with its two lines.
    m.parteCobro = m_fx->parteCobro();
    m_fx->movimientoCobro(m);
    const ApuntesTraspaso r = Generar();
    EXPECT_EQ(r.Documentos, (std::vector<DocumentoTraspasado>{{directo, 0}}));
    EXPECT_EQ(r.Apuntes.size(), 2u);
}

TEST_F(ApuntesCobrosTest, AdvancesInTheirOwnModeAndWithCollections)
{
    const int cobro = Cobro(1, 100.0);
    // With ID_BANCO null, the advance's debit falls on 5700000 Caja Contado instead of a bank
    // account.
    const int libre = Anticipo(7, 80.0, QStringLiteral("AL"), {{"ID_BANCO", QVariant()}});
    Anticipo(8, 60.0, QStringLiteral("CAL"));   // invoiced: not a free advance
    // Mode "A" selects advances only, so the collection document yields no lines.
    criterios.TipoTraspaso = QStringLiteral("A");
    ApuntesTraspaso r = Generar();
    EXPECT_EQ(test::Resumenes(r.Apuntes),
              (QStringList{"D 5700000 Caja Contado 80.00", "H 4380000001 CLIENTE DEMO 80.00"}));
    for (const ApunteCaja& l : r.Apuntes) {
        EXPECT_EQ(l.OrigenDatos, "AN");
        EXPECT_EQ(l.IdDocumento, libre);
        EXPECT_EQ(l.CodigoConcepto, "5");
    }
    EXPECT_EQ(r.Apuntes[1].AmpliacionTotal, "ANTICIPO DE CLIENTES Cliente /7 CLIENTE DEMO");
    // The advance is listed by its movement id, with kind 1.
    EXPECT_EQ(r.Documentos, (std::vector<DocumentoTraspasado>{{libre, 1}}));

    // Mode "T" on the reopened selection gives the collection's lines first, then the advance's.
    criterios.TipoTraspaso = QStringLiteral("T");
    r = Generar();
    QStringList origenes;
    for (const ApunteCaja& l : r.Apuntes)
        origenes << l.OrigenDatos;
    EXPECT_EQ(origenes, (QStringList{"CO", "CO", "AN", "AN"}));
    EXPECT_EQ(r.Documentos, (std::vector<DocumentoTraspasado>{{cobro, 0}, {libre, 1}}));
}

// Documents and advances are read each in its own order; the selection keeps them by document
// id, due date, series and number as text: a free advance between the documents its id lies
// between, an advance filed under a document before that document's later rows, and the
// maturities of a grouped document by the text of their invoice numbers.
TEST_F(ApuntesCobrosTest, TheSelectionKeepsItsRowsByDocumentDateSeriesAndNumber)
{
    std::vector<int> vencimientos;
    for (const int numero : {9, 10}) {
        test::FacturaData f;
        f.numero = numero;
        f.totalFactura = 100.0;
        vencimientos.push_back(m_fx->facturaVenta(f).vencimientos.front());
    }
    const int agrupado = Cobro(1, 200.0);
    m_fx->cobrarVencimientos(vencimientos, agrupado);
    test::MovimientoCobroData anterior;
    anterior.documentoOrigen = agrupado;
    anterior.numero = 8;
    anterior.fecha = QDateTime(QDate(2022, 2, 1), QTime(0, 0));
    // An advance of state "AA" filed under the grouped document, dated early in the month.
    anterior.estado = QStringLiteral("AA");
    m_fx->movimientoCobro(anterior);
    // Ids apart, so that the free advance's lies between the two documents'.
    m_fx->ejecutar(QStringLiteral("SET GENERATOR GENIDMOVIMIENTOSCOBRO TO %1").arg(agrupado + 100));
    const int libre = Anticipo(7, 80.0, QStringLiteral("AL"));
    m_fx->ejecutar(QStringLiteral("SET GENERATOR GENIDDOCUMENTOSCOBRO TO %1").arg(libre + 100));
    const int segundo = Cobro(2, 40.0);
    ASSERT_LT(agrupado, libre);
    ASSERT_LT(libre, segundo);
    criterios.TipoTraspaso = QStringLiteral("T");
    criterios.Desglose = true;
    // Opened directly, without Generar, to read the rows in selection order.
    SeleccionCobros::Abrir(seleccion, criterios);
    QStringList filas;
    for (seleccion.First(); !seleccion.Eof(); seleccion.Next()) {
        const int documento = seleccion.FieldByName("Documento").AsInteger();
        filas << QStringLiteral("%1: ").arg(seleccion.FieldByName("IdDocumento").AsInteger())
                     + (seleccion.FieldByName("Anticipo").AsString().isEmpty()
                            ? QStringLiteral("Cobro %1/%2").arg(documento).arg(seleccion.FieldByName("Numero").AsString())
                            : QStringLiteral("Anticipo %1").arg(documento));
    }
    const auto fila = [](int id, const char* texto) { return QStringLiteral("%1: %2").arg(id).arg(QLatin1String(texto)); };
    // The advance filed under the grouped document comes first. Its maturities follow as "10"
    // before "9", because numbers sort as text. The free advance falls between the documents by
    // its id, and the second document shows "FV" as its number.
    EXPECT_EQ(filas, (QStringList{fila(agrupado, "Anticipo 8"), fila(agrupado, "Cobro 1/10"),
                                  fila(agrupado, "Cobro 1/9"), fila(libre, "Anticipo 7"), fila(segundo, "Cobro 2/FV")}));
}

TEST_F(ApuntesCobrosTest, AnAdvanceNamesTheDeliveryNoteItCameFrom)
{
    const int factura = m_fx->facturaVenta().factura;
    const int albaran = m_fx->albaranVenta(factura, QDateTime(QDate(2022, 1, 31), QTime(0, 0)), {});
    // ALBARANORIGEN points at a delivery note of the invoice, so the extension names the note by
    // the invoice id instead of naming the client.
    Anticipo(10, 30.0, QStringLiteral("AA"), {{"ALBARANORIGEN", albaran}});
    criterios.TipoTraspaso = QStringLiteral("A");
    const ApuntesTraspaso r = Generar();
    ASSERT_EQ(r.Apuntes.size(), 2u);
    EXPECT_EQ(r.Apuntes.front().AmpliacionTotal,
              QStringLiteral("ANTICIPO DE CLIENTES Albarán FV/%1 CLIENTE DEMO").arg(factura));
}

TEST_F(ApuntesCobrosTest, NoCollectionDebitsACustomerAccount)
{
    test::CarteraData cartera;
    cartera.codigo = QStringLiteral("CL");
    cartera.cuentaContable = QStringLiteral("4300");
    // The document's portfolio is tied to 4300, a customer account, and it has no remittance bank.
    Cobro(1, 25.0, {{"BANCOREMESA", QVariant()}, {"CARTERADOCUMENTO", m_fx->cartera(cartera)}});
    // With no bank on any movement, the debit must not fall on the portfolio's customer account;
    // the expected line is 5720000 TRANSFERENCIA.
    m_fx->ejecutar(QStringLiteral("UPDATE MOVIMIENTOSCOBRO SET ID_BANCO = NULL"));
    const ApuntesTraspaso r = Generar();
    ASSERT_FALSE(r.Apuntes.empty());
    EXPECT_EQ(test::Resumen(r.Apuntes.front()), "D 5720000 TRANSFERENCIA 25.00");
}

TEST_F(ApuntesCobrosTest, ADocumentCollectedTwiceIsTransferredOnceAndMarkedWhole)
{
    const int id = Cobro(1, 100.0);
    test::MovimientoCobroData segundo;
    segundo.documentoOrigen = id;
    segundo.numero = 2;
    segundo.fecha = QDateTime(QDate(2022, 3, 1), QTime(0, 0));
    // A second movement of 0 on the same document, dated a month later.
    segundo.importe = 0.0;
    m_fx->movimientoCobro(segundo);
    const int libre = Anticipo(7, 80.0, QStringLiteral("AL"));
    criterios.TipoTraspaso = QStringLiteral("T");
    const ApuntesTraspaso r = Generar();
    // Four lines: two for the document, which is posted once despite its two movements, and two
    // for the free advance.
    EXPECT_EQ(r.Apuntes.size(), 4u);

    MarcadoCaja::MarcarCobros(r.Documentos, Datos->Transaccion);
    // The marks are committed before being read back.
    Datos->Commit();
    EXPECT_EQ(Valor("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO").toInt(), 1);
    // Three movements are marked 'C': both of the document's movements and the advance's.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MOVIMIENTOSCOBRO WHERE CONTABILIZADO = 'C'").toInt(), 3);
    EXPECT_EQ(Valor("SELECT CONTABILIZADO FROM MOVIMIENTOSCOBRO WHERE IDMOVIMIENTOSCOBRO = :I",
                    {{"I", libre}}).toString(),
              "C");
}

TEST_F(ApuntesCobrosTest, LinesCarryTheCashBasisOfTheInvoiceTheySettle)
{
    test::FacturaData f;
    f.numero = 5;
    f.totalFactura = 100.0;
    f.extra = {{"REGIMENCRITERIOCAJA_SN", 1}};
    const int doc = Cobro(1, 100.0);
    m_fx->cobrarVencimientos(m_fx->facturaVenta(f).vencimientos, doc);
    Cobro(2, 10.0);   // no invoice: its client's regime
    test::TerceroData caja;
    caja.codigo = QStringLiteral("0000002");
    caja.extra = {{"REGIMENCRITERIOCAJA_SN", 1}};
    Anticipo(9, 5.0, QStringLiteral("AL"), {{"CLIENTEORIGEN", m_fx->cliente(caja)}});
    criterios.TipoTraspaso = QStringLiteral("T");
    const ApuntesTraspaso r = Generar();
    QList<int> regimen;
    for (const ApunteCaja& l : r.Apuntes)
        regimen << l.RegimenCriterioCaja.value_or(-1);
    // Each pair follows its source. The document settling the cash-basis invoice gives 1, 1; the
    // document with no invoice takes the demo client's 0, 0; the advance of the cash-basis client
    // gives 1, 1.
    EXPECT_EQ(regimen, (QList<int>{1, 1, 0, 0, 1, 1}));
}

// The preview lists the run's accounts, amounts and sides, with its own texts: the series as
// the program reads it, the extension uncut and not moved into the concept, whole names, no
// counterpart and no series or origin columns, the advance under its row's concept.
TEST_F(ApuntesCobrosTest, ThePreviewShowsTheRunsAmountsWithItsOwnTexts)
{
    // A name longer than 35 characters, so the run's cut can be told apart from the preview's
    // whole name.
    const QString nombre = QStringLiteral("CLIENTE CON UN NOMBRE DE MAS DE TREINTA Y CINCO");
    CobroDeSerieConExceso(nombre);
    opciones.NombreConceptoCobros = QStringLiteral("COBRO");
    const struct {
        const char* programa;
        QString ampliacion;
        QString ampliacionTotal;
    } casos[] = {
        {"Tevla5", "B1/37 " + nombre, "COBRO B1/37 " + nombre},
        {"Golden", "B1/37 " + nombre, "COBRO B1/37 " + nombre},
        {"Tevla5 SQL", "AB1/37 " + nombre, "COBRO  AB1/37 " + nombre},
        {"Conta Plus", "AB1/37 " + nombre, "COBRO  AB1/37 " + nombre},
    };
    const auto lados = [](const ApuntesTraspaso& r) {
        QStringList v;
        for (const ApunteCaja& a : r.Apuntes)
            v << QStringLiteral("%1 %2 %3").arg(a.DebeHaber).arg(a.CuentaContable).arg(a.ImporteApunte, 0, 'f', 2);
        return v;
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        opciones.ProgramaContable = QString::fromLatin1(c.programa);
        opciones.VistaPrevia = false;
        const ApuntesTraspaso traspaso = Generar();
        opciones.VistaPrevia = true;
        const ApuntesTraspaso vista = Generar();
        // The preview and the run agree on side, account and amount, line by line.
        EXPECT_EQ(lados(vista), lados(traspaso));
        EXPECT_EQ(lados(vista), (QStringList{"0 5720001 120.00", "1 4300000001 100.00", "1 4380000001 20.00"}));
        ASSERT_EQ(vista.Apuntes.size(), 3u);
        for (const ApunteCaja& a : vista.Apuntes) {
            EXPECT_EQ(a.Ampliacion, c.ampliacion);
            EXPECT_EQ(a.AmpliacionTotal, c.ampliacionTotal);
            EXPECT_EQ(a.NombreConcepto, "COBRO");
            EXPECT_EQ(a.CodigoConcepto, "3");
            EXPECT_EQ(a.CodigoSerieFactura, "");
            EXPECT_EQ(a.OrigenDatos, "");
            EXPECT_EQ(a.Contrapartida, "");
            EXPECT_EQ(a.NumeroFactura, 37);
        }
        EXPECT_EQ(vista.Apuntes[1].NombreCuentaContable, nombre);
        // The run cuts the client's name to 35 characters, while the preview keeps it whole.
        EXPECT_EQ(traspaso.Apuntes[1].NombreCuentaContable, nombre.left(35));
        // In the run the excess takes concept 5, whereas the preview shows concept 3 on every
        // line.
        EXPECT_EQ(traspaso.Apuntes[2].CodigoConcepto, "5");
        EXPECT_EQ(traspaso.Apuntes[1].Contrapartida, "5720001");
    }

    // A free advance shows the number 0 where the run names its movement.
    m_fx->ejecutar(QStringLiteral("DELETE FROM MOVIMIENTOSCOBRO"));
    Anticipo(7, 80.0, QStringLiteral("AL"));
    criterios.TipoTraspaso = QStringLiteral("A");
    opciones.ProgramaContable = QStringLiteral("Conta Plus");
    const ApuntesTraspaso vista = Generar();
    ASSERT_EQ(vista.Apuntes.size(), 2u);
    EXPECT_EQ(vista.Apuntes[1].AmpliacionTotal, "ANTICIPO DE CLIENTES Cliente /0 CLIENTE DEMO");
    EXPECT_EQ(vista.Apuntes[1].CodigoConcepto, "5");
}

} // namespace
