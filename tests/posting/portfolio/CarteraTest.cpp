#include "CarteraFixture.h"

namespace {

using Cartera = CarteraFixture;

TEST_F(Cartera, AnInvoiceGetsItsPortfolioRowWithTheManagementMaturities)
{
    ventaContabilizada(1, {{100.0, 21.0}}, {60.5, 60.5});
    // A collections row exists: payables count from 1 on their own.
    compraContabilizada(7, {{200.0, 21.0}}, {242.0});

    EXPECT_EQ(conta("SELECT CARTERA_CAR, NUMEROVTO_CAR, IMPORTEFACTURA_CAR, CUENTA_CAR, DOCUMENTO_CAR, ORIGEN_CAR, "
                    "FECHAEMISION_CAR, CONCEPTOCODIGO_CAR, "
                    "IIF(ID_DIARIO_CAR = (SELECT D.IDDIARIO_DIA FROM DIARIO D WHERE D.CUENTA_DIA = CUENTA_CAR), 'D', '') "
                    "FROM CARTERA ORDER BY IDCARTERA_CAR"),
              (QStringList{"C|1|121.00|4300001|FV/1|V|2022-01-31|1|D", "P|1|242.00|4000001|FC/7|C|2022-01-31|1|D"}));
    EXPECT_EQ(conta("SELECT V.PAGARENUMERO_VTO, V.FECHAVTO_VTO, V.IMPORTEVTO_VTO, V.ESTADO_VTO, V.LISTADOSN_VTO, "
                    "V.CUENTABANCO_VTO, T.CODIGO_TCAR, T.NOMBRE_TCAR, T.NUMEROVENCIMIENTOS_TCAR "
                    "FROM VTOSCARTERA V JOIN TIPOCARTERA T ON T.IDTIPOCARTERA_TCAR = V.ID_TIPOCARTERA_VTO "
                    "ORDER BY V.ID_CARTERA_VTO, V.PAGARENUMERO_VTO"),
              (QStringList{"1|2022-02-28|60.50|I|0|5720001|TR|CARTERA CREADA EN EL PROCESO DE TRASPASO|1",
                           "2|2022-03-31|60.50|I|0|5720001|TR|CARTERA CREADA EN EL PROCESO DE TRASPASO|1",
                           "1|2022-02-28|242.00|I|0|5720001|TR|CARTERA CREADA EN EL PROCESO DE TRASPASO|1"}));
    // The unknown type was created once, for both invoices.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TIPOCARTERA"), QStringList{"1"});
}

// Collections settle the maturities their document settled in management, each by its own
// amount, whatever the total of the collection.
TEST_F(Cartera, CollectionsSettleTheMaturitiesTheirDocumentSettled)
{
    const auto a = ventaContabilizada(1, {{49.59, 21.0}}, {60.0});
    const auto b = ventaContabilizada(2, {{115.7, 21.0}}, {40.0, 100.0});
    // A#1 60.00 and B#1 40.00 in one document of 100.00: B#2, of 100.00 too, stays open.
    cobroContabilizado(1, 100.0, {a.vencimientos[0], b.vencimientos[0]});
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|60.00|C", "FV/2|1|40.00|C", "FV/2|2|100.00|I"}));
    EXPECT_EQ(conta("SELECT FECHAVTO_VTO, CONCEPTOCODIGO_VTO, CONCEPTODESCRIPCION_VTO FROM VTOSCARTERA "
                    "WHERE ESTADO_VTO = 'C'"),
              (QStringList{"2022-03-15|1|Cobro Doc 1", "2022-03-15|1|Cobro Doc 1"}));

    // The last maturity in a collection of its own.
    cobroContabilizado(2, 100.0, {b.vencimientos[1]});
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|60.00|C", "FV/2|1|40.00|C", "FV/2|2|100.00|C"}));
    EXPECT_TRUE(avisosCon("Cartera").isEmpty()) << avisos().join("\n").toStdString();
}

TEST_F(Cartera, AManagementMaturityCollectedInPartSplitsItsAccountingMaturity)
{
    const auto f = ventaContabilizada(1, {{100.0, 21.0}}, {121.0});
    // Management split the maturity after the invoice was posted: 50 collected, 71 pending.
    fx->ejecutar("UPDATE LINEASGIROSFACTURAVENTA SET IMPORTEVTO = 50 WHERE IDLINEASGIROSFACTURAVENTA = :ID",
                 {{"ID", f.vencimientos[0]}});
    cobroContabilizado(1, 50.0, {f.vencimientos[0]});
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|50.00|C", "FV/1|2|71.00|I"}));
    EXPECT_EQ(conta("SELECT FECHAVTO_VTO, CUENTABANCO_VTO FROM VTOSCARTERA WHERE PAGARENUMERO_VTO = 2"),
              QStringList{"2022-02-28|5720001"});
}

TEST_F(Cartera, ASettledMaturityIsNeverSettledAgain)
{
    const auto f = ventaContabilizada(1, {{100.0, 21.0}}, {60.5, 60.5});
    const int documento = cobroContabilizado(1, 60.5, {f.vencimientos[0]});
    // The collection's entry was deleted in accounting and the collection is posted again:
    // its maturity is collected already and the equal second one stays pending.
    ejecutarConta("DELETE FROM DIARIO WHERE ORIGEN_DIA = 'CO'");
    ASSERT_EQ(contabilizarCobro(documento, 1, 60.5, 0, QDate(2022, 3, 15)), 1);
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|60.50|C", "FV/1|2|60.50|I"}));
}

TEST_F(Cartera, AMaturityWithoutItsNumberInAccountingIsMatchedByAmount)
{
    const auto f = ventaContabilizada(1, {{100.0, 21.0}}, {60.5, 60.5});
    // Management renumbered the second maturity: the one open maturity of that amount settles.
    fx->ejecutar("UPDATE LINEASGIROSFACTURAVENTA SET NUMEROVTO = 9 WHERE IDLINEASGIROSFACTURAVENTA = :ID",
                 {{"ID", f.vencimientos[1]}});
    cobroContabilizado(1, 60.5, {f.vencimientos[1]});
    EXPECT_EQ(vencimientos(), (QStringList{"FV/1|1|60.50|C", "FV/1|2|60.50|I"}));
}

TEST_F(Cartera, ACollectionOfAnInvoiceWithoutPortfolioIsToldAndTheRestGoesOn)
{
    test::FacturaData sinContabilizar;
    sinContabilizar.numero = 5;
    const auto f = fx->facturaVenta(sinContabilizar);
    // A document without management maturities has nothing to settle and says nothing.
    cobroContabilizado(1, 121.0, {f.vencimientos[0]});
    cobroContabilizado(2, 10.0, {});

    EXPECT_EQ(avisosCon("sin Cartera").size(), 1) << avisos().join("\n").toStdString();
    EXPECT_EQ(avisosCon("El Cobro del Documento nº 1 (Cuenta 4300001)").size(), 1);
    EXPECT_TRUE(avisosCon("Error").isEmpty());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM DIARIO WHERE ORIGEN_DIA = 'CO'"), QStringList{"4"});
    EXPECT_EQ(gestion("SELECT CONTABILIZADO FROM DOCUMENTOSCOBRO ORDER BY 1"), (QStringList{"1", "1"}));
}

// A remittance, a collection part and a payment remittance write their own number on the lines
// of all their documents: the notice of a document whose invoice has no portfolio names the
// document by its own series and number, as the window lists it, once for the document however
// many of the invoice's maturities it settled.
TEST_F(Cartera, TheNoticeOfAnInvoiceWithoutPortfolioNamesARemittancesDocumentByItsOwnNumber)
{
    const struct {
        const char* tipo;
        int numero;
        const char* aviso;
    } casos[] = {
        {"RC", 20, "El Cobro del Documento nº FV/20 (Cuenta 4300001) corresponde a una Factura sin Cartera en la "
                   "Contabilidad.\t\nSus vencimientos no se han marcado como cobrados."},
        {"PC", 21, "El Cobro del Documento nº FV/21 (Cuenta 4300001) corresponde a una Factura sin Cartera en la "
                   "Contabilidad.\t\nSus vencimientos no se han marcado como cobrados."},
        {"RP", 22, "El Pago del Documento nº FC/22 (Cuenta 4000001) corresponde a una Factura sin Cartera en la "
                   "Contabilidad.\t\nSus vencimientos no se han marcado como pagados."}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const bool pago = QString::fromLatin1(caso.tipo) == "RP";
        test::FacturaData sinContabilizar;
        sinContabilizar.numero = caso.numero;
        test::VencimientoData segundo;
        segundo.numero = 2;
        segundo.fecha = QDate(2022, 3, 31);
        segundo.importe = 60.5;
        test::VencimientoData primero;
        primero.importe = 60.5;
        sinContabilizar.vencimientos = {primero, segundo};
        const int t = fx->traspaso();
        if (pago) {
            test::DocumentoPagoData d;
            d.numero = caso.numero;
            d.previsiones = fx->facturaCompra(sinContabilizar).vencimientos;
            test::LineaTraspasoData l;
            l.traspaso = t;
            l.origenDatos = QStringLiteral("PA");
            l.idDocumento = fx->documentoPago(d);
            l.documento = 3;
            l.serie = QString();
            l.fecha = QDateTime(QDate(2022, 3, 15), QTime(0, 0));
            l.cuentaContable = QStringLiteral("4000001");
            fx->lineaTraspaso(l);
            l.cuentaContable = QStringLiteral("5720001");
            l.debeHaber = 1;
            fx->lineaTraspaso(l);
        } else {
            test::DocumentoCobroData d;
            d.numero = caso.numero;
            const int documento = fx->documentoCobro(d);
            fx->cobrarVencimientos(fx->facturaVenta(sinContabilizar).vencimientos, documento);
            lineasCobro(t, documento, 3, 121.0, 0, QDate(2022, 3, 15), QStringLiteral("CO"), true, QString());
        }

        ASSERT_EQ(contabilizar(t, pago ? QStringLiteral("PA") : QStringLiteral("CO"), QString::fromLatin1(caso.tipo)), 1);

        EXPECT_EQ(avisosCon("sin Cartera"), QStringList{QStringLiteral("\t\n\t\n") + QString::fromUtf8(caso.aviso)});
        m_avisos.clear();
    }
}

// Seven collections of invoices without portfolio in one run: one notice when the run ends,
// counting them and naming the first five; every document is still posted.
TEST_F(Cartera, ManyCollectionsOfInvoicesWithoutPortfolioAreOneCountedNotice)
{
    const int t = fx->traspaso();
    for (int n = 1; n <= 7; ++n) {
        test::FacturaData sinContabilizar;
        sinContabilizar.numero = 40 + n;
        test::DocumentoCobroData d;
        d.numero = n;
        const int documento = fx->documentoCobro(d);
        fx->cobrarVencimientos(fx->facturaVenta(sinContabilizar).vencimientos, documento);
        lineasCobro(t, documento, n, 121.0, 0, QDate(2022, 3, 15));
    }
    ASSERT_EQ(contabilizar(t, QStringLiteral("CO"), QStringLiteral("CO")), 1);

    EXPECT_EQ(avisosCon("sin Cartera"),
              QStringList{QStringLiteral("\t\n\t\nLos Cobros de estos 7 documentos corresponden a Facturas sin Cartera "
                                         "en la Contabilidad; sus vencimientos no se han marcado como cobrados:\t\n\t\n"
                                         "  1 (Cuenta 4300001)\t\n  2 (Cuenta 4300001)\t\n  3 (Cuenta 4300001)\t\n"
                                         "  4 (Cuenta 4300001)\t\n  5 (Cuenta 4300001)\t\n  y 2 documentos más.")})
        << avisos().join("\n").toStdString();
    EXPECT_EQ(gestion("SELECT COUNT(*) FROM DOCUMENTOSCOBRO WHERE CONTABILIZADO = 1"), QStringList{"7"});
}

TEST_F(Cartera, PaymentsSettleTheForecastsTheirDocumentPaid)
{
    const auto f = compraContabilizada(1, {{100.0, 21.0}}, {21.0, 100.0});
    pagoContabilizado(1, 100.0, {f.vencimientos[1]});
    EXPECT_EQ(vencimientos(), (QStringList{"FC/1|1|21.00|I", "FC/1|2|100.00|P"}));
    EXPECT_EQ(conta("SELECT CONCEPTODESCRIPCION_VTO FROM VTOSCARTERA WHERE ESTADO_VTO = 'P'"),
              QStringList{"Pago Doc 1"});
}

} // namespace
