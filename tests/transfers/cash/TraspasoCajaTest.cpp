/*
 * Drives the payments and collections cash-transfer windows end to end against a test database,
 * with their dialogs answered by a script and companion programs recorded rather than started.
 * SetUp points the program folder at a temporary folder, copies the posting library there and
 * exports the path of an argument log, which Recibido reads back after a direct run. Empresa
 * rewrites the company's accounting program and link folder and reopens the companies, and Pago
 * and Cobro seed documents. Each test then shows a window, scripts the confirmation or preview
 * that a button click opens, and checks the stored transfer, the marks on documents, the link
 * folder's files and the notices shown.
 */
#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "cash/TFormTraspasoContablePagos.h"

#include "ApuntesCajaPrueba.h"
#include "DatosPrueba.h"
#include "Dialogos.h"
#include "FormFacturasTraspaso.h"
#include "TvxDBEditLookup.h"
#include "Varios.h"

#include "preview/TQRStandardPreview.h"

#include "os/Folders.h"
#include "os/Lanzador.h"
#include "ui/GuionDialogos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The two cash windows on a real database, with the posting library's stand-in beside the
// program and the dialogs answered by script.
class TraspasoCajaTest : public test::ConDatos {
protected:
    // Order matters: the database comes first, then the program folder, because the library copy's
    // target path is resolved from that folder.
    void SetUp() override
    {
        // Opens the test database and fills m_fx and m_empresa, which every helper below uses.
        ConDatos::SetUp();
        // Varios::FicheroAsentra is called on the next line, after the folder is set, so the
        // library copy lands in this test's temporary folder.
        os::setProgramFolder(programa.path());
        // QFile::copy does not overwrite, so a fresh temporary folder per test is what lets this
        // assertion pass every time.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ASENTRA_DOBLE), Varios::FicheroAsentra()));
        // Recibido reads the file at this same path, so the variable and the member registro must
        // name one file.
        qputenv("ASENTRA_DOBLE_REGISTRO", registro.toLocal8Bit());
        // A default target for tests that never call Empresa; tests that need another call it
        // again before creating their window.
        Empresa(QStringLiteral("Tevla5 SQL"));
    }
    // Undoes SetUp in reverse order, so the next test starts with no log variable and no program
    // folder override.
    void TearDown() override
    {
        // Removing the variable keeps a later test from writing into a folder that has already
        // been deleted.
        qunsetenv("ASENTRA_DOBLE_REGISTRO");
        os::setProgramFolder(QString());
        ConDatos::TearDown();
    }

    // Switches the accounting program and the link folder for the whole company table, then
    // reloads the cached companies.
    void Empresa(const QString& Programa)
    {
        // There is no WHERE clause, so every company row gets the same program and link folder.
        m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, RUTAENLACECONTABLE = :R"),
                       {{"P", Programa}, {"R", enlace.path()}});
        // Without this reload the windows would still read the previous program name from the
        // cached companies.
        Datos->AbrirEmpresas();
    }

    // Seeds one purchase invoice and one payment document that share a number and amount, linked
    // through the invoice's due dates, and returns the payment's id. A contabilizado of 1 seeds a
    // payment that is already posted, as the repetition test needs.
    int Pago(int numero, double importe, int contabilizado = 0)
    {
        test::FacturaData f;
        f.numero = numero;
        f.totalFactura = importe;
        test::DocumentoPagoData d;
        d.numero = numero;
        d.importe = importe;
        d.contabilizado = contabilizado;
        // The payment's forecasts are the invoice's due dates, which is how NombrePago can later
        // join a payment to its supplier.
        d.previsiones = m_fx->facturaCompra(f).vencimientos;
        return m_fx->documentoPago(d);
    }

    // Seeds a collection document and one movement pointing at it, and returns the document's id.
    // The movement keeps the fixture's default amount.
    int Cobro(int numero, double importe)
    {
        test::DocumentoCobroData d;
        d.numero = numero;
        d.importe = importe;
        const int id = m_fx->documentoCobro(d);
        test::MovimientoCobroData m;
        m.documentoOrigen = id;
        m_fx->movimientoCobro(m);
        return id;
    }

    // What the library received: kind codes and transfer id.
    QStringList Recibido() const
    {
        // With no log, for example when the run went to a file and the library was never called,
        // the result is an empty list.
        QFile f(registro);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Splits the log into lines; the text after the final newline is an empty entry.
        QStringList v = QString::fromUtf8(f.readAll()).split(u'\n');
        // Drops that trailing empty entry, so a 13-line log becomes exactly 13 items.
        v.removeLast();
        // A short log is returned whole, so a failure message shows what arrived. Otherwise
        // entries 3, 4, 11 and 12 are kept; the tests expect "1" or "0", the transfer id and the
        // mode code twice.
        return v.size() < 13 ? v : QStringList{v[3], v[4], v[11], v[12]};
    }

    // MAX over an empty table gives NULL, which toInt turns into 0, so "no transfer yet" reads as
    // 0.
    int UltimoTraspaso() { return Valor("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE").toInt(); }
    // How notices name payment `id` (its number 2): series, number and supplier, as the invoice
    // windows name an invoice.
    QString NombrePago(int id)
    {
        // The '/2' is written into the query, so the name is right only for the payment seeded
        // with number 2, which is how both callers use it.
        return Valor("SELECT S.CODIGO || '/2 (' || P.NOMBRE || ')' FROM DOCUMENTOSPAGO D "
                     "JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = D.SERIE "
                     "JOIN PREVISIONESPAGO PP ON PP.DOCUMENTOPAGO = D.IDDOCUMENTOSPAGO "
                     "JOIN FACTURASCOMPRA F ON F.IDFACTURASCOMPRA = PP.FACTURA "
                     "JOIN PROVEEDORES P ON P.IDPROVEEDORES = F.PROVEEDOR "
                     "WHERE D.IDDOCUMENTOSPAGO = :Id",
                     {{"Id", id}})
            .toString();
    }
    // Counts rows whose CONTABILIZADO is 1. The table name is spliced into the SQL, so only the
    // literal names in this file are passed.
    int Marcados(const char* tabla)
    {
        // The collection movements keep their mark as 'C' in another column shape, so they are
        // counted with their own query instead.
        return Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CONTABILIZADO = 1").arg(QLatin1String(tabla))).toInt();
    }

    // Holds the library copy and the argument log. It must be declared before registro, whose
    // initializer reads it.
    test::TempFolder programa;
    // The link folder written into EMPRESAS by Empresa; file targets write here, and several tests
    // expect it to stay empty.
    test::TempFolder enlace;
    // Initialized from programa, which works only because members are built in declaration order.
    const QString registro = programa.file("argumentos.txt");
};

// Two payments, sent as one entry through a direct run, reach the library as a single call for
// this transfer.
TEST_F(TraspasoCajaTest, PaymentsPostedDirectlyGoToTheLibraryAsPA)
{
    // Two payments give four stored lines, a debit and a credit for each.
    Pago(1, 100.0);
    Pago(2, 50.25);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    ventana.CheckBoxUnSoloAsiento->setChecked(true);
    ui::GuionDialogos guion;
    // Names the confirmation dialog by object name and presses its direct-run button when it
    // appears.
    guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso Directo");
    ventana.BitBtnAceptar2->click();
    const int id = UltimoTraspaso();
    // The mode code is expected twice, in entries 11 and 12 of the log.
    EXPECT_EQ(Recibido(), (QStringList{"1", QString::number(id), "PA", "PA"}));
    EXPECT_EQ(test::LineasGuardadas(id).size(), 4);
    EXPECT_EQ(Valor("SELECT NOTAS FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I", {{"I", id}}).toString(),
              "Traspaso Directo a Tevla5 / Tevla5 SQL");
    // The stand-in posted nothing, so nothing is marked by the window or the check after it.
    EXPECT_EQ(Marcados("DOCUMENTOSPAGO"), 0);
    // An empty failure list means every scripted dialog appeared and was answered as planned.
    EXPECT_TRUE(guion.fallos().isEmpty());
}

// The confirmation shows the first documents without reading the rest; the run still takes
// every selected document, those the grid never showed too.
TEST_F(TraspasoCajaTest, ARunTakesTheDocumentsTheConfirmationDidNotShow)
{
    // Three hundred documents is more than the confirmation grid shows, which is what the bounds
    // on mostradas check.
    const int documentos = 300;
    for (int n = 1; n <= documentos; ++n)
        Pago(n, 10.0);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    int mostradas = 0;
    ui::GuionDialogos guion;
    guion.ventana("FormFacturasTraspasoCompras")
        .alMostrar([&mostradas](QDialog& d) {
            // Records how many rows the grid had filled at the moment it was shown.
            mostradas = static_cast<TFormFacturasTraspaso&>(d).FilasEnUso();
        })
        .pulsar("Iniciar Traspaso Directo");
    ventana.BitBtnAceptar2->click();
    EXPECT_GT(mostradas, 0);
    EXPECT_LT(mostradas, documentos);
    // Two lines per document: 300 documents give 600 lines, including those the grid never showed.
    EXPECT_EQ(test::LineasGuardadas(UltimoTraspaso()).size(), 2 * documentos);
    EXPECT_TRUE(guion.fallos().isEmpty());
}

// The payments window previews in its own listing and stores nothing.
TEST_F(TraspasoCajaTest, PaymentsPreviewInTheirOwnListingWithoutStoring)
{
    Pago(1, 100.0);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    ui::GuionDialogos guion;
    QString titulo;
    std::size_t detalles = 0;
    // Matches the preview by object name, reads its built report and then closes it by rejecting.
    guion.ventana(QStringLiteral("QRStandardPreview"))
        .alMostrar([&](QDialog& d) {
            const report::ReportDocument& documento = dynamic_cast<TQRStandardPreview&>(d).document();
            // Reads the title from the first page header band; the listing's own title is what
            // tells it apart from the collections listing.
            titulo = documento.bands(report::BandKind::PageHeader).front().text("QRLabelTitulo");
            detalles = documento.bands(report::BandKind::Detail).size();
        })
        .rechazar();
    ventana.SpeedButtonVistaPrevia->click();
    EXPECT_EQ(titulo, "Traspaso Contable de Pagos");
    // One payment gives two detail bands, its debit line and its credit line.
    EXPECT_EQ(detalles, 2u);
    // A preview must not create a transfer header.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TRASPASOCONTABLE").toInt(), 0);
    EXPECT_TRUE(guion.fallos().isEmpty());
}

// The collections preview, grouped by bank: each bank line with the credits of the documents
// it gathers, one total per entry, the company and the origin in the header, and nothing
// stored or marked; with nothing to show, the notice and then the empty listing.
TEST_F(TraspasoCajaTest, CollectionsPreviewKeepsEachBankLineWithItsCredits)
{
    // A second bank with its own ledger account, so the grouping by bank has two groups to keep
    // apart.
    test::BancoData segundo;
    segundo.codigo = QStringLiteral("02");
    segundo.nombre = QStringLiteral("BANCO DOS");
    segundo.cuentaContable = QStringLiteral("5720002");
    // bancos[0] is the fixture's default bank; the expected lines show its account as 5720001.
    const int bancos[] = {m_fx->banco(), m_fx->banco(segundo)};
    const struct {
        int banco;
        double importe;
    } documentos[] = {{bancos[1], 50.0}, {bancos[0], 100.0}, {bancos[0], 30.0}};
    int numero = 0;
    for (const auto& c : documentos) {
        test::DocumentoCobroData d;
        d.numero = ++numero;
        d.importe = c.importe;
        d.banco = c.banco;
        test::MovimientoCobroData m;
        m.documentoOrigen = m_fx->documentoCobro(d);
        // The movement amount equals the document amount, so each customer credit matches its
        // document.
        m.importe = c.importe;
        m_fx->movimientoCobro(m);
    }
    // A company name that the header check below can recognize.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET NOMBRE = 'Cobros Norte S.L.'"));
    Datos->AbrirEmpresas();
    TFormTraspasoContableCobrosDirectos ventana;
    ventana.show();
    ventana.CheckBoxUnSoloAsiento->setChecked(true);
    EXPECT_EQ(ventana.SpeedButtonVistaPrevia->toolTip(), "Imprimir Apuntes");
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    QStringList lineas, totales, cabecera;
    guion.ventana(QStringLiteral("QRStandardPreview"))
        .alMostrar([&](QDialog& d) {
            const report::ReportDocument& documento = dynamic_cast<TQRStandardPreview&>(d).document();
            for (const auto& b : documento.bands(report::BandKind::Detail))
                lineas << b.text("QRLabelCuentaDebe") + b.text("QRLabelCuentaHaber") + " "
                              + b.text("QRLabelImporteDebe") + b.text("QRLabelImporteHaber");
            for (const auto& b : documento.bands(report::BandKind::GroupFooter))
                totales << b.text("QRLabelTotalApunteDebe") + " " + b.text("QRLabelTotalApunteHaber");
            for (const auto& b : documento.bands(report::BandKind::Summary))
                totales << b.text("QRLabelTotalTraspasoDebe") + " " + b.text("QRLabelTotalTraspasoHaber");
            const auto cabeceras = documento.bands(report::BandKind::PageHeader);
            const auto& h = cabeceras.front();
            cabecera << h.text("QRLabelEmpresa") << h.text("QRLabelTitulo") << h.text("QRLabelProcedencia");
        })
        .rechazar()
        .veces(2);
    // The default bank gathers 100 and 30 into one 130 debit with two customer credits; the second
    // bank has one 50 debit and one 50 credit.
    ventana.SpeedButtonVistaPrevia->click();
    EXPECT_EQ(lineas, (QStringList{"5720001 130,00", "4300000001 100,00", "4300000001 30,00",
                                   "5720002 50,00", "4300000001 50,00"}));
    // One footer per entry (130 and 50), then the summary, 130 + 50 = 180.
    EXPECT_EQ(totales, (QStringList{"130,00 130,00", "50,00 50,00", "180,00 180,00"}));
    // The title is split across two labels; the second reads "Cobros".
    EXPECT_EQ(cabecera, (QStringList{"Cobros Norte S.L.", "Traspaso Contable de", "Cobros"}));
    // No notice is expected while there are documents to show.
    EXPECT_TRUE(avisos.vistas.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TRASPASOCONTABLE").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE").toInt(), 0);
    EXPECT_EQ(Marcados("DOCUMENTOSCOBRO"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MOVIMIENTOSCOBRO WHERE CONTABILIZADO = 'C'").toInt(), 0);

    // Marking every document as posted leaves nothing for the second preview.
    m_fx->ejecutar(QStringLiteral("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1"));
    lineas.clear();
    // The notice comes first, then an empty listing, which still counts as the second scripted
    // preview.
    ventana.SpeedButtonVistaPrevia->click();
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas.front().texto, "No hay cobros en ese intervalo o cobros ya traspasados");
    // Empty because the empty listing has no detail bands; lineas was cleared just before the
    // click.
    EXPECT_TRUE(lineas.isEmpty());
    EXPECT_TRUE(guion.fallos().isEmpty());
}

// Each criteria group has its preview: in a repetition window only the collections one is
// disabled, and the advances one still builds its listing (here empty, after its notice).
TEST_F(TraspasoCajaTest, TheAdvancesPreviewStaysUsableInARepetition)
{
    // Runs once as a normal window and once as a repetition; the advances preview is expected to
    // work in both.
    for (const bool repetir : {false, true}) {
        SCOPED_TRACE(repetir);
        TFormTraspasoContableCobrosDirectos ventana;
        // Set before show so the window can enable or disable its buttons as it is shown.
        ventana.RepetirTraspaso = repetir;
        ventana.show();
        ventana.RadioButtonAnticipos->setChecked(true);
        // The collections preview is the only one disabled by a repetition.
        EXPECT_EQ(ventana.SpeedButtonVistaPrevia->isEnabled(), !repetir);
        EXPECT_TRUE(ventana.SpeedButtonVistaPreviaAnticipos->isEnabled());
        EXPECT_EQ(ventana.SpeedButtonVistaPreviaAnticipos->toolTip(), "Imprimir Apuntes");
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        int listados = 0;
        // Counts the previews shown; the empty listing still opens after its notice.
        guion.ventana(QStringLiteral("QRStandardPreview")).alMostrar([&](QDialog&) { ++listados; }).rechazar();
        ventana.SpeedButtonVistaPreviaAnticipos->click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas.front().texto, "No hay cobros en ese intervalo o cobros ya traspasados");
        EXPECT_EQ(listados, 1);
        EXPECT_TRUE(guion.fallos().isEmpty());
    }
    // Neither pass stores a transfer.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TRASPASOCONTABLE").toInt(), 0);
}

// A payment another workstation posts while the confirmation list is shown is left out of the
// file and named; the other one is delivered and marked.
TEST_F(TraspasoCajaTest, APaymentPostedElsewhereWhileTheListIsShownIsLeftOutAndNamed)
{
    // This target writes a file without calling the library, so the run finishes on its own.
    Empresa(QStringLiteral("Tevla5"));
    const int a = Pago(1, 100.0);
    const int b = Pago(2, 50.0);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras")
        .alMostrar([&](QDialog&) {
            // Runs while the confirmation is open, so the document is posted after the run
            // selected it and before the run writes it.
            m_fx->ejecutar("UPDATE DOCUMENTOSPAGO SET CONTABILIZADO = 1 WHERE IDDOCUMENTOSPAGO = :Id",
                           {{"Id", b}});
        })
        .pulsar("Iniciar Traspaso a Fichero");
    ventana.BitBtnAceptar2->click();
    // Two marked documents: a by the run and b by the hook.
    EXPECT_EQ(Marcados("DOCUMENTOSPAGO"), 2);
    EXPECT_EQ(Valor("SELECT CONTABILIZADO FROM DOCUMENTOSPAGO WHERE IDDOCUMENTOSPAGO = :Id", {{"Id", a}}).toInt(), 1);
    // Only a's two lines are stored, and both are marked as posted.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE").toInt(), 2);
    // The first notice is the closing one; the second names the payment that was left out.
    ASSERT_EQ(avisos.vistas.size(), 2);
    EXPECT_TRUE(avisos.vistas[1].texto.startsWith(
        "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  El documento "));
    // The text after the two-space indent is the document's name, built as NombrePago builds it.
    EXPECT_EQ(avisos.vistas[1].texto.section("  ", 1), "El documento " + NombrePago(b));
}

// A payment another workstation deletes while the confirmation list is shown is left out and
// told as gone, not as posted; the other one is delivered and marked.
TEST_F(TraspasoCajaTest, APaymentDeletedElsewhereWhileTheListIsShownIsToldAsGone)
{
    Empresa(QStringLiteral("Tevla5"));
    const int a = Pago(1, 100.0);
    const int b = Pago(2, 50.0);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    QString nombre;
    guion.ventana("FormFacturasTraspasoCompras")
        .alMostrar([&](QDialog&) {
            // The name is captured before the delete, because NombrePago needs the row to build
            // it.
            nombre = NombrePago(b);
            // Deleting the row while the list is shown is what the window has to tell apart from a
            // posting.
            m_fx->ejecutar("DELETE FROM DOCUMENTOSPAGO WHERE IDDOCUMENTOSPAGO = :Id", {{"Id", b}});
        })
        .pulsar("Iniciar Traspaso a Fichero");
    ventana.BitBtnAceptar2->click();

    EXPECT_EQ(Valor("SELECT CONTABILIZADO FROM DOCUMENTOSPAGO WHERE IDDOCUMENTOSPAGO = :Id", {{"Id", a}}).toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE").toInt(), 2);
    ASSERT_EQ(avisos.vistas.size(), 2);
    EXPECT_EQ(avisos.vistas[1].texto,
              "No se ha traspasado, porque ya no está en la base de datos:\r\n\r\n  El documento " + nombre);
}

// Collections gathered in one bank line: two of the five documents another workstation posts
// while the list is shown. The whole entry is left out (its file would not balance without
// them); the notice names the two, with their customer, and says that the other three go to
// the next run.
TEST_F(TraspasoCajaTest, AnEntryOfSeveralDocumentsLeftOutNamesThosePostedElsewhereAndCountsTheRest)
{
    // Sets the target explicitly, even though SetUp already chose it, so the test does not depend
    // on SetUp's default.
    Empresa(QStringLiteral("Tevla5 SQL"));
    std::vector<int> cobros;
    for (int numero = 1; numero <= 5; ++numero)
        cobros.push_back(Cobro(numero, 10.0 * numero));
    TFormTraspasoContableCobrosDirectos ventana;
    ventana.show();
    // One entry per bank puts all five documents into a single entry, since they share the default
    // bank.
    ventana.CheckBoxUnApuntePorBanco->setChecked(true);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoVentas")
        .alMostrar([&](QDialog&) {
            // Posts two of the five while the list is shown, which leaves their shared entry
            // unable to balance.
            m_fx->ejecutar("UPDATE DOCUMENTOSCOBRO SET CONTABILIZADO = 1 WHERE IDDOCUMENTOSCOBRO IN (:A, :B)",
                           {{"A", cobros[2]}, {"B", cobros[3]}});
        })
        .pulsar("ButtonTraspasoFichero");
    ventana.BitBtnAceptar2->click();

    // Builds a collection's name as series/number (customer); the CAST drops any decimal part of
    // the stored number.
    const auto nombre = [&](int id) {
        return "El documento "
               + Valor("SELECT S.CODIGO || '/' || CAST(D.NUMERODOCUMENTO AS INTEGER) || ' (' || C.NOMBRE || ')' FROM DOCUMENTOSCOBRO D "
                       "JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = D.SERIEFACTURA "
                       "JOIN CLIENTES C ON C.IDCLIENTES = D.CLIENTEORIGEN WHERE D.IDDOCUMENTOSCOBRO = :Id",
                       {{"Id", id}})
                     .toString();
    };
    // On failure, prints the first notice so the mismatch can be read.
    ASSERT_EQ(avisos.vistas.size(), 1) << avisos.vistas.front().texto.toStdString();
    // Two named documents, then a count of 3 = 5 − 2 documents that wait for the next run.
    EXPECT_EQ(avisos.vistas[0].texto.toStdString(),
              ("No se han traspasado estos 2 documentos, porque otro puesto los ha contabilizado mientras "
              "tanto:\r\n\r\n  "
                  + nombre(cobros[2]) + "\r\n  " + nombre(cobros[3])
                  + "\r\n\r\nCon ellos no se han traspasado otros 3 documentos que iban en el mismo asiento; "
                    "quedarán para el próximo traspaso.")
                  .toStdString());
    // Leaving out the only entry means no file is written.
    EXPECT_TRUE(QDir(enlace.path()).isEmpty());
    // Only the two posted by the hook are marked; the other three stay open.
    EXPECT_EQ(Marcados("DOCUMENTOSCOBRO"), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE").toInt(), 0);
}

// A target with no delivery for payments stores the transfer and leaves the marking to whatever
// delivers it later.
TEST_F(TraspasoCajaTest, DocumentsAreMarkedOnlyWhenTheDeliveryCallsBack)
{
    Empresa(QStringLiteral("Gextor"));   // no delivery from the payments window
    Pago(1, 100.0);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso a Fichero");
    ventana.BitBtnAceptar2->click();
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas.front().texto,
              "No hay traspaso para el programa contable \"Gextor\".\r\nEl traspaso queda grabado y "
              "pendiente; no se ha marcado nada como contabilizado.");
    EXPECT_EQ(Marcados("DOCUMENTOSPAGO"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TRASPASOCONTABLE").toInt(), 1);
    // The two stored lines keep status 0 until the run is marked.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 0").toInt(), 2);
    EXPECT_TRUE(QDir(enlace.path()).isEmpty());

    // Called by hand, as a delivery would call it; it marks the document and the lines together.
    ventana.ActualizarContabilizado();   // what a writer does after its delivery
    EXPECT_EQ(Marcados("DOCUMENTOSPAGO"), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 2);
}

TEST_F(TraspasoCajaTest, StoredLinesCarryEveryColumnAndTheHeaderItsRange)
{
    Empresa(QStringLiteral("Gextor"));
    test::FacturaData f;
    f.totalFactura = 100.0;
    // The extra column marks the invoice as using cash-basis accounting.
    f.extra = {{"REGIMENCRITERIOCAJA_SN", 1}};
    test::DocumentoPagoData d;
    d.importe = 100.0;
    d.previsiones = m_fx->facturaCompra(f).vencimientos;
    const int pago = m_fx->documentoPago(d);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    // Unchecking "all" makes the range fields count; the end is then emptied below.
    ventana.FacturasTodas->setChecked(false);
    ventana.FacturasHasta->clear();
    // Emitted by hand because clear() alone does not emit editingFinished, and the window reacts
    // to that signal.
    ventana.FacturasHasta->editingFinished();   // an emptied end is no upper bound
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso a Fichero");
    ventana.BitBtnAceptar2->click();
    const int id = UltimoTraspaso();
    // The part shared by both lines; the two expected lines differ only in their first seven
    // fields.
    const QString fijo = "|" + QString::number(pago) + "|1|1|FC|4|PagoP-1 PROVEEDOR DE|MO|1|"
                         + QString::number(m_empresa.moneda) + "|0|1";
    EXPECT_EQ(test::LineasGuardadas(id), (QStringList{"1|1|5720001|BANCO DEMO|100.00|-|PA" + fijo,
                                                      "2|0|4000000001|PROVEEDOR DEMO|100.00|-|PA" + fijo}));
    EXPECT_EQ(Valor("SELECT NUMEROFACTURAFIN FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I",
                    {{"I", id}}).toInt(),
              2147483647);
    EXPECT_EQ(Valor("SELECT TIPOTRASPASO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I",
                    {{"I", id}}).toString(),
              "Pago-Facturas");
}

TEST_F(TraspasoCajaTest, RepetitionAnswersDecideWhichPostedPaymentsRun)
{
    Empresa(QStringLiteral("Gextor"));
    Pago(1, 10.0, 1);
    Pago(2, 20.0, 1);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    // Button 1 of the selection group chooses posted documents, which turns the run into a
    // repetition.
    ventana.GrupoSeleccionFacturas->button(1)->click();   // "Contabilizados"
    {
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso a Fichero");
        // The repetition dialog is asked once per payment: "No" for the first and "Sí" for the
        // second.
        guion.ventana("FormDialogoAvisoRepeticion").pulsar("No");
        guion.ventana("FormDialogoAvisoRepeticion").pulsar("Sí");
        ventana.BitBtnAceptar2->click();
        EXPECT_TRUE(guion.fallos().isEmpty());
    }
    QStringList documentos;
    for (const QString& l : test::LineasGuardadas(UltimoTraspaso()))
        documentos << l.section(QLatin1Char('|'), 8, 8);
    EXPECT_EQ(documentos, (QStringList{"2", "2"}));

    const int antes = UltimoTraspaso();
    ui::GuionDialogos guion;
    guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso a Fichero");
    // Cancelling the repetition question ends the whole run.
    guion.ventana("FormDialogoAvisoRepeticion").pulsar("Cancelar");
    ventana.BitBtnAceptar2->click();
    // No new header: the highest id is the one before the run.
    EXPECT_EQ(UltimoTraspaso(), antes);   // cancelled: nothing written
}

TEST_F(TraspasoCajaTest, DocumentPickersKeepTheRangeOrdered)
{
    for (int n = 1; n <= 3; ++n)
        Pago(n, 10.0 * n);
    TFormTraspasoContablePagos ventana;
    ventana.show();
    ventana.FacturasTodas->setChecked(false);
    // Builds a dialog hook that clicks the named navigation button before the dialog is accepted.
    const auto elegir = [](const char* boton) {
        return [boton](QDialog& d) { d.findChild<QPushButton*>(QLatin1String(boton))->click(); };
    };
    ui::GuionDialogos guion;
    guion.ventana("wwLookupDialogFacturas").alMostrar(elegir("BotonUltimo")).pulsar("BotonAceptar");
    // Picking the last document as the start moves the end to it too, so the range never runs
    // backwards.
    ventana.RxDBComboEditFacturaInicio->click();
    // A start after the end moves the end with it.
    EXPECT_EQ(ventana.FacturasDesde->text(), "3");
    EXPECT_EQ(ventana.FacturasHasta->text(), "3");
    guion.ventana("wwLookupDialogFacturas").alMostrar(elegir("BotonPrimero")).pulsar("BotonAceptar");
    // Picking the first document as the end pulls the start down to it, the mirror case.
    ventana.RxDBComboEditFacturaFin->click();
    EXPECT_EQ(ventana.FacturasDesde->text(), "1");
    EXPECT_EQ(ventana.FacturasHasta->text(), "1");
    // The series field follows the picked document.
    EXPECT_EQ(ventana.vxDBEditLookupSeriesDesde->text(), "FC");
    // Each end names the supplier of its document.
    EXPECT_FALSE(ventana.findChild<QLabel*>("DBTextNombreDocumentoDesde")->text().isEmpty());
    EXPECT_EQ(ventana.findChild<QLabel*>("DBTextNombreDocumentoHasta")->text(),
              ventana.findChild<QLabel*>("DBTextNombreDocumentoDesde")->text());
    // Reloads the selection from the range 1..1, which holds exactly one document.
    ventana.CargarRxSeleccionDocumentos();
    EXPECT_EQ(ventana.vxRxSeleccionDocumentos.RecordCount(), 1);
    EXPECT_TRUE(guion.fallos().isEmpty());
}

TEST_F(TraspasoCajaTest, CollectionsPassTheirModeToTheLibrary)
{
    // One collection with its movement, plus a separate advance movement, so each mode has
    // something different to take.
    Cobro(1, 100.0);
    test::MovimientoCobroData anticipo;
    anticipo.numero = 9;
    anticipo.estado = QStringLiteral("AL");
    // The advance movement has no document; its state "AL" marks it as an advance in this data.
    m_fx->movimientoCobro(anticipo);
    const struct {
        // A pointer to a window member, so each case can click its own radio button on a fresh
        // window.
        QRadioButton* TFormTraspasoContableCobrosDirectos::*modo;
        const char* codigo;
        int lineas;
    } casos[] = {
        {&TFormTraspasoContableCobrosDirectos::RadioButtonCobros, "CO", 2},
        {&TFormTraspasoContableCobrosDirectos::RadioButtonTodos, "TO", 4},
        {&TFormTraspasoContableCobrosDirectos::RadioButtonAnticipos, "AN", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Clears the log so Recibido reads this pass's call and not the previous one.
        QFile::remove(registro);
        TFormTraspasoContableCobrosDirectos ventana;
        ventana.show();
        (ventana.*c.modo)->click();
        ui::GuionDialogos guion;
        guion.ventana("FormFacturasTraspasoVentas").pulsar("Iniciar Traspaso Directo");
        ventana.BitBtnAceptar2->click();
        const int id = UltimoTraspaso();
        // Collections send "0" where payments send "1", with the mode code in both places.
        EXPECT_EQ(Recibido(), (QStringList{"0", QString::number(id), c.codigo, c.codigo}));
        EXPECT_EQ(test::LineasGuardadas(id).size(), c.lineas);
        EXPECT_TRUE(guion.fallos().isEmpty());
    }
}

TEST_F(TraspasoCajaTest, CollectionsMarkDocumentsAndMovementsAfterDelivery)
{
    // A target that delivers nothing, so nothing may be marked until ActualizarContabilizado is
    // called.
    Empresa(QStringLiteral("Gextor"));
    Cobro(1, 100.0);
    TFormTraspasoContableCobrosDirectos ventana;
    ventana.show();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoVentas").pulsar("Iniciar Traspaso a Fichero");
    ventana.BitBtnAceptar2->click();
    EXPECT_EQ(Marcados("DOCUMENTOSCOBRO"), 0);
    // An unmarked movement reads as an empty string, not as 'C'.
    EXPECT_TRUE(Valor("SELECT CONTABILIZADO FROM MOVIMIENTOSCOBRO").toString().isEmpty());
    EXPECT_TRUE(QDir(enlace.path()).isEmpty());
    ASSERT_EQ(avisos.vistas.size(), 1);   // stored, delivered nowhere: the user is told
    EXPECT_TRUE(avisos.vistas.front().texto.endsWith("no se ha marcado nada como contabilizado."));
    // Marks both the document, as 1, and its movement, as 'C', and puts both lines in status 1.
    ventana.ActualizarContabilizado();
    EXPECT_EQ(Marcados("DOCUMENTOSCOBRO"), 1);
    EXPECT_EQ(Valor("SELECT CONTABILIZADO FROM MOVIMIENTOSCOBRO").toString(), "C");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 2);
}

// Records the companion programs started instead of starting them.
class LanzadorGrabado : public os::Lanzador {
public:
    // The working folder, the third argument, is ignored; each call appends the program and
    // replaces the arguments.
    void start(const QString& program, const QStringList& arguments, const QString&) override
    {
        programas << program;
        ultimos = arguments;
    }
    QStringList programas;
    QStringList ultimos;
};

// Shared by the notice test and the companion test: this target reads from the database, so the
// notice names no file.
const QString kAvisoA3 = QStringLiteral("Proceso de traspaso terminado\r\nEl programa de enlace de A3 Conta lee el "
                                        "traspaso de la base de datos de la empresa: no hay fichero de traspaso.");

TEST_F(TraspasoCajaTest, TheA3CompanionStartsAndTheRunIsMarkedAfterIt)
{
    Empresa(QStringLiteral("A3 Conta"));
    Pago(1, 100.0);
    LanzadorGrabado lanzador;
    // Installed before the window exists, so the run's launch goes to the recorder.
    os::setLanzador(&lanzador);
    {
        TFormTraspasoContablePagos ventana;
        ventana.show();
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoCompras").pulsar("Iniciar Traspaso a Fichero");
        ventana.BitBtnAceptar2->click();
        // The companion reads the run from the database: the notice names no file, and none
        // was written.
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas.front().texto, kAvisoA3);
        EXPECT_EQ(QDir(enlace.path()).entryList(QDir::Files), QStringList());
    }
    // Reset after the block has destroyed the window, and before the recorder goes out of scope.
    os::setLanzador(nullptr);
    ASSERT_EQ(lanzador.programas.size(), 1);
    // Exactly one launch, and the companion's path ends with its program name.
    EXPECT_TRUE(lanzador.programas.front().endsWith("Travesan_A3"));
    // The companion gets the transfer id as its last argument; it reads the run from the database.
    EXPECT_EQ(lanzador.ultimos.last(), QString::number(UltimoTraspaso()));
    // Marked by the run itself once the companion has been started.
    EXPECT_EQ(Marcados("DOCUMENTOSPAGO"), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 2);
}

TEST_F(TraspasoCajaTest, ClosingNoticesByWindowAndTarget)
{
    // The link folder path is baked into each expected notice below.
    const QString f = enlace.path();
    const struct {
        bool cobros;
        const char* programa;
        QString aviso;
    } casos[] = {
        {false, "Tevla5", "Proceso de traspaso terminado\r\nFichero de Traspaso  " + f + "/PAGOS.1"},
        {false, "A3 Conta", kAvisoA3},
        {false, "Tevla5 SQL", "Proceso de traspaso terminado\r\nFicheros de Traspaso  " + f + "/PAGOS.1"},
        {false, "Conta Plus", "Proceso de traspaso terminado\r\nFicheros de Traspaso  Ficheros Diario  " + f
                                  + "/XDiario.dbf\r\nFicheros Subcta  " + f + "/XSubCta.dbf"},
        {false, "Gextor", ""},
        {true, "Tevla5", "Proceso de traspaso terminado\r\nFichero de Traspaso  \r\n" + f + "/COBROS.1"},
        {true, "Golden", "Proceso de traspaso terminado\r\nFichero de Traspaso  \r\n" + f + "/IDEMO.ASI"},
        {true, "Tevla5 SQL", "Proceso de traspaso terminado\r\nFicheros de Traspaso  \r\n" + f + "/COBROS.1"},
        {true, "A3 Conta", ""},
    };
    // The short company name column; 'DEMO' is what appears in the IDEMO file names expected
    // below.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET NOMBRECORTOEMPRESAGOLDEN = 'DEMO'"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        Empresa(QString::fromLatin1(c.programa));
        // Both windows are held through the shared base, so TextoAvisoTerminado is called the same
        // way for both.
        std::unique_ptr<TFormTraspasoContable> ventana;
        if (c.cobros)
            ventana = std::make_unique<TFormTraspasoContableCobrosDirectos>();
        else
            ventana = std::make_unique<TFormTraspasoContablePagos>();
        ventana->show();
        // Only builds the text; no run is made.
        EXPECT_EQ(ventana->TextoAvisoTerminado(QString::fromLatin1(c.programa)), c.aviso);
    }
}

// Every file target of the two cash windows: the files in the link folder, then the lines and
// documents marked; "Iniciar Traspaso Directo" to Tevla5 writes the file and starts the COBOL
// import, which leaves the marking to the accounting product; a delivery that cannot write its
// file marks nothing.
TEST_F(TraspasoCajaTest, FileTargetsWriteTheirFilesAndOnlyThenMarkTheRun)
{
    // The same short name as in the notice test, so the expected IDEMO files match.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET NOMBRECORTOEMPRESAGOLDEN = 'DEMO'"));
    const struct {
        bool cobros;
        const char* programa;
        bool directo;
        QStringList ficheros;   // written into the link folder
        bool marcado;
        // Creating a folder with the file's own name makes writing that file fail.
        const char* estorbo;    // a folder where a file should go: the delivery fails
    } casos[] = {
        {false, "Tevla5", false, {"PAGOS.1"}, true, nullptr},
        {false, "Tevla5", true, {"PAGOS.1"}, false, nullptr},
        {false, "Tevla5 SQL", false, {"PAGOS.1"}, true, nullptr},
        {false, "Golden", false, {"IDEMO.ASI", "IDEMO.CUE"}, true, nullptr},
        {false, "Conta Plus", false, {"XDiario.dbf", "XSubCta.dbf"}, true, nullptr},
        {false, "Golden", false, {}, false, "IDEMO.ASI"},
        {true, "Tevla5", false, {"COBROS.1"}, true, nullptr},
        {true, "Tevla5", true, {"COBROS.1"}, false, nullptr},
        {true, "Golden", false, {"IDEMO.ASI", "IDEMO.CUE"}, true, nullptr},
        {true, "Conta Plus", false, {"XDiario.dbf", "XSubCta.dbf"}, true, nullptr},
        {true, "Tevla5", false, {}, false, "COBROS.1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cobros ? "cobros " : "pagos ") + c.programa
                     + (c.directo ? " directo" : "") + (c.estorbo ? " falla" : ""));
        // Each case starts from empty transfer and document tables, so the counts below apply to
        // this case only.
        m_fx->ejecutar(QStringLiteral("DELETE FROM LINEASTRASPASOCONTABLE"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM TRASPASOCONTABLE"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM MOVIMIENTOSCOBRO"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM DOCUMENTOSCOBRO"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM DOCUMENTOSPAGO"));
        // Empties the link folder of files and of any leftover obstacle folder from an earlier
        // case.
        for (const QFileInfo& f : QDir(enlace.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            f.isDir() ? QDir(f.filePath()).removeRecursively() : QFile::remove(f.filePath());
        if (c.estorbo) {
            ASSERT_TRUE(QDir(enlace.path()).mkdir(QLatin1String(c.estorbo)));
        }
        Empresa(QString::fromLatin1(c.programa));
        // Reopens the transfer datasets after the deletes, so the window does not see stale rows.
        Datos->AbrirDsTraspasos();
        // One document per case, so a marked run gives a count of 1 and two stored lines.
        c.cobros ? Cobro(1, 100.0) : Pago(1, 100.0);
        LanzadorGrabado lanzador;
        os::setLanzador(&lanzador);
        {
            std::unique_ptr<TFormTraspasoCaja> ventana;
            if (c.cobros)
                ventana = std::make_unique<TFormTraspasoContableCobrosDirectos>();
            else
                ventana = std::make_unique<TFormTraspasoContablePagos>();
            ventana->show();
            if (QLatin1String(c.programa) == QLatin1String("Conta Plus")) {
                // Showing the window prepared the Conta Plus templates beside the program.
                EXPECT_FALSE(QDir(programa.file("Datos")).entryList({"Plantilla*.dbf"}).isEmpty());
            }
            ui::GuionDialogos guion;
            test::Notificaciones avisos(guion);
            guion.ventana(c.cobros ? "FormFacturasTraspasoVentas" : "FormFacturasTraspasoCompras")
                .pulsar(c.directo ? "Iniciar Traspaso Directo" : "Iniciar Traspaso a Fichero");
            ventana->BitBtnAceptar2->click();
            // The closing notice, or the writer's notice of its failure; none after the import.
            EXPECT_EQ(avisos.vistas.size(), c.directo ? 0 : 1);
        }
        os::setLanzador(nullptr);
        for (const QString& f : c.ficheros)
            EXPECT_TRUE(QFileInfo(enlace.file(f)).isFile()) << f.toStdString();
        // Only a direct run launches a program.
        EXPECT_EQ(lanzador.programas.size(), c.directo ? 1 : 0);
        if (c.directo) {
            EXPECT_EQ(lanzador.programas.front(), "C:\\Tevla5\\runcobol.exe");
            // The import gets the written file as its last argument.
            EXPECT_EQ(lanzador.ultimos.last(), enlace.file(c.ficheros.front()));
        }
        EXPECT_EQ(Marcados(c.cobros ? "DOCUMENTOSCOBRO" : "DOCUMENTOSPAGO"), c.marcado ? 1 : 0);
        // When not marked, both lines stay at status 0: after a failed write or a direct run.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 0").toInt(),
                  c.marcado ? 0 : 2);
    }
}

// A repetition of a collections transfer writes its files again from every line of the stored
// transfer, posted ones included, and adds no header and marks nothing.
TEST_F(TraspasoCajaTest, CollectionsRepetitionWritesTheStoredTransferAgain)
{
    // The short name that the Golden case's IDEMO file names come from.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET NOMBRECORTOEMPRESAGOLDEN = 'DEMO'"));
    const struct {
        const char* programa;
        const char* nombre;     // the stored transfer's file name
        QStringList ficheros;
        QString aviso;
    } casos[] = {
        {"Tevla5", "COBROS.1", {"COBROS.1"},
         "Proceso de traspaso terminado\r\nFichero de Traspaso  \r\n" + enlace.path() + "/COBROS.1"},
        {"Golden", "IDEMO.ASI", {"IDEMO.ASI", "IDEMO.CUE"},
         "Proceso de traspaso terminado\r\nFichero de Traspaso  \r\n" + enlace.path() + "/IDEMO.ASI"},
        {"Conta Plus", "XDiario.dbf", {"XDiario.dbf", "XSubCta.dbf"},
         "Proceso de traspaso terminado\r\nFicheros de Traspaso  \r\n" + enlace.path()
             + "/XDiario.dbf  " + enlace.path() + "/XSubCta.dbf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        m_fx->ejecutar(QStringLiteral("DELETE FROM LINEASTRASPASOCONTABLE"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM TRASPASOCONTABLE"));
        Empresa(QString::fromLatin1(c.programa));
        Datos->AbrirDsTraspasos();
        test::TraspasoData t;
        // A stored collections transfer whose file name is given, as a repetition reads it.
        t.tipoTraspaso = QStringLiteral("Cobros-Directos");
        t.nombreFichero = QString::fromLatin1(c.nombre);
        const int id = m_fx->traspaso(t);
        for (int linea = 0; linea < 2; ++linea) {
            test::LineaTraspasoData l;
            l.traspaso = id;
            l.debeHaber = linea;
            l.cuentaContable = linea == 0 ? QStringLiteral("5720001") : QStringLiteral("4300001");
            // Both lines are already posted; the repetition still writes them.
            l.status = 1;
            l.origenDatos = QStringLiteral("CO");
            m_fx->lineaTraspaso(l);
        }
        // Reopened after the inserts so the seeded transfer can be found.
        Datos->AbrirDsTraspasos();
        // Makes the seeded transfer the current record, which is the one the repetition window
        // works on.
        ASSERT_TRUE(Datos->tTraspasoContableVentas.Locate(QStringLiteral("IDTRASPASOCONTABLE"), id));
        for (const QString& f : c.ficheros)
            QFile::remove(enlace.file(f));
        TFormTraspasoContableCobrosDirectos ventana;
        ventana.RepetirTraspaso = true;
        ventana.show();
        ventana.EditReferencia->setText(QStringLiteral("Fichero perdido"));
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        ventana.BitBtnAceptar2->click();
        for (const QString& f : c.ficheros)
            EXPECT_TRUE(QFileInfo(enlace.file(f)).isFile()) << f.toStdString();
        if (QLatin1String(c.programa) == QLatin1String("Tevla5")) {
            // Both posted lines, one 710-character record each.
            EXPECT_EQ(QFileInfo(enlace.file(c.ficheros.front())).size(), 2 * 712);
        }
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas.front().texto, c.aviso);
        // Still one header: the repetition added none.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM TRASPASOCONTABLE").toInt(), 1);
        // Both lines are still posted, no more and no fewer.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1").toInt(), 2);
    }
}

} // namespace

// With a fixed counterpart every collection is one entry whose lines are stored as they are
// built: an insert that fails after some of them undoes the entry whole, nothing is delivered
// and no document is marked.
TEST_F(TraspasoCajaTest, AGatheredEntryThatFailsHalfwayStoresAndMarksNothing)
{
    Empresa(QStringLiteral("Tevla5"));
    // Three collections of 100, 50 and 30, all on one fixed counterpart, so they form one entry.
    for (const auto& [numero, importe] : {std::pair{1, 100.0}, {2, 50.0}, {3, 30.0}})
        Cobro(numero, importe);
    // The trigger below raises this exception by name, so it has to exist first.
    m_fx->ejecutar(QStringLiteral("CREATE EXCEPTION E_LINEA_RECHAZADA 'linea rechazada'"));
    m_fx->ejecutar(QStringLiteral(
        "CREATE TRIGGER T_LINEA_RECHAZADA FOR LINEASTRASPASOCONTABLE BEFORE INSERT AS\n"
        "BEGIN IF (NEW.IMPORTEAPUNTE = 30) THEN EXCEPTION E_LINEA_RECHAZADA; END"));
    TFormTraspasoContableCobrosDirectos ventana;
    ventana.show();
    // A fixed counterpart gathers every collection into one entry.
    ventana.EditContrapartidaFija->setText(QStringLiteral("5700009"));
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoVentas").pulsar("Iniciar Traspaso a Fichero");
    ventana.BitBtnAceptar2->click();
    ASSERT_EQ(avisos.vistas.size(), 1);
    // The entry gathers the three documents: named by how many and its first one, at the head of
    // the sentence; the Spanish step that failed, and the engine's words only as detail.
    const QString& aviso = avisos.vistas.front().texto;
    // The notice names the entry by its count, 3, and by its first document.
    EXPECT_TRUE(aviso.startsWith("El asiento de 3 documentos que empieza por el documento FV/1 ("))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(") no se traspasa:\r\nno se han podido grabar sus apuntes en la base de datos."
                               "\r\n\r\nDetalle: "))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.section("Detalle: ", 1).contains("linea rechazada")) << aviso.toStdString();
    // Zero lines: the lines already inserted for 100 and 50 were undone along with the failing
    // one.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE").toInt(), 0);
    EXPECT_EQ(Marcados("DOCUMENTOSCOBRO"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM MOVIMIENTOSCOBRO WHERE CONTABILIZADO = 'C'").toInt(), 0);
    EXPECT_TRUE(QDir(enlace.path()).isEmpty());
}
