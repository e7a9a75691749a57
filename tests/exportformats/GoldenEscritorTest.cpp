/*
 * Writes a transfer's fixed-width record files (.FAC invoices, .VEN due dates, .ASI entries, .CUE
 * accounts) into a link folder and reads them back position by position. The fixture stores
 * transfer lines in the test database through m_fx, all on one transfer. It also fills
 * AjustesGolden with a folder, a short name, a first entry number and the portfolio on. escribir
 * runs EscribirFicherosGolden for one window's variant over a fresh ProveedorFilas and returns the
 * ids of the lines written, and fichero reads one file back. A test can change m_ajustes and call
 * escribir again; the second run rewrites the files in place.
 */
#include "Formateadores.h"
#include "GestionPrueba.h"
#include "FicheroTexto.h"
#include "GoldenEscritor.h"
#include "ProveedorFilas.h"
#include "VariantesExportacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

using test::LineaTraspasoData;

// Reads a file as Latin-1 records split on CR LF. A missing or unreadable file yields the single
// record "<no existe>", so a check on it fails instead of looking empty.
QStringList registros(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no existe>")};
    QStringList r = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // "A\r\nB\r\n" splits into {"A", "B", ""}, so this drops the trailing piece. An empty file
    // splits into {""} and becomes an empty list, which the isEmpty checks rely on.
    r.removeLast();   // after the last CR LF
    return r;
}

class GoldenEscritor : public GestionPrueba {
protected:
    // The base SetUp runs first because it provides m_fx and m_carpeta. AsientoInicial "100" makes
    // the first entry "000100", and Cartera on makes the .VEN file get records.
    void SetUp() override
    {
        GestionPrueba::SetUp();
        m_traspaso = m_fx->traspaso();
        m_ajustes.CarpetaEnlace = m_carpeta.file(QStringLiteral("enlace"));
        QDir().mkpath(m_ajustes.CarpetaEnlace);
        m_ajustes.NombreCorto = QStringLiteral("DEMO");
        m_ajustes.AsientoInicial = QStringLiteral("100");
        m_ajustes.Cartera = true;
    }
    // Forces the fixture's transfer onto the line, so reassigning m_traspaso sends later lines to
    // another transfer. Returns the new line's id.
    int linea(LineaTraspasoData d)
    {
        d.traspaso = m_traspaso;
        return m_fx->lineaTraspaso(d);
    }
    // A purchase line: origin "C", the purchase invoice id and the account, side and amount given,
    // plus optional extra columns.
    int lineaCompra(int factura, const char* cuenta, int debeHaber, double importe,
                    const test::Columnas& extra = {})
    {
        LineaTraspasoData d;
        d.facturaCompra = factura;
        d.origenDatos = "C";
        d.cuentaContable = cuenta;
        d.debeHaber = debeHaber;
        d.importe = importe;
        d.extra = extra;
        return linea(d);
    }
    // Builds a new row provider on the test's database and transaction for each call, so it sees
    // the lines stored so far. Returns the ids of the lines written.
    std::vector<int> escribir(TipoVentanaTraspaso ventana)
    {
        ProveedorFilas filas(m_database, m_transaction);
        return EscribirFicherosGolden(Variante(ventana).Golden, m_ajustes, filas, m_traspaso, {});
    }
    // The path comes from the current settings, so after CarpetaEnlace changes this reads the file
    // in the new folder.
    QStringList fichero(const char* extension) const
    {
        return registros(FicheroGolden(m_ajustes, extension));
    }

    int m_traspaso = 0;
    AjustesGolden m_ajustes;
};

TEST_F(GoldenEscritor, VentasUnaFacturaYUnosVencimientosPorFacturaConElNifDeCadaLinea)
{
    // Invoice a keeps the fixture's default party, whose tax id is expected to be A12345678.
    // Invoice b gets its own customer.
    const int a = m_fx->facturaVenta().factura;
    test::TerceroData otro;
    otro.codigo = "0000002";
    otro.nif = "B99999999";
    test::FacturaData fb;
    fb.numero = 2;
    fb.tercero = m_fx->cliente(otro);
    test::VencimientoData v1, v2;
    v2.numero = 2;
    v2.fecha = QDate(2022, 3, 31);
    // Stored out of order on purpose. The .VEN file must list them by number: the default one
    // first, then number 2 of 31 March.
    fb.vencimientos = {v2, v1};
    const int b = m_fx->facturaVenta(fb).factura;
    auto l = [&](int factura, const char* cuenta, int debeHaber) {
        LineaTraspasoData d;
        d.facturaVenta = factura;
        d.cuentaContable = cuenta;
        d.debeHaber = debeHaber;
        // Only the customer line (an account starting with 43) carries COBROSPAGOS "C".
        if (d.cuentaContable.startsWith(QLatin1String("43")))
            d.extra = {{"COBROSPAGOS", "C"}};   // the customer line, as the window stores it
        return linea(d);
    };
    const int primera = l(a, "4300001", 0);
    l(a, "4751000", 0);   // a withholding: a second debit line of the same invoice
    l(a, "7000000", 1);
    l(b, "4300002", 0);
    l(b, "7000000", 1);

    const auto ids = escribir(TipoVentanaTraspaso::Ventas);
    // All five lines are written, and the first id returned is that of the first line stored.
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids.front(), primera);
    const QStringList fac = fichero(".FAC");
    ASSERT_EQ(fac.size(), 2);
    // One entry number per invoice, counting up from AsientoInicial: 100 for a, 101 for b. The tax
    // id sits at 83 in 14 positions.
    EXPECT_EQ(fac[0].mid(2, 6), "000100");
    EXPECT_EQ(fac[0].mid(83, 14).trimmed(), "A12345678");
    // 328 is the invoice record width with one VAT base.
    EXPECT_EQ(fac[0].size(), 328);
    EXPECT_EQ(fac[1].mid(2, 6), "000101");
    EXPECT_EQ(fac[1].mid(83, 14).trimmed(), "B99999999");
    // Due dates by their number.
    const QStringList ven = fichero(".VEN");
    // One due date for a and two for b. The date sits at 19 as ddMMyyyy.
    ASSERT_EQ(ven.size(), 3);
    EXPECT_EQ(ven[1].mid(19, 8), "28022022");
    EXPECT_EQ(ven[2].mid(19, 8), "31032022");
    EXPECT_EQ(ven[2].left(6), "000101");
    const QStringList asi = fichero(".ASI");
    // One entry record per line. Record 3 is b's first line, so it carries entry 101.
    ASSERT_EQ(asi.size(), 5);
    EXPECT_EQ(asi[3].left(6), "000101");
    const QStringList cue = fichero(".CUE");
    // One account record per line, with the tax id from position 53. Record 2 is a's revenue line,
    // so even a non-customer line carries its own invoice's tax id.
    ASSERT_EQ(cue.size(), 5);
    EXPECT_EQ(cue[2].mid(53).trimmed(), "A12345678");
    EXPECT_EQ(cue[3].mid(53).trimmed(), "B99999999");

    // Entries made from the invoices: no entry records; without portfolio: no due dates.
    m_ajustes.AsientosDesdeFacturas = true;
    // Without portfolio and with entries built from the invoices, both files are still created but
    // hold no records. The invoice record then shows 'S' at its second position.
    m_ajustes.Cartera = false;
    m_ajustes.Repeticion = true;
    escribir(TipoVentanaTraspaso::Ventas);
    EXPECT_TRUE(fichero(".ASI").isEmpty());
    EXPECT_TRUE(fichero(".VEN").isEmpty());
    EXPECT_EQ(fichero(".FAC")[0].at(1), QLatin1Char('S'));
}

TEST_F(GoldenEscritor, UnAbonoEnPositivoTomaLaFacturaYLosVencimientosDeSuLineaDeCliente)
{
    // A credit note with one customer line of 121 on the credit side, and VAT 21 plus revenue 100
    // on the debit side.
    const int abono = m_fx->facturaVenta().factura;
    // Stored as the sales window stores a credit note carried positive: the customer line
    // first, on the credit side; the VAT and revenue lines on the debit side.
    auto l = [&](const char* cuenta, int debeHaber, double importe, bool cliente) {
        LineaTraspasoData d;
        d.facturaVenta = abono;
        d.cuentaContable = cuenta;
        d.debeHaber = debeHaber;
        d.importe = importe;
        if (cliente)
            d.extra = {{"COBROSPAGOS", "C"}};
        else
            d.contrapartida = QStringLiteral("4300001");
        linea(d);
    };
    l("4300001", 1, 121, true);
    l("4770000", 0, 21, false);
    l("7000000", 0, 100, false);

    escribir(TipoVentanaTraspaso::Ventas);
    const QStringList fac = fichero(".FAC");
    ASSERT_EQ(fac.size(), 1);
    // The invoice record's account (at 31) and total (at 99) come from the customer line, not from
    // the debit lines.
    EXPECT_EQ(fac[0].mid(31, 12), QStringLiteral("4300001     "));
    EXPECT_EQ(fac[0].mid(99, 14), QStringLiteral("121,00        "));
    EXPECT_EQ(fac[0].mid(83, 14).trimmed(), "A12345678");
    const QStringList ven = fichero(".VEN");
    ASSERT_EQ(ven.size(), 1);
    // The due date's account, at 7 in 12 positions, is also the customer's.
    EXPECT_EQ(ven[0].mid(7, 12), QStringLiteral("4300001     "));
}

TEST_F(GoldenEscritor, ComprasConLasPrevisionesDePagoYElNifDelProveedor)
{
    // Two due dates of 100 and 21 against a 121 invoice. The .VEN amount field sits at 29 in 12
    // positions.
    test::FacturaData f;
    test::VencimientoData v1, v2;
    v2.numero = 2;
    v2.fecha = QDate(2022, 4, 30);
    v2.importe = 21;
    v1.importe = 100;
    f.vencimientos = {v1, v2};
    const int factura = m_fx->facturaCompra(f).factura;
    lineaCompra(factura, "6000000", 0, 100);
    lineaCompra(factura, "4720000", 0, 21);
    lineaCompra(factura, "4000001", 1, 121);
    m_ajustes.AsientoInicial = QStringLiteral("7");

    // AsientoInicial "7" is read as a number and written as "000007".
    EXPECT_EQ(escribir(TipoVentanaTraspaso::Compras).size(), 3u);
    // The expected tax id is read from the invoice row itself, so every record is checked against
    // what the invoice stores.
    const QString nif =
        m_fx->valor("SELECT NIFPROVEEDOR FROM FACTURASCOMPRA WHERE IDFACTURASCOMPRA = :ID",
                    {{"ID", factura}})
            .toString();
    const QStringList fac = fichero(".FAC");
    ASSERT_EQ(fac.size(), 1);
    EXPECT_EQ(fac[0].mid(2, 6), "000007");
    EXPECT_EQ(fac[0].mid(83, 14).trimmed(), nif);
    EXPECT_EQ(fac[0].size(), 328);
    const QStringList ven = fichero(".VEN");
    ASSERT_EQ(ven.size(), 2);
    EXPECT_EQ(ven[0].mid(29, 12).trimmed(), "100,00");
    EXPECT_EQ(ven[1].mid(19, 8), "30042022");
    EXPECT_EQ(ven[1].mid(29, 12).trimmed(), "21,00");
    // Each of the three account records, the supplier's included, carries the invoice's supplier
    // tax id.
    for (const QString& cuenta : fichero(".CUE"))
        EXPECT_EQ(cuenta.mid(53).trimmed(), nif);
}

// An intra-community purchase has no VAT bases of its own: its invoice record carries the
// self-assessed ones its VAT lines were built from, second-hand goods left out.
TEST_F(GoldenEscritor, UnaCompraIntracomunitariaLlevaSusBasesIntracomunitarias)
{
    test::FacturaData f;
    // With no ordinary bases, the only bases left are the self-assessed ones
    // compraIntracomunitaria builds for 2000.
    f.bases.clear();
    const int factura = m_fx->compraIntracomunitaria(f, 2000);
    const test::Columnas comunitaria{{"COMUNITARIA", 1}};
    lineaCompra(factura, "4000001", 1, 2000, comunitaria);
    lineaCompra(factura, "4720003", 0, 420, comunitaria);
    lineaCompra(factura, "4770003", 1, 420, comunitaria);
    lineaCompra(factura, "6000000", 0, 2000, comunitaria);

    escribir(TipoVentanaTraspaso::Compras);
    const QStringList fac = fichero(".FAC");
    ASSERT_EQ(fac.size(), 1);
    EXPECT_EQ(fac[0].size(), 328);
    // One slot (base, rate, VAT ...) and two empty ones.
    EXPECT_EQ(fac[0].mid(132, 14), "2000,00       ");
    EXPECT_EQ(fac[0].mid(146, 4), "21  ");
    EXPECT_EQ(fac[0].mid(150, 14), "420,00        ");
    EXPECT_EQ(fac[0].mid(196), QString(132, QLatin1Char(' ')));
}

TEST_F(GoldenEscritor, CajaSoloAsientosYCuentasConElNifDelDocumentoDeCadaLinea)
{
    test::DocumentoPagoData doc;
    // A payment document with two lines, origin "PA" and number 27: the supplier's line on the
    // debit side, then the bank line on the credit side.
    const int pago = m_fx->documentoPago(doc);
    LineaTraspasoData d;
    d.origenDatos = "PA";
    d.idDocumento = pago;
    d.documento = 27;
    d.cuentaContable = "4000001";
    linea(d);
    d.cuentaContable = "5720001";
    d.debeHaber = 1;
    linea(d);

    escribir(TipoVentanaTraspaso::Pagos);
    // A cash window writes no invoice or due-date file at all, not even an empty one.
    EXPECT_FALSE(QFile::exists(FicheroGolden(m_ajustes, ".FAC")));
    EXPECT_FALSE(QFile::exists(FicheroGolden(m_ajustes, ".VEN")));
    const QStringList asi = fichero(".ASI");
    ASSERT_EQ(asi.size(), 2);
    // The entry takes the document's number, and the document field at 42 holds it padded to 20.
    EXPECT_EQ(asi[0].left(6), "000027");
    EXPECT_EQ(asi[0].mid(42, 20), QStringLiteral("000027") + QString(14, QLatin1Char(' ')));
    const QStringList cue = fichero(".CUE");
    EXPECT_EQ(cue[0].mid(53).trimmed(),
              m_fx->valor("SELECT P.NIF FROM DOCUMENTOSPAGO D JOIN PROVEEDORES P ON "
                          "P.IDPROVEEDORES = D.PROVEEDOR WHERE D.IDDOCUMENTOSPAGO = :ID",
                          {{"ID", pago}})
                  .toString());
    // Guards against the expected value being empty, which would let a blank field pass.
    EXPECT_FALSE(cue[0].mid(53).trimmed().isEmpty());
    // The bank line's account record has a blank tax id.
    EXPECT_EQ(cue[1].mid(53), QString(14, QLatin1Char(' ')));
}

TEST_F(GoldenEscritor, CajaNumeraCadaAsientoMarcadoPorElDocumentoDeSuPrimeraLinea)
{
    // Each case names the window, whether DosAsientosDeCaja stores entry marks, and the entry
    // numbers expected for its five lines.
    const struct {
        TipoVentanaTraspaso ventana;
        bool marcas;
        QStringList asientos;
    } casos[] = {
        {TipoVentanaTraspaso::Pagos, true, {"000027", "000027", "000027", "000040", "000040"}},
        {TipoVentanaTraspaso::CobrosDirectos, true, {"000027", "000027", "000027", "000040", "000040"}},
        // Stored without marks: a number per document, as before the windows marked entries.
        {TipoVentanaTraspaso::Pagos, false, {"000027", "000027", "000031", "000040", "000040"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.ventana) << (c.marcas ? " con marcas" : ""));
        // Each case writes to a new transfer, and linea calls made after this also go to it.
        m_traspaso = DosAsientosDeCaja(c.ventana == TipoVentanaTraspaso::Pagos ? "PA" : "CO", c.marcas);
        escribir(c.ventana);
        const QStringList asi = fichero(".ASI");
        QStringList asientos, documentos;
        std::map<QString, double> saldos;
        for (const QString& r : asi) {
            asientos << r.left(6);
            // The document field always shows each line's own document (27, 27, 31, 40, 40), even
            // where the entry number differs.
            documentos << r.mid(42, 6);
            // Debit at 62 and credit at 76, both 14 wide with a decimal comma, turned into a
            // signed sum per entry. For example, a debit of "121,00" and a credit of "121,00" on
            // one entry leave 0.
            saldos[r.left(6)] += r.mid(62, 14).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble()
                                 - r.mid(76, 14).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        }
        EXPECT_EQ(asientos, c.asientos);
        EXPECT_EQ(documentos, (QStringList{"000027", "000027", "000031", "000040", "000040"}));
        // Only marked entries are required to balance. The line of document 31 then joins entry
        // 27, the document of that entry's first line.
        if (c.marcas) {
            for (const auto& [asiento, saldo] : saldos)
                EXPECT_DOUBLE_EQ(saldo, 0.0) << asiento.toStdString();
        }
    }
}

TEST_F(GoldenEscritor, UnFalloNoDejaFicherosAMedias)
{
    // A default line, so there is something to write.
    linea(LineaTraspasoData{});
    const QString asi = FicheroGolden(m_ajustes, ".ASI");
    QFile anterior(asi);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    // An earlier .ASI file whose content must survive every failure below.
    anterior.write("anterior\r\n");
    anterior.close();

    // The first entry number is checked before any file is touched.
    m_ajustes.AsientoInicial = QStringLiteral("1a");
    // "1a" is not a number, so the run stops with ErrorFormato. The old .ASI is intact and no .FAC
    // exists.
    EXPECT_THROW(escribir(TipoVentanaTraspaso::Ventas), ErrorFormato);
    EXPECT_EQ(fichero(".ASI"), QStringList{"anterior"});
    EXPECT_FALSE(QFile::exists(FicheroGolden(m_ajustes, ".FAC")));

    // An amount too wide stops the run naming the document; the earlier file stays.
    m_ajustes.AsientoInicial = QStringLiteral("1");
    LineaTraspasoData enorme;
    // 1e13 as "10000000000000,00" needs 17 positions, more than the 14 of an amount field. The
    // message must name document 77.
    enorme.importe = 1e13;
    enorme.documento = 77;
    linea(enorme);
    try {
        escribir(TipoVentanaTraspaso::Ventas);
        FAIL() << "sin aviso";
    } catch (const ErrorFormato& e) {
        EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("/77)"))) << e.what();
    }
    EXPECT_EQ(fichero(".ASI"), QStringList{"anterior"});
    // Only the earlier file is in the folder: no half-written or temporary file is left.
    EXPECT_EQ(QDir(m_ajustes.CarpetaEnlace).entryList(QDir::Files), QStringList{"IDEMO.ASI"});

    // A link folder that cannot be written.
    m_ajustes.CarpetaEnlace = m_carpeta.file(QStringLiteral("no-existe"));
    // Delivering to a missing folder throws ErrorEntrega, and the folder is not created.
    EXPECT_THROW(escribir(TipoVentanaTraspaso::Ventas), ErrorEntrega);
    EXPECT_FALSE(QFileInfo::exists(m_ajustes.CarpetaEnlace));
}

} // namespace
