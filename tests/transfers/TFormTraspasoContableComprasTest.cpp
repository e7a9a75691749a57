/*
 * Tests for the purchase accounting-transfer window, driven through its buttons. Each test queues
 * scripted answers in a GuionDialogos for the modal windows a click will open, and collects the
 * notices shown with test::Notificaciones. It then presses the button and checks the results: the
 * newest TRASPASOCONTABLE header, its LINEASTRASPASOCONTABLE lines, the invoices' CONTABILIZADO
 * flags, the files in the test folder, the launched importer and the preview's report bands. The
 * fixture builds the window only after the base data fixture is ready. Programa rebuilds the
 * window after changing the company's target program.
 */
#include "invoices/TFormListadoApuntesCompras.h"
#include "invoices/TFormTraspasoContableCompras.h"

#include "DatosPrueba.h"
#include "Varios.h"
#include "Dialogos.h"
#include "TvxDBEditLookup.h"

#include "report/ReportDocument.h"
#include "run/EjecucionTraspaso.h"
#include "os/Folders.h"
#include "os/RecordingLanzador.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using report::BandKind;

// Fixture owning the window under test, with helpers that create invoices and read back the stored
// transfer and the invoices' posted state.
class VentanaCompras : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        // Built after the base SetUp, so the window opens on the prepared data.
        ventana = std::make_unique<TFormTraspasoContableCompras>();
        ventana->show();
    }
    void TearDown() override
    {
        // Destroys the window first, while the base fixture's data still exists, reversing SetUp's
        // order.
        ventana.reset();
        ConDatos::TearDown();
    }

    // Runs the purchase tab's preview, closing the preview window.
    void VistaPrevia(ui::GuionDialogos& guion)
    {
        // The answer must be queued before the click, because the click opens the preview as a
        // modal window. Rejecting it closes the preview so the click returns.
        guion.ventana("QRStandardPreview").rechazar();
        ventana->Compras.VistaPrevia->click();
    }

    // The window again for the company's target program, its link folder the test's.
    void Programa(const QString& programa)
    {
        // Every company row gets the target program, and the company dataset is reopened so the
        // new window reads the new value rather than the one loaded earlier.
        m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", programa}});
        m_datos->AbrirEmpresas();
        ventana = std::make_unique<TFormTraspasoContableCompras>();
        ventana->show();
        // Points the link folder at the test's temporary folder, so any file a run writes can be
        // checked and removed there.
        ventana->DirectoryEditEnlaceGeneral2->SetText(m_carpeta.path());
    }

    // Creates a purchase invoice with that number and returns its id. With the default 0 the
    // invoice is pending; 1 makes it already posted.
    int Factura(int numero, int contabilizado = 0)
    {
        test::FacturaData f;
        f.numero = numero;
        f.contabilizado = contabilizado;
        return m_fx->facturaCompra(f).factura;
    }
    // Reads CONTABILIZADO for one invoice id; the tests expect 0 for pending and 1 for posted.
    int Contabilizada(int factura)
    {
        return Valor("select CONTABILIZADO from FACTURASCOMPRA where IDFACTURASCOMPRA = :F",
                     {{"F", factura}})
            .toInt();
    }
    // Newest header, by descending id. The column name is spliced into the SQL text, so only
    // literal column names are passed.
    QVariant Cabecera(const char* columna)
    {
        return Valor(QStringLiteral("select %1 from TRASPASOCONTABLE order by IDTRASPASOCONTABLE "
                                    "desc rows 1")
                         .arg(QLatin1String(columna)));
    }

    // Replaced whenever Programa runs or a test needs a window built after its own data changes.
    std::unique_ptr<TFormTraspasoContableCompras> ventana;
};

// A fresh window loads the demo company's accounts and prefixes, and proposes the output file
// name.
TEST_F(VentanaCompras, AjustesDeLaEmpresaYNombreDelFichero)
{
    const AjustesTraspasoCompras a = ventana->Ajustes();
    EXPECT_EQ(a.RetencionIRPF, "4751000");
    EXPECT_EQ(a.CtaCompras, "6000000");
    EXPECT_EQ(a.CtaPortesC, "6240000");
    EXPECT_EQ(a.PreProveedores, "400");
    EXPECT_EQ(a.CtaProveedoresVarios, "");
    EXPECT_EQ(a.NombreConceptoCompras, "Compra");
    // No value means the option to post everything under one date is off.
    EXPECT_FALSE(a.MismaFecha.has_value());
    // Tevla5 SQL: the company's file name with the next run counter as extension.
    EXPECT_EQ(ventana->EditFicheroTraspaso->text(), "COMPRAS.1");
    EXPECT_EQ(ventana->LabelTitulo->text(), "Traspaso de Compras a Tevla5 SQL");
}

// The preview lists every selected invoice, posted or not, without asking, grouped by invoice
// under "Total Trapaso A" and "Total General "; nothing is stored.
TEST_F(VentanaCompras, VistaPreviaDeTodasLasFacturasSinPreguntar)
{
    // Invoice 1 is pending with default amounts. Invoice 2 is already posted, with a single VAT
    // base of 200.
    test::FacturaData f;
    f.numero = 1;
    m_fx->facturaCompra(f);
    f.numero = 2;
    f.contabilizado = 1;
    f.bases = {test::BaseIvaData{}};
    f.bases.front().baseImponible = 200;
    m_fx->facturaCompra(f);
    // The third state includes invoices both posted and pending, so both of these are listed.
    ventana->Compras.Estados[2]->setChecked(true);

    ui::GuionDialogos guion;
    VistaPrevia(guion);
    ASSERT_NE(ventana->Informe(), nullptr);
    const report::ReportDocument documento = ventana->Informe()->Preparar();
    // Six detail rows, three per invoice, the same three lines per invoice a stored run writes.
    EXPECT_EQ(documento.bands(BandKind::Detail).size(), 6u);
    const auto pies = documento.bands(BandKind::GroupFooter);
    QStringList nombres;
    for (const auto& p : pies)
        nombres << p.name;
    // One footer per invoice, then the footer for transfer group A.
    EXPECT_EQ(nombres, (QStringList{"QRBandPieGrupo", "QRBandPieGrupo", "QRBandPieGrupoAB"}));
    EXPECT_EQ(pies[2].text("QRLabelTituloAB"), "  Total Trapaso A ...");
    // 363,00 is invoice 1's 121 plus 242 for invoice 2 with its base of 200.
    EXPECT_EQ(pies[2].text("QRLabelTotalTraspasoDebeAB"), "363,00");
    const auto sumas = documento.bands(BandKind::Summary);
    ASSERT_EQ(sumas.size(), 1u);
    EXPECT_EQ(sumas[0].text("QRLabelTituloTraspaso"), "Total General ");
    EXPECT_EQ(sumas[0].text("QRLabelTotalTraspasoDebe"), "363,00");
    // Debit and credit totals match, so the transfer balances.
    EXPECT_EQ(sumas[0].text("QRLabelTotalTraspasoHaber"), "363,00");
    EXPECT_EQ(documento.bands(BandKind::PageHeader)[0].text("QRLabelTitulo"),
              "Traspaso Contable de Compras");
    // The preview only reports: no transfer line is stored.
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE").toInt(), 0);
}

// With no invoice in range, the preview shows a single notice and still builds a report with no
// detail rows.
TEST_F(VentanaCompras, VistaPreviaSinFacturas)
{
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    VistaPrevia(guion);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto,
              "\r\n\r\nNo hay facturas en ese intervalo o facturas ya traspasadas");
    // The report object exists even when there was nothing to list.
    EXPECT_EQ(ventana->Informe()->Preparar().bands(BandKind::Detail).size(), 0u);
}

// A target without a writer: the header and the lines stay stored and pending, the user is
// told, nothing is marked and the window stays open.
TEST_F(VentanaCompras, ProgramaSinEscritorGrabaYNoMarcaNada)
{
    // "Otros" has no file writer, so the run can only store and report.
    Programa(QStringLiteral("Otros"));
    const int a = Factura(1);
    const int b = Factura(2);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    // Answers the invoice confirmation list with the transfer-to-file button. It is queued before
    // the click that opens the list.
    guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtnTraspasoAFichero");
    ventana->BitBtnAceptar2->click();
    ASSERT_NE(ventana->Ejecucion(), nullptr);
    // Both invoices are processed, in invoice order.
    EXPECT_EQ(ventana->Ejecucion()->Procesados(), (std::vector<int>{a, b}));
    EXPECT_FALSE(ventana->Ejecucion()->Entregado());
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_TRUE(avisos.vistas[0].texto.startsWith("No hay traspaso para el programa contable \"Otros\""));
    // Six pending lines, three for each of the two invoices, with STATUS still 0 because nothing
    // was delivered.
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(), 6);
    // The supplier line marks its invoice as not corrective ("N"); the other lines keep the
    // line dataset's marks: no cost-centre line, "0".
    EXPECT_EQ(Valor("select list(ANALITICASN || FACTURA_TIPORECTIFICATIVA) from (select "
                    "ANALITICASN, FACTURA_TIPORECTIFICATIVA from LINEASTRASPASOCONTABLE order by "
                    "NUMEROLINEA)")
                  .toString(),
              "0N,00,00,0N,00,00");
    EXPECT_EQ(Contabilizada(a), 0);
    EXPECT_EQ(Contabilizada(b), 0);
    EXPECT_EQ(Cabecera("TIPOTRASPASO").toString(), "Compras-Factura");
    EXPECT_EQ(Cabecera("NOTAS").toString(), "Traspaso a Fichero");
    EXPECT_EQ(Cabecera("FACTURAINICIO").toInt(), a);
    EXPECT_EQ(Cabecera("FACTURAFIN").toInt(), b);
    EXPECT_EQ(Cabecera("SERIEFACTURAINICIO").toString(), "FC");
    // Null because this run repeats no earlier transfer.
    EXPECT_TRUE(Cabecera("REPETICIONTRASPASO").isNull());
    EXPECT_TRUE(ventana->isVisible());
}

// "Contabilizadas": each posted invoice runs only after its answer; a repetition names the
// transfer it repeats.
TEST_F(VentanaCompras, RespuestasDeRepeticion)
{
    Programa(QStringLiteral("Otros"));
    // An earlier header that the new run will name as the one it repeats.
    const int anterior = m_fx->traspaso({});
    const int a = Factura(1, 1);
    Factura(2, 1);
    const int c = Factura(3, 1);
    // The second state selects only posted invoices, so each of the three asks to be repeated.
    ventana->Compras.Estados[1]->setChecked(true);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtnTraspasoAFichero");
    QStringList preguntas;
    // One answer per posted invoice, in order. Invoice 2's "No" drops it, so only a and c are
    // processed.
    for (const char* respuesta : {"Sí", "No", "Sí"})
        guion.ventana("FormDialogoAvisoRepeticion")
            .alMostrar([&preguntas](QDialog& d) {
                // Captures each question's text before the answer button is pressed.
                preguntas << d.findChild<QLabel*>("LabelMensaje")->text();
            })
            .pulsar(QString::fromUtf8(respuesta));
    // Leaves the transfer dataset on its last row, the earlier header. The header check at the end
    // shows it is recorded as the repeated transfer.
    m_datos->TTraspasoContable.Open();
    m_datos->TTraspasoContable.Last();
    ventana->BitBtnAceptar2->click();
    EXPECT_EQ(ventana->Ejecucion()->Procesados(), (std::vector<int>{a, c}));
    ASSERT_EQ(preguntas.size(), 3);
    // The question names the invoice as series/number, the supplier and the total of 121.
    EXPECT_EQ(preguntas[0], "        Esta factura ya está traspasada.\r\n"
                            "        ¿Desea repetir el traspaso?,\r\n"
                            "                                           \r\n"
                            "        Factura Nº: FC/1\r\n"
                            "        Proveedor : PROVEEDOR DEMO\r\n"
                            "        Importe   : 121");
    EXPECT_EQ(Cabecera("REPETICIONTRASPASO").toInt(), anterior);
}

// "Cancelar" stops the run: what was stored before stays pending, nothing is delivered, marked
// or told, and the window stays open.
TEST_F(VentanaCompras, UnaEjecucionDetenidaNoEntregaNada)
{
    Programa(QStringLiteral("Tevla5"));
    const int a = Factura(1);
    const int b = Factura(2, 1);
    // Both states again: pending invoice a runs without a question, then posted invoice b asks to
    // be repeated.
    ventana->Compras.Estados[2]->setChecked(true);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtnTraspasoAFichero");
    // Cancel on b's question stops the whole run after a has been stored.
    guion.ventana("FormDialogoAvisoRepeticion").pulsar("BotonCancelar");
    ventana->BitBtnAceptar2->click();
    EXPECT_EQ(ventana->Ejecucion()->Procesados(), std::vector<int>{a});
    EXPECT_TRUE(ventana->Ejecucion()->Detenido());
    EXPECT_FALSE(ventana->Ejecucion()->Entregado());
    EXPECT_TRUE(avisos.vistas.isEmpty());
    // No file is written for a stopped run.
    EXPECT_FALSE(QFileInfo::exists(QDir(m_carpeta.path()).filePath("COMPRAS.1")));
    // Only a's three lines exist, and they stay pending.
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(), 3);
    EXPECT_EQ(Contabilizada(a), 0);
    // b was already posted before the run and keeps that flag.
    EXPECT_EQ(Contabilizada(b), 1);
    EXPECT_TRUE(ventana->isVisible());
}

// An invoice another workstation posts while the confirmation list is shown is left out of the
// file and named in one notice after the closing one.
TEST_F(VentanaCompras, UnaFacturaContabilizadaEnOtroPuestoMientrasSeMuestraLaListaQuedaFuera)
{
    Programa(QStringLiteral("Tevla5"));
    const int a = Factura(1);
    const int b = Factura(2);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras")
        .alMostrar([&](QDialog&) {
            m_fx->ejecutar("update FACTURASCOMPRA set CONTABILIZADO = 1 where IDFACTURASCOMPRA = :Id",
                           {{"Id", b}});
        })
        .pulsar("BitBtnTraspasoAFichero");
    ventana->BitBtnAceptar2->click();
    EXPECT_EQ(ventana->Ejecucion()->Procesados(), std::vector<int>{a});
    // b is recorded as left out because it had been posted meanwhile.
    EXPECT_EQ(ventana->Ejecucion()->DejadosContabilizados().size(), 1);
    // Only a's three lines are stored, and all of them left the pending state once the file was
    // written.
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE").toInt(), 3);
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(), 0);
    EXPECT_EQ(Contabilizada(a), 1);
    // The closing notice comes first; the notice naming the left-out invoice follows it.
    ASSERT_EQ(avisos.vistas.size(), 2);
    EXPECT_TRUE(avisos.vistas[1].texto.startsWith(
        "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  "));
    // The left-out invoice is named by series and number, here ending in "/2".
    EXPECT_TRUE(avisos.vistas[1].texto.contains("/2")) << avisos.vistas[1].texto.toStdString();
}

// The first Golden entry number is a whole number from 1 to 999999, checked before anything is
// selected or stored.
TEST_F(VentanaCompras, ElAsientoInicialDeGoldenSeCompruebaAntesDeSeleccionar)
{
    Programa(QStringLiteral("Golden"));
    Factura(1);
    // Header count before the attempts, to show that no attempt stores a header.
    const int cabeceras = Valor("select count(*) from TRASPASOCONTABLE").toInt();
    const QString vacio = QStringLiteral(
        "Debe indicar el Nº de Asiento en el que debe empezar la numeración en Golden");
    const QString invalido = QStringLiteral("El Nº de Asiento en el que debe empezar la "
                                            "numeración en Golden debe ser un número entero "
                                            "entre 1 y 999999.");
    // An empty field has its own message. Negative, zero, non-numeric and seven-digit values share
    // the range message.
    const std::pair<const char*, QString> casos[] = {
        {"", vacio}, {"-5", invalido}, {"0", invalido}, {"abc", invalido}, {"1000000", invalido}};
    for (const auto& [texto, aviso] : casos) {
        SCOPED_TRACE(texto);
        ventana->Compras.EditAsientoInicial->setText(QString::fromLatin1(texto));
        // Fresh script and notice list on each pass, so each case counts only its own notice.
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        ventana->BitBtnAceptar2->click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas[0].texto, aviso);
        // Either the selection was never opened or it holds nothing, showing the check runs before
        // any invoice is selected.
        EXPECT_TRUE(!ventana->Compras.Seleccion.Active() || ventana->Compras.Seleccion.IsEmpty());
        EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE").toInt(), cabeceras);
    }
}

// Tevla5 with "Iniciar Traspaso Directo": the file is written, the lines and invoices are
// marked, the closing notice names the file, and the importer is started on it.
TEST_F(VentanaCompras, Tevla5EscribeMarcaYArrancaElImportador)
{
    Programa(QStringLiteral("Tevla5"));
    const int a = Factura(1);
    const int b = Factura(2);
    // Records process starts instead of running them, so the importer's launch can be checked.
    os::RecordingLanzador lanzador;
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    // The direct-transfer button of the confirmation list.
    guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtn1");
    ventana->BitBtnAceptar2->click();
    ASSERT_TRUE(ventana->Ejecucion()->Entregado());
    const QString fichero = QDir(m_carpeta.path()).filePath("COMPRAS.1");
    EXPECT_TRUE(QFileInfo::exists(fichero));
    EXPECT_EQ(Contabilizada(a), 1);
    EXPECT_EQ(Contabilizada(b), 1);
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(), 0);
    // The header notes record the direct transfer rather than a plain file transfer.
    EXPECT_EQ(Cabecera("NOTAS").toString(), "Traspaso Directo a Tevla5 / Tevla5 SQL");
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto,
              "Proceso de traspaso terminado\r\nFichero de Traspaso  " + fichero);
    ASSERT_EQ(lanzador.starts.size(), 1);
    // The importer gets its program name, an empty "A=" argument and the written file's full path.
    EXPECT_EQ(lanzador.starts[0].arguments, (QStringList{"VOLCATEV.COB", "A=", fichero}));
}

// Golden, Conta Plus and Gextor: their files in the link folder, then the invoices and lines
// marked; a file that cannot be written marks nothing.
TEST_F(VentanaCompras, GoldenContaPlusYGextorEscribenYLuegoMarcan)
{
    // Creates a program folder inside the temporary folder, so nothing outside the test folder is
    // used.
    ASSERT_TRUE(QDir().mkpath(m_carpeta.file("programa")));
    os::setProgramFolder(m_carpeta.file("programa"));
    // Golden's file names carry the company short name, as in IDEMO.FAC.
    m_fx->ejecutar("update EMPRESAS set NOMBRECORTOEMPRESAGOLDEN = 'DEMO'");
    // Keeps rising across cases, so every case creates invoices with new numbers.
    int numero = 0;
    const struct {
        const char* programa;
        QStringList ficheros;
        bool estorbo;   // a folder stands where the first file should go
    } casos[] = {
        {"Golden", {"IDEMO.FAC", "IDEMO.ASI", "IDEMO.CUE", "IDEMO.VEN"}, false},
        {"Conta Plus", {"XDiario.dbf", "XSubCta.dbf"}, false},
        {"Gextor", {"COMPRAS.1"}, false},
        {"Gextor", {"COMPRAS.1"}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.programa) + (c.estorbo ? " falla" : ""));
        // Each case starts with no stored transfer and an empty link folder, keeping only the
        // program folder.
        m_fx->ejecutar("delete from LINEASTRASPASOCONTABLE");
        m_fx->ejecutar("delete from TRASPASOCONTABLE");
        for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (f != QLatin1String("programa"))
                QFileInfo(m_carpeta.file(f)).isDir() ? QDir(m_carpeta.file(f)).removeRecursively()
                                                     : QFile::remove(m_carpeta.file(f));
        if (c.estorbo) {
            // A directory with the first file's name makes writing that file fail.
            ASSERT_TRUE(QDir(m_carpeta.path()).mkdir(c.ficheros.front()));
        }
        // Reopens the transfers dataset after its rows were deleted directly in SQL.
        m_datos->AbrirDsTraspasos();
        Programa(QString::fromLatin1(c.programa));
        // A valid first entry number, needed by Golden and harmless for the other targets.
        ventana->Compras.EditAsientoInicial->setText("101");
        const int a = Factura(++numero);
        const int b = Factura(++numero);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtnTraspasoAFichero");
        ventana->BitBtnAceptar2->click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        // No progress window stays behind the notice, cut.
        EXPECT_EQ(avisos.progresosDetras, QStringList());
        // A failed write leaves both invoices pending (0); a successful one posts them (1).
        const int esperado = c.estorbo ? 0 : 1;
        if (!c.estorbo) {
            EXPECT_TRUE(avisos.vistas[0].texto.startsWith("Proceso de traspaso terminado\r\n"))
                << avisos.vistas[0].texto.toStdString();
            for (const QString& f : c.ficheros)
                EXPECT_TRUE(QFileInfo(m_carpeta.file(f)).isFile()) << f.toStdString();
        }
        EXPECT_EQ(Contabilizada(a), esperado);
        EXPECT_EQ(Contabilizada(b), esperado);
        // On failure all six lines, three per invoice, stay pending.
        EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt(),
                  c.estorbo ? 6 : 0);
    }
    // Clears the program folder so later tests do not use this test's folder.
    os::setProgramFolder(QString());
}

// Expense invoices go only straight into Tevla5 SQL: any other target is told up front and
// nothing is written.
TEST_F(VentanaCompras, FacturasDeGastosSoloATevla5SQL)
{
    // Global switch that enables expense invoices. It is turned off before any assertion, so an
    // early return cannot leave it on for later tests.
    Varios::Trabajar_con_Facturas_Gastos = true;
    Programa(QStringLiteral("Tevla5"));
    m_fx->facturaGastos();
    // The run uses the tab that is showing, here the expense tab.
    ventana->PageControlDatosTraspaso->setCurrentWidget(ventana->Gastos.Pagina);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    ventana->BitBtnAceptar2->click();
    Varios::Trabajar_con_Facturas_Gastos = false;
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_TRUE(avisos.vistas[0].texto.startsWith(
        "Las facturas de gastos solo se traspasan directamente a Tevla5 SQL."));
    // The target is rejected before any header is stored.
    EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE").toInt(), 0);
}

// An expense invoice's lines, stored before the direct posting (here without a library, so
// nothing more happens), carry the purchase-side line dataset's marks on every line: its
// supplier line sets neither.
TEST_F(VentanaCompras, LasLineasDeGastosLlevanLasMarcasDeLasLineasDeCompras)
{
    ASSERT_TRUE(QDir().mkpath(m_carpeta.file("programa")));
    os::setProgramFolder(m_carpeta.file("programa"));
    Varios::Trabajar_con_Facturas_Gastos = true;
    Programa(QStringLiteral("Tevla5 SQL"));
    m_fx->facturaGastos();
    ventana->PageControlDatosTraspaso->setCurrentWidget(ventana->Gastos.Pagina);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    // Direct transfer, so the lines are stored before the direct posting is attempted.
    guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtn1");
    ventana->BitBtnAceptar2->click();
    Varios::Trabajar_con_Facturas_Gastos = false;
    os::setProgramFolder(QString());
    EXPECT_EQ(Valor("select list(ORIGENDATOS || ANALITICASN || FACTURA_TIPORECTIFICATIVA) from "
                    "(select ORIGENDATOS, ANALITICASN, FACTURA_TIPORECTIFICATIVA from "
                    "LINEASTRASPASOCONTABLE order by NUMEROLINEA)")
                  .toString(),
              "I00,I00,I00");
}

// A refused invoice is told by name and left out; the others are stored.
TEST_F(VentanaCompras, UnaFacturaRechazadaNoDetieneLasDemas)
{
    Programa(QStringLiteral("Otros"));
    const int a = Factura(1);
    test::FacturaData f;
    f.numero = 2;
    // Invoice 2 carries an income-tax retention of 15.
    f.porcentajeRetencion = 15;
    f.importeRetencion = 15;
    m_fx->facturaCompra(f);
    // With no retention account set, invoice 2 cannot be stored, while invoice 1 has no retention
    // and can be.
    ventana->EditRetencionIRPF->clear();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras").pulsar("BitBtnTraspasoAFichero");
    ventana->BitBtnAceptar2->click();
    // Only invoice 1 is stored; the refusal does not stop the run.
    EXPECT_EQ(ventana->Ejecucion()->Procesados(), std::vector<int>{a});
    ASSERT_GE(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto,
              "Factura FC/2 (PROVEEDOR DEMO) no se traspasa:\r\nfalta la cuenta de "
              "\"Retención IRPF\" para un importe de 15,00.");
}

// Una factura sin fecha se rechaza nombrada por su serie y número, a un fichero como al
// traspaso directo, en compras y en gastos; la otra se guarda.
TEST_F(VentanaCompras, UnaFacturaSinFechaSeRechazaPorSuNombreEnCadaDestino)
{
    ASSERT_TRUE(QDir().mkpath(m_carpeta.file("programa")));
    os::setProgramFolder(m_carpeta.file("programa"));
    // Three cases: purchases to a file, purchases direct, and expenses direct.
    const struct {
        const char* caso;
        bool gastos;
        const char* programa;
        const char* boton;
    } casos[] = {{"compras a fichero", false, "Otros", "BitBtnTraspasoAFichero"},
                 {"compras directo", false, "Tevla5 SQL", "BitBtn1"},
                 {"gastos directo", true, "Tevla5 SQL", "BitBtn1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both invoice tables are emptied so each case holds only its own two invoices.
        m_fx->ejecutar("delete from FACTURASCOMPRA");
        m_fx->ejecutar("delete from FACTURASGASTOS");
        Varios::Trabajar_con_Facturas_Gastos = c.gastos;
        Programa(QString::fromLatin1(c.programa));
        int conFecha = 0;
        if (c.gastos) {
            test::FacturaGastosData g;
            conFecha = m_fx->facturaGastos(g);
            g.numero = 2;
            // The second expense invoice, number 2, loses its date.
            m_fx->ejecutar("update FACTURASGASTOS set FECHA = null where IDFACTURASGASTOS = :F",
                           {{"F", m_fx->facturaGastos(g)}});
            ventana->PageControlDatosTraspaso->setCurrentWidget(ventana->Gastos.Pagina);
        } else {
            conFecha = Factura(1);
            // The second purchase invoice, number 2, loses its date.
            m_fx->ejecutar("update FACTURASCOMPRA set FECHAALTAFACTURA = null where IDFACTURASCOMPRA = :F",
                           {{"F", Factura(2)}});
        }
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoCompras").pulsar(QString::fromLatin1(c.boton));
        ventana->BitBtnAceptar2->click();
        // Turned off before the assertions so an early return cannot leave expense mode on.
        Varios::Trabajar_con_Facturas_Gastos = false;

        ASSERT_NE(ventana->Ejecucion(), nullptr);
        // Only the dated invoice is processed in every case.
        EXPECT_EQ(ventana->Ejecucion()->Procesados(), std::vector<int>{conFecha});
        ASSERT_GE(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas[0].texto,
                  "Factura FC/2 (PROVEEDOR DEMO) no se traspasa:\r\nla factura no tiene fecha.");
    }
    os::setProgramFolder(QString());
}

// Una factura borrada mientras se mostraba su lista se nombra por su serie y número, y se dice
// que ya no está; la otra se guarda.
TEST_F(VentanaCompras, UnaFacturaBorradaMientrasSeMostrabaSeNombraPorSuSerieYNumero)
{
    Programa(QStringLiteral("Otros"));
    const int a = Factura(1);
    const int b = Factura(2);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoCompras")
        .alMostrar([&](QDialog&) {
            // Deletes invoice b while the list showing it is open, so the run no longer finds it.
            m_fx->ejecutar("delete from FACTURASCOMPRA where IDFACTURASCOMPRA = :F", {{"F", b}});
        })
        .pulsar("BitBtnTraspasoAFichero");
    ventana->BitBtnAceptar2->click();
    // Only a is processed; b's refusal names it by series and number, since its row is gone.
    EXPECT_EQ(ventana->Ejecucion()->Procesados(), std::vector<int>{a});
    ASSERT_GE(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto,
              "Factura FC/2 (PROVEEDOR DEMO) no se traspasa:\r\nla factura ya no está en la base de datos.");
}

// Una repetición nombra al proveedor de la primera y de la última factura del rango guardado,
// en la pestaña que lo guardó: las cabeceras de ambas son "Compras-Factura" y los ids de
// facturas de compra y de gastos se solapan, pero las líneas dicen de dónde vienen.
TEST_F(VentanaCompras, LaRepeticionNombraALosProveedoresDelRangoGuardadoEnSuPestana)
{
    const int primera = Factura(1);
    test::TerceroData otro;
    otro.codigo = QStringLiteral("0000002");
    otro.nombre = QStringLiteral("PROVEEDOR FINAL");
    const int proveedorFinal = m_fx->proveedor(otro);
    test::FacturaData f;
    f.numero = 2;
    f.tercero = proveedorFinal;
    const int ultima = m_fx->facturaCompra(f).factura;
    test::TerceroData transportista;
    transportista.codigo = QStringLiteral("0000003");
    transportista.nombre = QStringLiteral("TRANSPORTES DEL RANGO");
    test::FacturaGastosData g;
    g.proveedor = m_fx->proveedor(transportista);
    const int primeraGastos = m_fx->facturaGastos(g);
    g.numero = 2;
    g.proveedor = proveedorFinal;
    const int ultimaGastos = m_fx->facturaGastos(g);
    // The first invoice's supplier name, read from the database rather than assumed.
    const QString proveedorPrimera =
        Valor("select P.NOMBRE from FACTURASCOMPRA F join PROVEEDORES P on P.IDPROVEEDORES = F.PROVEEDOR "
              "where F.IDFACTURASCOMPRA = :F", {{"F", primera}}).toString();

    // Purchase and expense invoice ids overlap, so only the stored lines' origin tells which tab
    // the range belongs to.
    const struct {
        const char* caso;
        QStringList origenes;  // ORIGENDATOS of the stored lines
        int inicio;
        int fin;
        QStringList compras;   // names on the purchase tab, then on the expense tab
        QStringList gastos;
    } casos[] = {
        {"compras", {"C", "C"}, primera, ultima, {proveedorPrimera, "PROVEEDOR FINAL"}, {"", ""}},
        {"gastos", {"I", "I"}, primeraGastos, ultimaGastos, {"", ""},
         {"TRANSPORTES DEL RANGO", "PROVEEDOR FINAL"}},
        {"sin líneas", {}, primera, ultima, {"", ""}, {"", ""}},
        {"líneas de ambas", {"C", "I"}, primera, ultima, {"", ""}, {"", ""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        test::TraspasoData t;
        t.tipoTraspaso = QStringLiteral("Compras-Factura");
        // Both kinds of header carry the same transfer type, so the type cannot tell the tabs
        // apart.
        const int id = m_fx->traspaso(t);
        for (const QString& origen : c.origenes) {
            test::LineaTraspasoData l;
            l.traspaso = id;
            l.origenDatos = origen;
            // Every line points at the range's first invoice.
            l.facturaCompra = c.inicio;
            l.idDocumento = c.inicio;
            m_fx->lineaTraspaso(l);
        }
        // The header's range is what the window shows as the first and last invoice.
        m_fx->ejecutar("update TRASPASOCONTABLE set FACTURAINICIO = :I, FACTURAFIN = :F where IDTRASPASOCONTABLE = :T",
                       {{"I", c.inicio}, {"F", c.fin}, {"T", id}});
        // Reopens and positions the transfer dataset on this header, which a window in repetition
        // mode reads when it is built.
        m_datos->TTraspasoContable.Close();
        m_datos->TTraspasoContable.Open();
        ASSERT_TRUE(m_datos->TTraspasoContable.Locate("IDTRASPASOCONTABLE", id));
        ventana = std::make_unique<TFormTraspasoContableCompras>();
        ventana->RepetirTraspaso = true;
        ventana->show();
        EXPECT_EQ((QStringList{ventana->Compras.DBTextNombreProveedorDesde->text(),
                               ventana->Compras.DBTextNombreProveedorHasta->text()}),
                  c.compras);
        EXPECT_EQ((QStringList{ventana->Gastos.DBTextNombreProveedorDesde->text(),
                               ventana->Gastos.DBTextNombreProveedorHasta->text()}),
                  c.gastos);
    }
}

// The number edits take whole numbers of up to nine digits, so that both ends fit the
// header's 32-bit columns: anything else typed is dropped.
TEST_F(VentanaCompras, LosNumerosDeFacturaSoloAdmitenEnterosDeNueveCifras)
{
    for (PestanaFacturasCompras* P : {&ventana->Compras, &ventana->Gastos}) {
        SCOPED_TRACE(P->Pagina->objectName().toStdString());
        // Unchecking "all invoices" enables the number fields.
        P->FacturasTodas->setChecked(false);
        P->FacturasDesde->clear();
        // Letters, the dot and the minus sign are dropped as they are typed, leaving "125".
        QTest::keyClicks(P->FacturasDesde, QStringLiteral("1a2.5-"));
        P->FacturasHasta->clear();
        // Typing ten digits keeps only the first nine, "429496729", which fits a 32-bit column.
        QTest::keyClicks(P->FacturasHasta, QStringLiteral("4294967296"));
        EXPECT_EQ(P->FacturasDesde->text(), "125");
        EXPECT_EQ(P->FacturasHasta->text(), "429496729");
        // The range is read from the fields' text, so it holds the same filtered numbers.
        EXPECT_EQ(P->Rango().Facturas.Desde.Numero, 125);
        EXPECT_EQ(P->Rango().Facturas.Hasta.Numero, 429496729);
    }
}

TEST_F(VentanaCompras, LosSelectoresDeFacturasLlenanElRangoYLoMantienenOrdenado)
{
    for (int n = 1; n <= 3; ++n)
        Factura(n);
    const QString serie = Valor("select S.CODIGO from FACTURASCOMPRA F join SERIESFACTURAS S "
                                "on F.SERIEFACTURA = S.IDSERIESFACTURAS where F.NUMERO = 3").toString();
    PestanaFacturasCompras& P = ventana->Compras;
    // The invoice picker is disabled while "all invoices" is checked.
    EXPECT_FALSE(P.RxDBComboEditFacturaInicio->isEnabled());
    P.FacturasTodas->setChecked(false);
    // Builds a hook that presses the named navigation button inside the lookup dialog before it is
    // accepted.
    const auto ir = [](const char* boton) {
        return [boton](QDialog& d) { d.findChild<QPushButton*>(QLatin1String(boton))->click(); };
    };
    ui::GuionDialogos guion;
    // A start after the end (9999999 of no series): the end follows it.
    guion.ventana("wwLookupDialogFacturas").alMostrar(ir("BotonUltimo")).pulsar("BotonAceptar");
    // Picking the last invoice as the start pulls the end up to the same invoice, number 3 in its
    // series.
    P.RxDBComboEditFacturaInicio->click();
    EXPECT_EQ(P.FacturasDesde->text(), "3");
    EXPECT_EQ(P.FacturasHasta->text(), "3");
    EXPECT_EQ(P.SeriesDesde->text(), serie);
    EXPECT_EQ(P.SeriesHasta->text(), serie);
    EXPECT_FALSE(P.DBTextNombreProveedorDesde->text().isEmpty());
    // An end before the start: the start follows it.
    guion.ventana("wwLookupDialogFacturas").alMostrar(ir("BotonPrimero")).pulsar("BotonAceptar");
    // Picking the first invoice as the end pulls the start down to it, so the range stays ordered.
    P.RxDBComboEditFacturaFin->click();
    EXPECT_EQ(P.FacturasDesde->text(), "1");
    EXPECT_EQ(P.FacturasHasta->text(), "1");
    // Loads the selection for the tab's current range: invoice 1 only.
    ventana->CargarSeleccion(P);
    EXPECT_EQ(P.Seleccion.RecordCount(), 1);
    // The list offers every invoice, not only those of the range chosen so far.
    guion.ventana("wwLookupDialogFacturas").alMostrar(ir("BotonUltimo")).pulsar("BotonAceptar");
    // The lookup still reaches invoice 3, so it was not limited to the range 1 to 1.
    P.RxDBComboEditFacturaFin->click();
    EXPECT_EQ(P.FacturasHasta->text(), "3");
    ventana->CargarSeleccion(P);
    EXPECT_EQ(P.Seleccion.RecordCount(), 3);
    // Every scripted dialog step ran without reporting a failure.
    EXPECT_TRUE(guion.fallos().isEmpty());
}

} // namespace
