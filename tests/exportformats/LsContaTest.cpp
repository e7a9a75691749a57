/*
 * Writes a sales transfer to a fixed-width text file through Exportacion::GenerarFicheroLsConta
 * and checks it record by record. The fixture stores invoices, each with a customer line and a
 * revenue line, in one transfer. escribir writes the file with fixed settings and returns its
 * non-empty CR LF records. Each test then checks the two-letter record types in order, the width
 * of each type and fields at fixed positions.
 */
#include "EntornoEscritores.h"
#include "LsConta.h"

namespace {

class LsConta : public test::EntornoEscritores {
protected:
    void SetUp() override
    {
        EntornoEscritores::SetUp();
        traspaso = m_fx->traspaso();
    }

    // Builds a sales invoice dated 5 March 2021 with the given number, party and VAT regime.
    // Without conVencimiento its due dates are cleared.
    int factura(int numero, int cliente, bool conVencimiento, int regimen = 0)
    {
        test::FacturaData f;
        f.numero = numero;
        f.tercero = cliente;
        f.regimenIva = regimen;
        f.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
        if (!conVencimiento)
            f.vencimientos.clear();
        return m_fx->facturaVenta(f).factura;
    }

    void lineas(int factura, int numero, const QString& cuentaCliente = "4300001")
    {
        test::LineaTraspasoData l;
        l.traspaso = traspaso;
        l.facturaVenta = factura;
        l.documento = numero;
        l.cuentaContable = cuentaCliente;
        l.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
        m_fx->lineaTraspaso(l);
        l.debeHaber = 1;
        l.cuentaContable = "7000000";
        l.nombreCuentaContable = "VENTAS";
        l.importe = 100;
        // A null journal number still ends up as journal "01" in the record.
        l.extra = {{"NUMERODIARIO", QVariant()}};
        m_fx->lineaTraspaso(l);
    }

    QStringList escribir()
    {
        // No file name is given to the window; the name comes from FicheroLsConta plus ".TXT".
        auto ventana = Ventana(TipoVentanaTraspaso::Ventas, traspaso, QString());
        AjustesExportacion a;
        a.FicheroLsConta = "LSCONTA";
        a.CodigoEmpresaContable = "000123";
        a.EjercicioLsConta = "2021";
        a.FechaCabecera = QDate(2021, 6, 30);
        Exportacion::GenerarFicheroLsConta(*ventana, a);
        // Any notice other than the end-of-process one means the run reported a problem.
        for (const test::Notificacion& n : m_avisos->vistas)
            EXPECT_TRUE(n.texto.startsWith("Proceso de traspaso terminado")) << n.texto.toStdString();
        QStringList r = QString::fromLatin1(Contenido("LSCONTA.TXT")).split("\r\n");
        // Drops every empty piece, including the one after the final CR LF.
        r.removeAll(QString());
        return r;
    }

    int traspaso = 0;
};

TEST_F(LsConta, RecordsOfAnInvoiceItsDueDateAndEveryClient)
{
    test::TerceroData otro;
    otro.codigo = "0000002";
    otro.razonSocial = "OTRO CLIENTE S.L.";
    otro.nif = "B87654321";
    // The address holds a CR LF. In this field the break disappears, giving "CALLENUEVA 2".
    otro.extra = {{"DIRECCION", "CALLE\r\nNUEVA 2"}};
    const int otroCliente = m_fx->cliente(otro);
    test::RegimenIvaData recargo;
    recargo.codigo = "REC";
    recargo.tipoRegimenIva = 2;
    const int regimenRecargo = m_fx->regimenIva(recargo);
    lineas(factura(7, 0, true), 7);
    lineas(factura(8, otroCliente, false, regimenRecargo), 8, "4300002");

    const QStringList r = escribir();
    QStringList tipos;
    for (const QString& registro : r)
        tipos << registro.left(2);
    // Header, then one CR, one LR and two LA per invoice. Then a PC record only for the first
    // invoice, which keeps its due date, and one IC per client.
    EXPECT_EQ(tipos, (QStringList{"IP", "CR", "LR", "LA", "LA", "CR", "LR", "LA", "LA", "PC", "IC", "IC"}));
    // The header ends with FechaCabecera as ddMMyyyy and EjercicioLsConta.
    EXPECT_EQ(r[0], "IP" + QString("DRAVENA5SQL").leftJustified(20) + "30062021" "PENDIENTE" "0001" "2021");
    // Fixed width of each record type after the header.
    const std::pair<QString, int> longitudes[] = {{"CR", 230}, {"LR", 77}, {"LA", 109}, {"PC", 163}, {"IC", 278}};
    for (const QString& registro : r.mid(1)) {
        for (const auto& [tipo, longitud] : longitudes) {
            if (registro.startsWith(tipo)) {
                EXPECT_EQ(registro.size(), longitud) << registro.toStdString();
            }
        }
    }

    // The revenue line of the second invoice: its client's name, its regime code, journal "01".
    EXPECT_EQ(r[8], "LA" "05032021" + QString("7000000").leftJustified(12) + "952" +
                        QString("FV8").leftJustified(12) + QString("CLIENTE DEMO").leftJustified(40) +
                        "H" "01" "0000000100,00" "05032021" "      " "9" "N");
    // The due date of the first invoice keeps that invoice's code, not the last one's.
    EXPECT_EQ(r[9].mid(0, 15), "PC" + QString("4300001").leftJustified(12) + "6");
    // Both clients have their IC record (by client id: the other client was made first), the
    // other one without due dates; no country is Spain.
    EXPECT_EQ(r[11].mid(2, 12), QString("4300001").leftJustified(12));
    EXPECT_EQ(r[10].mid(2, 12 + 60 + 15), QString("4300002").leftJustified(12) +
                                               QString("OTRO CLIENTE S.L.").leftJustified(60) +
                                               QString("B87654321").leftJustified(15));
    EXPECT_EQ(r[10].mid(91, 40), QString("CALLENUEVA 2").leftJustified(40));
    EXPECT_EQ(r[10].mid(177, 3), "ES1");
    // A normal run marks every line it wrote, leaving none pending.
    EXPECT_EQ(Pendientes(traspaso), 0);
}

// A line break typed inside a text becomes a blank: every record keeps its width. The client's
// company name fills the 60 positions of its field.
TEST_F(LsConta, TextsWithLineBreaksNeverSplitARecordAndTheNameKeepsSixtyCharacters)
{
    test::TerceroData cliente;
    cliente.codigo = "0000009";
    // A 66-character company name, cut to its first 60 in the IC record.
    cliente.razonSocial = QString("DISTRIBUCIONES DEL NORTE Y DEL SUR DE LA PENINSULA IBERICA S.A. 65");
    const int idCliente = m_fx->cliente(cliente);
    test::FacturaData f;
    f.numero = 7;
    f.tercero = idCliente;
    f.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
    test::VencimientoData v;
    // Each of CR and LF becomes a blank here, so "PAGO\r\nURGENTE" turns into "PAGO  URGENTE" and
    // keeps the PC record at 163.
    v.extra = {{"OBSERVACIONES", "PAGO\r\nURGENTE"}};
    f.vencimientos = {v};
    const int factura = m_fx->facturaVenta(f).factura;
    test::LineaTraspasoData l;
    l.traspaso = traspaso;
    l.facturaVenta = factura;
    l.documento = 7;
    l.fecha = QDateTime(QDate(2021, 3, 5), QTime(0, 0));
    // A lone LF becomes one blank. The CR record joins concept and extension into "VentaFV/7
    // NORTE" at 83 in 40.
    l.ampliacion = "FV/7\nNORTE";
    m_fx->lineaTraspaso(l);

    const QStringList r = escribir();
    QStringList tipos;
    for (const QString& registro : r)
        tipos << registro.left(2);
    ASSERT_EQ(tipos, (QStringList{"IP", "CR", "LR", "LA", "PC", "IC"}));
    EXPECT_EQ(r[1].size(), 230);
    EXPECT_EQ(r[1].mid(83, 40), QString("VentaFV/7 NORTE").leftJustified(40));
    EXPECT_EQ(r[4].size(), 163);
    EXPECT_EQ(r[4].mid(64, 40), QString("PAGO  URGENTE").leftJustified(40));
    EXPECT_EQ(r[5].size(), 278);
    EXPECT_EQ(r[5].mid(14, 60), cliente.razonSocial.left(60));
}

} // namespace
