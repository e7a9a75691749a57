/*
 * Tests the comma-separated sales and purchase export through a fixture that creates a bank, a
 * transfer and a customer with a phone number, then builds invoices and their transfer lines.
 * escribir runs the export into GEXTOR.TXT, decodes it as Latin-1, splits it into records on CR LF
 * and each record into fields on commas. The checks look at record lengths, which depend on
 * whether a debit line gets due-date fields, and at field ranges by position.
 */
#include "EntornoEscritores.h"
#include "Gextor.h"

namespace {

class Gextor : public test::EntornoEscritores {
protected:
    void SetUp() override
    {
        EntornoEscritores::SetUp();
        banco = m_fx->banco();
        traspaso = m_fx->traspaso();
        test::TerceroData cliente;
        cliente.extra = {{"TELEFONO1", "915550000"}};
        clienteId = m_fx->cliente(cliente);
    }

    int factura(int numero, bool conVencimiento)
    {
        test::FacturaData f;
        f.numero = numero;
        f.tercero = clienteId;
        f.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
        // The name holds a comma, a line break and quotes; in the output each of those characters
        // becomes one blank and the field is padded to 35.
        f.extra = {{"NOMBRECLIENTE", "LOPEZ, GARCIA\r\nY \"CIA\""}};
        test::VencimientoData v;
        v.fecha = QDate(2021, 4, 5);
        v.importe = 121;
        v.banco = banco;
        test::VencimientoData segundo = v;
        segundo.numero = 2;
        // The default invoice's due dates are cleared so that, without conVencimiento, it has
        // none. With it, there are two of 121 on the same bank, the second numbered 2.
        f.vencimientos.clear();
        if (conVencimiento)
            f.vencimientos = {v, segundo};
        return m_fx->facturaVenta(f).factura;
    }

    void lineas(int factura, int numero)
    {
        // Two lines per invoice: a debit line on the default account (4300001 in the output) with
        // cartera type 7, and a credit line of -12.5 on 7000000. The commas in the concept turn
        // into blanks in the quoted concept field.
        test::LineaTraspasoData l;
        l.traspaso = traspaso;
        l.facturaVenta = factura;
        l.documento = numero;
        l.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
        l.nombreConcepto = "Venta, con, comas";
        l.extra = {{"TIPOCARTERA", "7"}};
        m_fx->lineaTraspaso(l);
        l.debeHaber = 1;
        l.cuentaContable = "7000000";
        l.importe = -12.5;
        m_fx->lineaTraspaso(l);
    }

    QList<QStringList> escribir(TipoVentanaTraspaso tipo = TipoVentanaTraspaso::Ventas)
    {
        auto ventana = Ventana(tipo, traspaso, "GEXTOR.TXT");
        Exportacion::GenerarFicheroAsciiGextor(*ventana, tipo, {});
        QList<QStringList> r;
        // Empty pieces are skipped, which also drops the empty tail after the last CR LF.
        for (const QString& registro : QString::fromLatin1(Contenido("GEXTOR.TXT")).split("\r\n")) {
            if (registro.isEmpty())
                continue;
            EXPECT_TRUE(registro.endsWith(','));
            // chopped(1) drops the trailing comma, so the field count equals the number of commas.
            r << registro.chopped(1).split(',');
        }
        return r;
    }

    int banco = 0;
    int traspaso = 0;
    int clienteId = 0;
};

TEST_F(Gextor, SalesRecordsWithAndWithoutDueDates)
{
    lineas(factura(7, true), 7);
    lineas(factura(8, false), 8);
    // The first invoice's debit, with due dates, has 98 fields, and credits have 80. The second
    // invoice's debit, without due dates, has 101 fields, and its VAT group starts at 76 instead
    // of 73.
    const QList<QStringList> r = escribir();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].size(), 98);
    EXPECT_EQ(r[1].size(), 80);
    EXPECT_EQ(r[2].size(), 101);   // the second invoice has no due date: not the first one's
    EXPECT_EQ(r[3].size(), 80);

    const QString nombre = QString("LOPEZ  GARCIA  Y  CIA ").leftJustified(35);
    const QStringList debe = r[0];
    EXPECT_EQ(debe.mid(0, 13),
              (QStringList{"FI", "000", "4300001", "FV/7", "5/3/2021", "A12345678", "121.00", nombre,
                           nombre, QString("CALLE MAYOR 1").leftJustified(35),
                           QString("MADRID").leftJustified(35), "28001", "915550000"}));
    // Dates are day/month/four-digit year without padding. Field 31 is the side, D for a debit,
    // field 32 the amount, and field 33 IC on a debit with due dates.
    EXPECT_EQ(debe.mid(25, 9), (QStringList{"0", "5/3/2021", "FV/7", "", "\"Venta  con  comas   7\"",
                                            "", "D", "121.00", "IC"}));
    // Field 34 is 07, then the first due date, the quoted 1/1, its amount, and the bank id
    // zero-padded to ten digits.
    EXPECT_EQ(debe.mid(34, 17), (QStringList{"07", "", "", "5/4/2021", "\"1/1\"", "", "121.00", "",
                                             QString::number(banco).rightJustified(10, '0'), "", "",
                                             "", "", "", "", "", ""}));
    // The VAT group gives base 100.00, rate 21.00 and quota 21.00.
    EXPECT_EQ(debe.mid(73, 10), (QStringList{"I", "1", "1", "", "", "100.00", "21.00", "21.00",
                                             "0.00", "0.00"}));
    // The credit line starts with F instead of FI and leaves the reference field empty.
    EXPECT_EQ(r[1].mid(0, 4), (QStringList{"F", "000", "7000000", ""}));
    // The credit's side is H, its amount keeps its sign as -12.50, and field 33 stays empty.
    EXPECT_EQ(r[1].mid(25, 9), (QStringList{"0", "5/3/2021", "FV/7", "", "\"Venta  con  comas   \"",
                                            "", "H", "-12.50", ""}));
    EXPECT_EQ(r[2][33], "IC");
    EXPECT_EQ(r[2].mid(54, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(r[2].mid(76, 3), (QStringList{"I", "1", "1"}));
    EXPECT_EQ(Pendientes(traspaso), 0);
}

TEST_F(Gextor, EveryDebitLineOfAnInvoiceWithItsPartyLineGetsItsDueDate)
{
    const int conVencimientos = factura(7, true);
    lineas(conVencimientos, 7);
    // The withholding line: a second debit line of the invoice, after its customer line.
    test::LineaTraspasoData retencion;
    retencion.traspaso = traspaso;
    retencion.facturaVenta = conVencimientos;
    retencion.documento = 7;
    retencion.cuentaContable = "4730000";
    retencion.importe = 15;
    m_fx->lineaTraspaso(retencion);
    // An invoice without its party's debit line (a credit note carried positive): no due date
    // on its debit lines, not even the earlier invoice's.
    const int abono = factura(8, true);
    retencion.facturaVenta = abono;
    retencion.documento = 8;
    retencion.cuentaContable = "7000000";
    m_fx->lineaTraspaso(retencion);

    const QList<QStringList> r = escribir();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].size(), 98);
    EXPECT_EQ(r[2].size(), 98);
    EXPECT_EQ(r[2][2], "4730000");
    EXPECT_EQ(r[2][33], "IC");
    EXPECT_EQ(r[2].mid(35, 8), r[0].mid(35, 8));   // the invoice's first due date and bank
    EXPECT_EQ(r[2][37], "5/4/2021");
    // Invoice 8's debit line takes the 101-field layout, with its due-date fields empty.
    EXPECT_EQ(r[3].size(), 101);
    EXPECT_EQ(r[3].mid(34, 20), QStringList(20, QString()));
}

TEST_F(Gextor, WithoutPortfolioTransferTheDebitTailIsIV)
{
    // With the company's sales portfolio transfer off, even an invoice with due dates gets 80
    // fields and the IV marker, with its VAT group at 55.
    m_fx->ejecutar("UPDATE EMPRESAS SET TRASPASOCARTERAVENTAS = '0'");
    lineas(factura(7, true), 7);
    const QList<QStringList> r = escribir();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].size(), 80);
    EXPECT_EQ(r[0][33], "IV");
    EXPECT_EQ(r[0].mid(55, 3), (QStringList{"I", "1", "1"}));
}

TEST_F(Gextor, PurchasesUseTheSupplierShortDatesAndTheExtensionInTheReference)
{
    test::FacturaData f;
    f.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
    test::VencimientoData v;
    v.fecha = QDate(2021, 4, 5);
    v.importe = 121;
    f.vencimientos = {v};
    const int compra = m_fx->facturaCompra(f).factura;
    test::LineaTraspasoData l;
    l.traspaso = traspaso;
    l.facturaCompra = compra;
    l.cuentaContable = "4000001";
    l.ampliacion = "AB123";
    l.documento = 9;
    l.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
    m_fx->lineaTraspaso(l);
    const QList<QStringList> r = escribir(TipoVentanaTraspaso::Compras);
    ASSERT_EQ(r.size(), 1);
    // Purchases write dates as zero-padded two-digit day, month and year, and build the reference
    // from the extension and the document number.
    EXPECT_EQ(r[0].mid(3, 2), (QStringList{"AB/9", "05/03/21"}));
    // Field 34 is 01, and the due date has no bank, so the bank field is ten zeros.
    EXPECT_EQ(r[0].mid(34, 9), (QStringList{"01", "", "", "05/04/21", "\"1/1\"", "", "121.00", "",
                                            "0000000000"}));
}

// An intra-community purchase has no VAT bases of its own: the VAT group of its debit lines
// carries the self-assessed ones its VAT lines were built from, second-hand goods left out.
TEST_F(Gextor, AnIntraCommunityPurchaseCarriesItsIntraCommunityBases)
{
    test::FacturaData f;
    f.bases.clear();
    const int compra = m_fx->compraIntracomunitaria(f, 2000);
    test::LineaTraspasoData l;
    l.traspaso = traspaso;
    l.facturaCompra = compra;
    l.cuentaContable = "4720003";
    l.importe = 420;
    l.extra = {{"COMUNITARIA", 1}};
    m_fx->lineaTraspaso(l);
    // The purchase portfolio transfer is turned off before writing, so the debit line gets the
    // short layout with its VAT group at 55. Its base 2000.00, rate 21.00 (420 / 2000) and quota
    // 420.00 sit at fields 60 to 62.
    m_fx->ejecutar("UPDATE EMPRESAS SET TRASPASOCARTERACOMPRAS = '0'");
    const QList<QStringList> r = escribir(TipoVentanaTraspaso::Compras);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].mid(55, 3), (QStringList{"I", "1", "1"}));
    EXPECT_EQ(r[0].mid(60, 15), (QStringList{"2000.00", "21.00", "420.00", "0.00", "0.00", "", "", "",
                                             "", "", "", "", "", "", ""}));
}

} // namespace
