/*
 * Writes the fixed-width transfer file of each window through Exportacion::GenerarFicheroAscii,
 * and checks the block-by-block line walks of ProveedorFilas that feed it. SetUp creates a bank
 * and a transfer. facturaVenta builds one sales invoice with two bases, two due dates and a
 * withholding, and linea builds a template line with the extra columns the windows store. escribir
 * writes the file and returns its records. falla and the failure tests check that a failing run
 * keeps the earlier file, shows one notice and leaves the pending count unchanged.
 */
#include "DiscoPequeno.h"
#include "EntornoEscritores.h"
#include "ProveedorFilas.h"
#include "Tevla5.h"
#include "TempFolder.h"

#include "seam/SilentAbort.h"
#include "ui/DirectoryEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString blancos(int n) { return QString(n, QLatin1Char(' ')); }
// Pads to n and, with truncation on, cuts anything longer: ajustar("ABCDEFGHIJKL", 10) gives
// "ABCDEFGHIJ".
QString ajustar(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }

// A zero amount in 16 positions with three decimals, as in the VAT slots and due-date amounts.
const QString kCeros = QStringLiteral("000000000000,000");
// An empty due-date slot: eight zero digits for the date, then a zero amount, 24 positions in all.
const QString kVtoCero = QStringLiteral("00000000") + kCeros;

QString vencimientosCero(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += kVtoCero;
    return s;
}

QStringList registros(const QByteArray& contenido)
{
    QStringList r = QString::fromLatin1(contenido).split(QStringLiteral("\r\n"));
    // Drops the piece after the final CR LF only when it is empty; an empty file gives an empty
    // list.
    if (!r.isEmpty() && r.back().isEmpty())
        r.removeLast();
    return r;
}

// Settings for a repetition run, which also writes lines that are already posted.
AjustesExportacion repeticion()
{
    AjustesExportacion a;
    a.Repeticion = true;
    return a;
}

class Tevla5 : public test::EntornoEscritores {
protected:
    void SetUp() override
    {
        EntornoEscritores::SetUp();
        banco = m_fx->banco();
        traspaso = m_fx->traspaso();
    }

    // A sales invoice number 7 of 5 March 2022 with two bases and two due dates (the first with
    // a bank).
    int facturaVenta()
    {
        test::FacturaData f;
        f.numero = 7;
        f.fecha = QDateTime(QDate(2022, 3, 5), QTime(0, 0));
        test::BaseIvaData segunda;
        segunda.baseImponible = 50;
        segunda.porcentajeIva = 10;
        segunda.porcentajeRecargo = 5.2;
        segunda.claseIva = 2;
        // The default first base shows in the record as 100 with 21 VAT. The second is 50 at 10%
        // with a 5.2% surcharge, giving 5 VAT and 2.6 surcharge.
        f.bases = {test::BaseIvaData{}, segunda};
        test::VencimientoData v1;
        v1.numero = 1;
        v1.fecha = QDate(2022, 4, 5);
        v1.importe = 100;
        v1.banco = banco;
        // The two due dates add up to the line's 183.6: 100 + 83.6.
        test::VencimientoData v2 = v1;
        v2.numero = 2;
        v2.fecha = QDate(2022, 5, 5);
        v2.importe = 83.6;
        v2.banco = 0;
        f.vencimientos = {v1, v2};
        f.porcentajeRetencion = 15;
        // 15 is 15% of the 100 base. TIPORETENCIONIRPF "A" shows as "A" in the withholding
        // overlay.
        f.importeRetencion = 15;
        f.extra = {{"TIPORETENCIONIRPF", "A"}};
        return m_fx->facturaVenta(f).factura;
    }

    test::LineaTraspasoData linea(int facturaVenta, int facturaCompra = 0)
    {
        test::LineaTraspasoData l;
        l.traspaso = traspaso;
        l.facturaVenta = facturaVenta;
        l.facturaCompra = facturaCompra;
        l.documento = 7;
        l.importe = 183.6;
        l.fecha = QDateTime(QDate(2022, 3, 5), QTime(0, 0));
        l.soportadoRepercutido = "R";
        // REGISTROIVA 12 shows as "000012", REGISTROCARTERA 34 as "000034" and TIPOCARTERA "7" as
        // "07". The bank account is what purchase records carry at 408.
        l.extra = {{"TIPOFACTURA", 1},       {"REGISTROIVA", 12},     {"REGISTROCARTERA", 34},
                   {"COBROSPAGOS", "C"},     {"TIPOCARTERA", "7"},    {"NOMBREIVA", "IVA REPERCUTIDO"},
                   {"CUENTACONTABLEBANCO", "5720001"}};
        return l;
    }

    // Writes the window's file and returns its records.
    QStringList escribir(TipoVentanaTraspaso tipo, const AjustesExportacion& ajustes = {})
    {
        // The file is named "TEVLA5.TXT" and is read back from the link folder once the write
        // ends.
        auto ventana = Ventana(tipo, traspaso, "TEVLA5.TXT");
        Exportacion::GenerarFicheroAscii(*ventana, tipo, ajustes);
        return registros(Contenido("TEVLA5.TXT"));
    }

    // Writes the sales file into `carpeta`/`fichero`, which fails: true when that gave one
    // notice naming the file and the cause `causa`, and nothing was marked.
    testing::AssertionResult falla(const QString& carpeta, const QString& fichero,
                                   const QString& causa)
    {
        // Only this run's notices count, and the pending count is taken first to compare
        // afterwards.
        m_avisos->vistas.clear();
        const int pendientes = Pendientes(traspaso);
        auto ventana = Ventana(TipoVentanaTraspaso::Ventas, traspaso, fichero);
        // Points the window's link folder at the given place.
        ventana->DirectoryEditEnlaceGeneral2->SetText(carpeta);
        try {
            Exportacion::GenerarFicheroAscii(*ventana, TipoVentanaTraspaso::Ventas, {});
            return testing::AssertionFailure() << "delivered";
        } catch (const ui::SilentAbort&) {
        }
        // The notice names the full path, then CR LF, then the cause.
        const QString esperado = QStringLiteral("Error al grabar el fichero ")
                                 + QDir(carpeta).filePath(fichero) + QStringLiteral("\r\n") + causa;
        if (m_avisos->vistas.size() != 1 || m_avisos->vistas[0].texto != esperado)
            return testing::AssertionFailure()
                   << (m_avisos->vistas.isEmpty() ? QString() : m_avisos->vistas[0].texto).toStdString();
        if (Pendientes(traspaso) != pendientes)
            return testing::AssertionFailure() << "lines marked";
        return testing::AssertionSuccess();
    }

    int banco = 0;
    int traspaso = 0;
};

TEST_F(Tevla5, SalesRecordsOfTheCustomerLineAndOfACreditLine)
{
    const int factura = facturaVenta();
    test::LineaTraspasoData cliente = linea(factura);
    m_fx->lineaTraspaso(cliente);
    test::LineaTraspasoData ventas = linea(factura);
    ventas.debeHaber = 1;
    ventas.cuentaContable = "7000000";
    ventas.nombreCuentaContable = "VENTAS DE MERCADERIAS";
    ventas.contrapartida = "4300001";
    ventas.importe = 150;
    // RETENCION 1 asks for the withholding overlay at the start of this record.
    ventas.extra.push_back({"RETENCION", 1});
    m_fx->lineaTraspaso(ventas);

    AjustesExportacion ajustes;
    ajustes.CuentaRetencion = "4730000";
    const QStringList r = escribir(TipoVentanaTraspaso::Ventas, ajustes);
    ASSERT_EQ(r.size(), 2);

    // Fields every record of this line pair shares after position 42.
    const QString comun = "00000007" "1" "000007" "01" " " "050322";
    const QString esperadoCliente =
        blancos(41) + "N" + comun + "D" + ajustar("4300001", 10) + ajustar("CLIENTE DEMO", 30) +
        "1 " + ajustar("Venta", 20) + blancos(20) + "0000000000183,60" + blancos(10) +
        "000000000" + "000012" + "R" + "FV" + "000007" + "050322" +
        ajustar("IVA REPERCUTIDO", 30) +
        // VAT slots: code, class, "N", blank, VAT %, surcharge % digits, base, VAT, surcharge.
        "11N 2100" "000000000100,000" "000000000021,000" + kCeros +
        "12N 1052" "000000000050,000" "000000000005,000" "000000000002,600" + blancos(56) +
        "000034" + "C" + QString::number(banco).rightJustified(10, '0') + "07" +
        "01" "050422" "000000000100,000" + "02" "050522" "000000000083,600" + vencimientosCero(10);
    EXPECT_EQ(r[0], esperadoCliente);

    // The revenue line: withholding overlay, counterpart, zero block with the line's VAT class.
    const QString esperadoVentas =
        blancos(12) + ajustar("4730000", 10) + "15" + "0000000000015,00" + "A" + "S" + comun + "H" +
        ajustar("7000000", 10) + ajustar("VENTAS DE MERCADERIAS", 30) + "1 " + ajustar("Venta", 20) +
        blancos(20) + "0000000000150,00" + ajustar("4300001", 10) + "000000000" + "000012" + "R" +
        "FV" + "000007" + "050322" + ajustar("IVA REPERCUTIDO", 30) +
        ("01  0000" + kCeros + kCeros + kCeros).repeated(3) + "000034" + blancos(13) +
        vencimientosCero(12);
    EXPECT_EQ(r[1], esperadoVentas);
    EXPECT_EQ(Pendientes(traspaso), 0);
}

TEST_F(Tevla5, SalesBlockChoiceAndPortfolioDetails)
{
    const int factura = facturaVenta();
    struct Caso {
        int debeHaber;
        QString contrapartida;
        QString tipoCartera;
        QString diario;
        bool cartera;
        QString tipo;   // positions 421-422 when it carries the portfolio block
        QString posiciones58;
    };
    // Each row gives the stored side, counterpart, TIPOCARTERA and journal, and the fields
    // expected. TIPOCARTERA "X" gives type "01", and "123" is cut to "12". The journal "" or "1"
    // gives "01", and "123" is cut to "12". A counterpart "5720001" or "abono" drops the portfolio
    // block, while "Abono" keeps it.
    const Caso casos[] = {
        {0, "", "X", "", true, "01", "01"},
        {0, "", "0", "1", true, "00", "01"},
        {0, "", "123", "02", true, "12", "02"},
        {0, "5720001", "7", "123", false, "", "12"},
        {1, "Abono", "7", "01", true, "07", "01"},
        {1, "abono", "7", "01", false, "", "01"},
    };
    for (const Caso& c : casos) {
        test::LineaTraspasoData l = linea(factura);
        l.debeHaber = c.debeHaber;
        l.contrapartida = c.contrapartida;
        // Appended after the template's "7". The expectations show the appended value is the one
        // used: "0" gives "00", not "07".
        l.extra.push_back({"TIPOCARTERA", c.tipoCartera});
        l.extra.push_back({"NUMERODIARIO", c.diario});
        m_fx->lineaTraspaso(l);
    }
    const QStringList r = escribir(TipoVentanaTraspaso::Ventas);
    ASSERT_EQ(r.size(), std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(r[i].size(), RegistroTevla5::kLongitud);
        EXPECT_EQ(r[i].mid(57, 2), casos[i].posiciones58);
        // The two positions at 236 read "11" when the record carries the portfolio block and "01"
        // when it does not.
        EXPECT_EQ(r[i].mid(235, 2), casos[i].cartera ? "11" : "01");
        if (casos[i].cartera) {
            EXPECT_EQ(r[i].mid(420, 2), casos[i].tipo);
        }
    }
}

// The sales walk holds the lines of a block of invoices at a time and reads their invoices'
// data with the block: each line still gets its invoice's withholding data, VAT bases and due
// dates, in their order, across the blocks' edges (an invoice whose lines are apart, one with
// more bases than the slots); a line whose invoice is missing or unnamed is left out, as the
// joined walk leaves it out.
TEST_F(Tevla5, SalesLinesWalkedInBlocksOfInvoicesGetTheirOwnInvoiceData)
{
    const int dosBases = facturaVenta();
    test::FacturaData f;
    f.numero = 8;
    // Four bases of 10, 20, 30 and 40: more than the slots.
    f.bases.resize(4);
    for (std::size_t i = 0; i < f.bases.size(); ++i)
        f.bases[i].baseImponible = 10.0 * static_cast<double>(i + 1);
    f.vencimientos = {};
    const int cuatroBases = m_fx->facturaVenta(f).factura;
    f.numero = 9;
    // A base whose VAT type is gone is left out; a due date's bank comes with its own columns.
    test::BaseIvaData sinTipo;
    sinTipo.tipoIva = 999999;
    f.bases = {test::BaseIvaData{}, sinTipo};
    test::VencimientoData segundo;
    segundo.numero = 2;
    segundo.importe = 21;
    test::VencimientoData primero;
    primero.importe = 100;
    primero.banco = m_fx->banco();
    f.vencimientos = {segundo, primero};
    f.porcentajeRetencion = 7;
    f.importeRetencion = 7;
    const int otra = m_fx->facturaVenta(f).factura;
    const int inexistente = otra + 1;
    // Eight lines. The missing invoice and invoice 0 are left out, leaving six, and invoice 7's
    // lines come both together and apart.
    for (const int factura : {dosBases, dosBases, cuatroBases, inexistente, otra, 0, dosBases, cuatroBases})
        m_fx->lineaTraspaso(linea(factura));

    // Joins the named columns of every row with blanks.
    const auto texto = [](const std::vector<Fila>& filas, std::initializer_list<const char*> columnas) {
        QStringList r;
        for (const Fila& fila : filas)
            for (const char* c : columnas)
                r << fila.Texto(QLatin1String(c));
        return r.join(QLatin1Char(' '));
    };
    // A line's own columns, then its invoice's bases, then its due dates with their bank,
    // separated by " | ".
    const auto datos = [&](ProveedorFilas& p, const Fila& l) {
        const int factura = l.Entero(QStringLiteral("FACTURAVENTA"));
        return texto({l}, {"IDLINEASTRASPASOCONTABLE", "FACTURAVENTA", "PORCENTAJERETENCION",
                           "IMPORTERETENCION", "TIPORETENCIONIRPF"})
               + " | " + texto(p.BasesIvaVenta(factura),
                               {"IDBASESFACTURAVENTA", "BASEIMPONIBLE", "IMPORTEIVA", "CODIGO_IVA_CONTA_VENTA"})
               + " | " + texto(p.GirosVenta(factura), {"NUMEROVTO", "FECHAVTO", "IMPORTEVTO", "BANCOREMESA",
                                                       "CODIGOBANCO", "CUENTACONTABLEBANCO", "NOMBREBANCO"});
    };
    ConsultaLineas consulta;
    consulta.IdTraspaso = traspaso;
    consulta.Lineas = LineasLeidas::ConFacturaVenta;
    // Invoice columns read with each line.
    consulta.ColumnasFactura = {QStringLiteral("PORCENTAJERETENCION"), QStringLiteral("IMPORTERETENCION"),
                                QStringLiteral("TIPORETENCIONIRPF")};
    QStringList esperados;
    ProveedorFilas sola(Datos->IBDatabase, Datos->Transaccion);
    // The reference: the plain walk, reading each invoice's data line by line.
    sola.RecorrerLineas(consulta, [&](const Fila& l) { esperados << datos(sola, l); });
    ASSERT_EQ(esperados.size(), 6);
    // The two invoices' data differ, so data landing on the wrong line would show.
    ASSERT_NE(esperados[0].section(" | ", 1), esperados[2].section(" | ", 1));
    // The invoice of both bases shows one, and its first due date's bank.
    ASSERT_EQ(esperados[3].section(" | ", 1, 1).count(QLatin1Char(' ')), 3);
    ASSERT_EQ(esperados[3].section(" | ", 2).section(' ', 4, 4), "01");

    // One invoice per block, two per block, and all in one block; each must give the reference
    // list.
    for (const std::size_t porBloque : {1, 2, 100}) {
        SCOPED_TRACE(porBloque);
        ProveedorFilas proveedor(Datos->IBDatabase, Datos->Transaccion);
        QStringList leidos;
        proveedor.RecorrerLineasPorFacturasVenta(
            consulta, [&](const Fila& l) { leidos << datos(proveedor, l); }, porBloque);
        EXPECT_EQ(leidos, esperados);
    }
}

// The same for purchase invoices: their bases (ordinary and intra-community), forecasts and
// the bank of the first forecast's payment document.
TEST_F(Tevla5, PurchaseLinesWalkedInBlocksOfInvoicesGetTheirOwnInvoiceData)
{
    test::FacturaData f;
    f.numero = 3;
    test::BaseIvaData sinTipo;
    sinTipo.tipoIva = 999999;
    f.bases = {test::BaseIvaData{}, sinTipo};
    test::VencimientoData segunda;
    segunda.numero = 2;
    segunda.importe = 21;
    test::VencimientoData primera;
    primera.importe = 100;
    f.vencimientos = {segunda, primera};
    f.porcentajeRetencion = 7;
    f.importeRetencion = 7;
    const test::FacturaIds pagada = m_fx->facturaCompra(f);
    test::DocumentoPagoData pago;
    pago.banco = banco;
    // Only the forecast at index 1 goes to the payment document whose bank is expected.
    pago.previsiones = {pagada.vencimientos.at(1)};
    m_fx->documentoPago(pago);
    // Resets the struct so the next invoices get the default bases and forecasts.
    f = {};
    f.numero = 4;
    const int intracomunitaria = m_fx->compraIntracomunitaria(f, 3000);
    f.numero = 5;
    f.vencimientos = {};
    const int sinPrevisiones = m_fx->facturaCompra(f).factura;
    // An id above every invoice made here, so no invoice has it.
    const int inexistente = std::max({pagada.factura, intracomunitaria, sinPrevisiones}) + 1;
    // Seven lines; the missing invoice and invoice 0 are left out, leaving five.
    for (const int factura : {pagada.factura, intracomunitaria, pagada.factura, inexistente,
                              sinPrevisiones, 0, intracomunitaria})
        m_fx->lineaTraspaso(linea(0, factura));

    const auto texto = [](const std::vector<Fila>& filas, std::initializer_list<const char*> columnas) {
        QStringList r;
        for (const Fila& fila : filas)
            for (const char* c : columnas)
                r << fila.Texto(QLatin1String(c));
        return r.join(QLatin1Char(' '));
    };
    const auto datos = [&](ProveedorFilas& p, const Fila& l) {
        const int factura = l.Entero(QStringLiteral("FACTURACOMPRA"));
        const std::initializer_list<const char*> base = {"BASEIMPONIBLE", "IMPORTEIVA", "CODIGO_IVA_CONTA_ISP"};
        return texto({l}, {"IDLINEASTRASPASOCONTABLE", "FACTURACOMPRA", "PORCENTAJERETENCION",
                           "NUMEROFACTURAPROVEEDOR"})
               + " | " + texto(p.BasesIvaCompra(factura), base) + " "
               + texto(p.BasesIvaCompra(factura), {"CODIGO_IVA_CONTA_COMPRA", "CODIGO_RECIVA_CONTA_COMPRA"})
               + " | " + texto(p.BasesIvaCompraIntracom(factura), base) + " "
               + texto(p.BasesIvaCompraIntracom(factura), {"CODIGO_IVA_CONTA_INTRA"})
               + " | " + texto(p.PrevisionesPago(factura), {"NUMEROVENCIMIENTO", "FECHA", "IMPORTEPREVISION",
                                                            "DOCUMENTOPAGO", "OBSERVACIONES"})
               + " | " + QString::number(p.BancoDocumentoPago(factura));
    };
    ConsultaLineas consulta;
    consulta.IdTraspaso = traspaso;
    consulta.Lineas = LineasLeidas::ConFacturaCompra;
    consulta.ColumnasFactura = {QStringLiteral("PORCENTAJERETENCION"), QStringLiteral("NUMEROFACTURAPROVEEDOR")};
    QStringList esperados;
    ProveedorFilas sola(Datos->IBDatabase, Datos->Transaccion);
    sola.RecorrerLineas(consulta, [&](const Fila& l) { esperados << datos(sola, l); });
    ASSERT_EQ(esperados.size(), 5);
    // The paid invoice shows one base (the other has no VAT type), its forecasts in number
    // order and its payment document's bank; the intra-community one only its own base.
    ASSERT_EQ(esperados[0].section(" | ", 1, 1).count(QLatin1Char(' ')), 4);
    // The forecast numbered 1 comes first, though it was stored second.
    ASSERT_EQ(esperados[0].section(" | ", 3, 3).section(' ', 0, 0), "1");
    ASSERT_EQ(esperados[0].section(" | ", 4), QString::number(banco));
    ASSERT_FALSE(esperados[1].section(" | ", 2, 2).trimmed().isEmpty());

    for (const std::size_t porBloque : {1, 2, 100}) {
        SCOPED_TRACE(porBloque);
        ProveedorFilas proveedor(Datos->IBDatabase, Datos->Transaccion);
        QStringList leidos;
        proveedor.RecorrerLineasPorFacturasCompra(
            consulta, [&](const Fila& l) { leidos << datos(proveedor, l); }, porBloque);
        EXPECT_EQ(leidos, esperados);
    }
}

TEST_F(Tevla5, PurchaseRecordTakesTheSupplierNumberOverTheWithholdingAccount)
{
    test::FacturaData f;
    f.numero = 7;
    f.fecha = QDateTime(QDate(2022, 3, 5), QTime(0, 0));
    f.bases[0].porcentajeRecargo = 5.2;
    // The supplier number is longer than its 12 positions.
    f.numeroFacturaProveedor = "PROV-2022-0007";
    f.porcentajeRetencion = 15;
    f.importeRetencion = 15;
    test::VencimientoData v;
    v.fecha = QDate(2022, 4, 5);
    v.importe = 126.2;
    f.vencimientos = {v};
    const int factura = m_fx->facturaCompra(f).factura;
    test::LineaTraspasoData l = linea(0, factura);
    l.debeHaber = 1;
    l.cuentaContable = "4000001";
    l.serie = "FCOM";
    l.extra.push_back({"RETENCION", 1});
    m_fx->lineaTraspaso(l);
    test::LineaTraspasoData sinFactura = linea(0, 0);
    m_fx->lineaTraspaso(sinFactura);

    AjustesExportacion ajustes;
    ajustes.CuentaRetencion = "4751000";
    const QStringList r = escribir(TipoVentanaTraspaso::Compras, ajustes);
    ASSERT_EQ(r.size(), 1);
    // A blank and "PROV-2022-00" fill 13 positions. The 13th overwrites the first digit of the
    // withholding account "4751000", leaving "751000   ". The blank before "S" is the withholding
    // type, which this invoice does not set.
    EXPECT_EQ(r[0].left(42).toStdString(),
              " PROV-2022-00" "751000   " "15" "0000000000015,00" " S");
    // The two-position series field holds "OM" from "FCOM".
    EXPECT_EQ(r[0].mid(191, 2), "OM");
    // 100 base, 21 VAT and 5.2 surcharge (5.2% of 100).
    EXPECT_EQ(r[0].mid(235, 56), "11NS2105" "000000000100,000" "000000000021,000" "000000000005,200");
    EXPECT_EQ(r[0].mid(403, 19), "000034" "C" "5720001   " "07");
    // One forecast of 126.2: 100 + 21 + 5.2.
    EXPECT_EQ(r[0].mid(422, 24), "01" "050422" "000000000126,200");
    // The line without a purchase invoice is not written, and stays pending.
    EXPECT_EQ(Pendientes(traspaso), 1);
}

TEST_F(Tevla5, CashAndRemittanceWindowsDifferOnlyWhereTheirVariantSays)
{
    const int factura = facturaVenta();
    test::LineaTraspasoData debe = linea(factura);
    debe.ampliacion = "X";
    // NUMEROFACTURA 55 is taken only by the payments window.
    debe.extra.push_back({"NUMEROFACTURA", 55});
    m_fx->lineaTraspaso(debe);
    test::LineaTraspasoData haber = debe;
    haber.debeHaber = 1;
    m_fx->lineaTraspaso(haber);

    const QString bancoGiro = QString::number(banco).rightJustified(10, '0');
    struct Caso {
        TipoVentanaTraspaso tipo;
        QString pos1;
        QString numero;    // 52-57 and 194-199
        QString importe;   // 150-165
        QString serie;     // 192-193
        QString banco;     // 411-420
    };
    // Only Pagos writes the amount with three decimals. Only CobrosDirectos puts "C" first in the
    // credit record. Pagos and CobrosDirectos put the extension "X" in the series field.
    // Collection windows carry the due date's bank, while payment windows leave it blank.
    const Caso casos[] = {
        {TipoVentanaTraspaso::Pagos, " ", "000055", "000000000183,600", "X ", blancos(10)},
        {TipoVentanaTraspaso::CobrosDirectos, "C", "000007", "0000000000183,60", "X ", bancoGiro},
        {TipoVentanaTraspaso::Remesas, " ", "000007", "0000000000183,60", "  ", bancoGiro},
        {TipoVentanaTraspaso::PartesCobro, " ", "000007", "0000000000183,60", "  ", bancoGiro},
        {TipoVentanaTraspaso::RemesasPagos, " ", "000007", "0000000000183,60", "  ", blancos(10)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.tipo));
        const QStringList r = escribir(c.tipo, repeticion());
        ASSERT_EQ(r.size(), 2);
        const QString& d = r[0];
        const QString& h = r[1];
        EXPECT_EQ(d.left(1), " ");
        EXPECT_EQ(h.left(1), c.pos1);
        EXPECT_EQ(d.mid(51, 6), c.numero);
        EXPECT_EQ(d.mid(193, 6), c.numero);
        EXPECT_EQ(d.mid(149, 16), c.importe);
        EXPECT_EQ(d.mid(191, 2), c.serie);
        // The debit record has no VAT block, and the credit record has one zero slot.
        EXPECT_EQ(d.mid(235, 168), blancos(168));
        EXPECT_EQ(d.mid(403, 19), "000034C" + c.banco + "01");
        EXPECT_EQ(d.mid(422), vencimientosCero(12));
        EXPECT_EQ(h.mid(235, 56), "0   0000" + kCeros + kCeros + kCeros);
    }
    // Repetitions mark nothing.
    EXPECT_EQ(Pendientes(traspaso), 2);
}

TEST_F(Tevla5, ARepetitionWritesPostedLinesToo)
{
    const int factura = facturaVenta();
    test::LineaTraspasoData l = linea(factura);
    // Status 1 is a line already posted; only a repetition writes it.
    l.status = 1;
    m_fx->lineaTraspaso(l);
    EXPECT_EQ(escribir(TipoVentanaTraspaso::Ventas).size(), 0);
    EXPECT_EQ(escribir(TipoVentanaTraspaso::Ventas, repeticion()).size(), 1);
}

TEST_F(Tevla5, FailuresLeaveNoPartialFileAndMarkNothing)
{
    const int factura = facturaVenta();
    m_fx->lineaTraspaso(linea(factura));
    test::LineaTraspasoData enorme = linea(factura);
    enorme.documento = 8;
    // "-1234567890123,00" needs 17 positions, one more than the 16 of the field.
    enorme.importe = -1234567890123.0;   // thirteen digits and a sign in 16 positions
    m_fx->lineaTraspaso(enorme);
    {
        QFile anterior(QDir(m_enlace).filePath("TEVLA5.TXT"));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("ANTERIOR\r\n");
    }
    auto ventana = Ventana(TipoVentanaTraspaso::Ventas, traspaso, "TEVLA5.TXT");
    EXPECT_THROW(Exportacion::GenerarFicheroAscii(*ventana, TipoVentanaTraspaso::Ventas, {}),
                 ui::SilentAbort);
    // The earlier content is intact and no other file is left in the link folder.
    EXPECT_EQ(Contenido("TEVLA5.TXT"), "ANTERIOR\r\n");
    EXPECT_EQ(FicherosEnlace(), QStringList{"TEVLA5.TXT"});
    // Neither line is marked, not even the one that formatted correctly.
    EXPECT_EQ(Pendientes(traspaso), 2);
    ASSERT_EQ(m_avisos->vistas.size(), 1);
    // The notice names invoice and document as "id/8" and shows the amount with thousands points.
    EXPECT_TRUE(m_avisos->vistas[0].texto.contains(
        "Documento " + QString::number(factura) + "/8: El importe -1.234.567.890.123,00 no cabe en 16 posiciones"))
        << m_avisos->vistas[0].texto.toStdString();

    // A link folder that cannot hold the file.
    m_avisos->vistas.clear();
    // The link folder now points at an existing file, so the file cannot be created inside it.
    ventana->DirectoryEditEnlaceGeneral2->SetText(QDir(m_enlace).filePath("TEVLA5.TXT"));
    EXPECT_THROW(Exportacion::GenerarFicheroAscii(*ventana, TipoVentanaTraspaso::Ventas, {}),
                 ui::SilentAbort);
    EXPECT_EQ(Pendientes(traspaso), 2);
    ASSERT_EQ(m_avisos->vistas.size(), 1);
    EXPECT_TRUE(m_avisos->vistas[0].texto.startsWith("Error al grabar el fichero "));
    EXPECT_FALSE(m_avisos->vistas[0].texto.contains("Proceso de traspaso terminado"));
}

} // namespace

namespace {

TEST_F(Tevla5, TheNoticeTellsTheCauseInSpanishAndMarksNothing)
{
    m_fx->lineaTraspaso(linea(facturaVenta()));
    // A folder with the file's name must be reported by its own cause and left in place.
    QDir(m_enlace).mkdir(QStringLiteral("CARPETA.TXT"));
    EXPECT_TRUE(falla(m_enlace, QStringLiteral("CARPETA.TXT"),
                      QStringLiteral("Hay una carpeta con el nombre del fichero")));
    EXPECT_TRUE(QFileInfo(QDir(m_enlace).filePath(QStringLiteral("CARPETA.TXT"))).isDir());
    EXPECT_TRUE(falla(m_carpeta.file(QStringLiteral("no-existe")), QStringLiteral("TEVLA5.TXT"),
                      QStringLiteral("No existe la carpeta o el fichero")));
    // A link folder nobody may write in: root meets its immutable mark, anyone else its rights.
    const QString cerrada = m_carpeta.file(QStringLiteral("cerrada"));
    ASSERT_TRUE(QDir().mkpath(cerrada));
    ASSERT_TRUE(test::freezeFolder(cerrada, true));
    EXPECT_TRUE(falla(cerrada, QStringLiteral("TEVLA5.TXT"),
                      QStringLiteral("No tiene permiso para escribir en esa carpeta o sobre ese fichero")));
    ASSERT_TRUE(test::freezeFolder(cerrada, false));
    // The failed write left no file in the folder.
    EXPECT_TRUE(QDir(cerrada).isEmpty());
    // A 304-character file name gives the name-too-long cause.
    EXPECT_TRUE(falla(m_enlace, QString(300, u'N') + QStringLiteral(".TXT"),
                      QStringLiteral("El nombre del fichero o de la carpeta es demasiado largo")));
}

TEST_F(Tevla5, AFullDiskIsToldInSpanishAndMarksNothing)
{
    m_fx->lineaTraspaso(linea(facturaVenta()));
    const QString lleno = m_carpeta.file(QStringLiteral("lleno"));
    // A small disk mounted on the folder; Llenar fills it up.
    test::DiscoPequeno disco(lleno);
    if (!disco.Montado())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    ASSERT_TRUE(disco.Llenar());
    EXPECT_TRUE(falla(lleno, QStringLiteral("TEVLA5.TXT"),
                      QStringLiteral("No queda espacio libre en el disco")));
    // Only the filler file remains, hidden files included, so no partial or temporary file was
    // left behind.
    EXPECT_EQ(QDir(lleno).entryList(QDir::Files | QDir::Hidden), QStringList{"relleno"});
}

} // namespace
