/*
 * Tests TQRStandardPreview on the sample report: saving in each format, refusing formats it cannot
 * write, permissions and defaults from the settings file, unattended export on the timer, sending
 * by mail, the thumbnail panel and reopening a saved report. PreviewTest points the program folder
 * at a temporary folder that holds the settings file. Dialogs are answered through a
 * ui::GuionDialogos script, which records the messages shown in textos(). Program starts go to a
 * recording starter. Each dialog answer has to be queued with GuardarComo or Cancelar before the
 * action that opens the dialog. textos() grows through a test, so cases compare only what was
 * added after the count taken in `mostrados`.
 */
#include "InformeEjemplo.h"
#include "QtPrinters.h"

#include "preview/FormatosInforme.h"
#include "preview/TQRStandardPreview.h"

#include "fmt/IniFile.h"
#include "os/Folders.h"
#include "os/RecordingLanzador.h"
#include "ui/GuionDialogos.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Section read and written for every settings key the tests check.
const QString Seccion = QStringLiteral("Configuracion");
// Message expected whenever saving or sending is refused.
const QString SinPermiso = QStringLiteral(
    "No tiene permisos para guardar/enviar el informe.\r\nConsulte con su Administrador de Dravena5 SQL");

// A file that cannot be opened reads as empty, so a missing file compares unequal to any content.
QByteArray Leer(const QString& fichero)
{
    QFile f(fichero);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs an external PDF-to-text tool in layout mode, with its output sent to stdout by "-". A
// failure returns a marker text, so the contains checks fail and print it.
// QProcess::waitForFinished waits 30 seconds by default.
QString TextoPdf(const QString& fichero)
{
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fichero, QStringLiteral("-")});
    if (!proceso.waitForFinished() || proceso.exitCode() != 0)
        return QStringLiteral("<pdftotext falló>");
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

// The program folder (with the settings file), a folder for saved reports, the dialog script
// and the recording program starter, around a preview of the sample report.
class PreviewTest : public ::testing::Test {
protected:
    // Whatever the dialog script reports through setAlFallar is added as a non-fatal test failure
    // instead of stopping the run.
    void SetUp() override
    {
        os::setProgramFolder(programa.path());
        guion.setAlFallar([](const QString& texto) { ADD_FAILURE() << texto.toStdString(); });
        guion.aceptarAvisos();
        preview.setDocument(prueba::DocumentoDeEjemplo());
    }
    // Clears the program folder before the temporary one is deleted with the fixture.
    void TearDown() override { os::setProgramFolder({}); }

    // The path comes from TQRStandardPreview itself, so the tests write the file where the preview
    // reads it.
    QString Ini() const { return TQRStandardPreview::FicheroConfiguracion(); }
    void EscribirIni(const QString& lineas)
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Line ends become CRLF and the text is written as Latin-1, the form the settings file is
        // checked for at the end of the mail test.
        f.write(QString(lineas).replace("\n", "\r\n").toLatin1());
    }
    QString Salida(const QString& nombre) const { return salida.filePath(nombre); }

    // The next save dialog: chooses the filter, types the name (in the output folder) and
    // confirms; `ofrecido` receives the filter and the name the dialog opened with.
    void GuardarComo(int filtro, const QString& nombre,
                     std::pair<QString, QString>* ofrecido = nullptr)
    {
        guion.ventana("SaveDialog")
            .alMostrar([this, filtro, nombre, ofrecido](QDialog& d) {
                // A reference dynamic_cast throws std::bad_cast if the window is not a
                // QFileDialog.
                auto& dialogo = dynamic_cast<QFileDialog&>(d);
                // The offer is captured before the filter and name are changed below.
                if (ofrecido)
                    *ofrecido = {dialogo.selectedNameFilter(),
                                 QFileInfo(dialogo.selectedFiles().value(0)).fileName()};
                EXPECT_EQ(dialogo.windowTitle(), "Guardar informe");
                // filtro indexes FiltrosGuardarInforme; the cases show 0 QRP, 1 HTML, 2 PDF, 3
                // RTF, 4 XLS, 5 TXT, 6 QRX and 7 CSV.
                dialogo.selectNameFilter(FiltrosGuardarInforme().at(filtro));
                dialogo.selectFile(Salida(nombre));
            })
            .aceptar();
    }
    // Records what the dialog offered, like GuardarComo, and then closes it without saving.
    void Cancelar(std::pair<QString, QString>* ofrecido = nullptr)
    {
        guion.ventana("SaveDialog")
            .alMostrar([ofrecido](QDialog& d) {
                auto& dialogo = dynamic_cast<QFileDialog&>(d);
                if (ofrecido)
                    *ofrecido = {dialogo.selectedNameFilter(),
                                 QFileInfo(dialogo.selectedFiles().value(0)).fileName()};
            })
            .rechazar();
    }

    // programa holds the settings file and stands for the program folder; salida receives saved
    // and exported reports.
    QTemporaryDir programa;
    QTemporaryDir salida;
    os::RecordingLanzador lanzador;
    ui::GuionDialogos guion;
    // Declared last, so it is built after the starter and the script and destroyed before them.
    TQRStandardPreview preview;
};

} // namespace

TEST_F(PreviewTest, SavesTheTypedNameInTheChosenFormat)
{
    // In order on one preview: ExtensionIndicada carries over from one save to the next.
    struct Caso {
        int filtro;
        QString escrito;
        QString guardado;
        int extensionIndicada;
    };
    // A name typed without an extension takes the upper-case extension of the chosen filter. A
    // typed extension is kept and sets the index of its own format. ".HTML" matches none of the
    // formats, so "informe" saved with filter 1 leaves the index at 2 from the case before, and
    // "texto.txt" saved with the PDF filter sets it to 5.
    const Caso casos[] = {
        {2, "informe", "informe.PDF", 2},
        {1, "informe", "informe.HTML", 2},   // ".HTML" is none of the eight: the index stays
        {1, "pagina.htm", "pagina.htm", 1},
        {7, "datos.csv", "datos.csv", 7},
        {0, "copia", "copia.QRP", 0},
        {4, "hoja", "hoja.XLS", 4},
        {2, "texto.txt", "texto.txt", 5},    // a typed extension wins over the filter
        {3, "carta", "carta.RTF", 3},
        {6, "textos", "textos.QRX", 6},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.guardado.toStdString());
        // Count before this case, so only this save's message is compared.
        const qsizetype mostrados = guion.textos().size();
        GuardarComo(caso.filtro, caso.escrito);
        preview.saveAction()->trigger();
        const QString ruta = Salida(caso.guardado);
        EXPECT_GT(QFileInfo(ruta).size(), 0);
        EXPECT_EQ(preview.FFichero(), ruta);
        EXPECT_EQ(preview.ExtensionIndicada(), caso.extensionIndicada);
        EXPECT_EQ(preview.statusText(2), "Informe guardado: " + ruta);
        EXPECT_EQ(guion.textos().mid(mostrados), QStringList{"Informe guardado en: \r\n" + ruta});
    }
    // Saving never starts a program.
    EXPECT_TRUE(lanzador.starts.isEmpty());
}

TEST_F(PreviewTest, PdfSavedFromThePreviewHoldsTheListing)
{
    GuardarComo(2, "listado");
    preview.saveAction()->trigger();
    // The PDF text has to contain header, detail, total and column title text.
    const QString texto = TextoPdf(Salida("listado.PDF"));
    for (const char* esperado : {"Ferretería Núñez", "Traspaso Contable de", "ventas", "4300000001",
                                 "00000123", "1.234,50", "1.020,25", "Total Apunte ......",
                                 "Total Traspaso", "1.284,75", "Importe HABER"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n"
                                                                  << texto.toStdString();
}

TEST_F(PreviewTest, AnExtensionNoFormatWritesIsReportedAndNothingIsSaved)
{
    // ".doc" is not a format the preview writes: no file is created, FFichero stays empty, the
    // index stays 0 and a single message is shown.
    GuardarComo(2, "informe.doc");
    preview.saveAction()->trigger();
    EXPECT_FALSE(QFile::exists(Salida("informe.doc")));
    EXPECT_EQ(preview.FFichero(), "");
    EXPECT_EQ(preview.ExtensionIndicada(), 0);
    EXPECT_EQ(guion.textos(), QStringList{"No se puede guardar el informe con la extensión "
                                          "\".doc\".\r\nElija uno de los formatos de la lista."});
}

TEST_F(PreviewTest, SettingsFileDecidesPermissionsFormatAndUnattendedExport)
{
    // Guardar and EnviarEmail trigger their actions, Mostrar only shows the window, and
    // Temporizador fires the timer by hand.
    enum class Accion { Guardar, EnviarEmail, Mostrar, Temporizador };
    struct Caso {
        const char* nombre;
        std::optional<QString> ini;   // nullopt: no settings file
        Accion accion;
        std::optional<std::pair<QString, QString>> dialogo;   // filter and name offered
        QStringList textos;
        // Defaults mean no export, window left open and printing allowed.
        bool exportado = false;   // the file "NombreArchivo" names was written
        bool cerrada = false;
        bool imprimir = true;
    };
    const QString destino = Salida("auto.PDF");
    const std::pair<QString, QString> pdf{"Documento PDF (*.PDF)", "*.PDF"};
    // With no settings file, saving offers PDF but sending is refused. PuedeGuardar=0 refuses
    // both, and PuedeImprimir=0 disables printing. IndiceFiltroQRDefecto chooses the first filter,
    // and 8 or -1 fall back to PDF. Index 1 offers the HTM filter with a "*.HTML" name. On the
    // timer, a NombreArchivo exports a PDF and closes the window unless GenerarPDF=0; without a
    // name the window closes with nothing exported; without a settings file it stays open.
    const Caso casos[] = {
        {"sin fichero, Guardar ofrece PDF", std::nullopt, Accion::Guardar, pdf, {}},
        {"sin fichero, Enviar email no tiene permiso", std::nullopt, Accion::EnviarEmail,
         std::nullopt, {SinPermiso}},
        {"PuedeGuardar=0 en Guardar", "[Configuracion]\nPuedeGuardar=0\n", Accion::Guardar,
         std::nullopt, {SinPermiso}},
        {"PuedeGuardar=0 en Enviar email", "[Configuracion]\nPuedeGuardar=0\nGenerarPDF=0\n",
         Accion::EnviarEmail, std::nullopt, {SinPermiso}},
        {"PuedeImprimir=0 al mostrarse", "[Configuracion]\nPuedeImprimir=0\nGenerarPDF=0\n",
         Accion::Mostrar, std::nullopt, {}, false, false, false},
        {"PuedeImprimir=0 en Guardar", "[Configuracion]\nPuedeImprimir=0\n", Accion::Guardar,
         pdf, {}, false, false, false},
        {"IndiceFiltroQRDefecto=7", "[Configuracion]\nIndiceFiltroQRDefecto=7\n", Accion::Guardar,
         std::pair<QString, QString>{"Delimitado por comas (*.CSV)", "*.CSV"}, {}},
        {"IndiceFiltroQRDefecto=6", "[Configuracion]\nIndiceFiltroQRDefecto=6\n", Accion::Guardar,
         std::pair<QString, QString>{"Documento QRX (XML) (*.QRX)", "*.QRX"}, {}},
        {"IndiceFiltroQRDefecto=1", "[Configuracion]\nIndiceFiltroQRDefecto=1\n", Accion::Guardar,
         std::pair<QString, QString>{"Documento HTML (*.HTM)", "*.HTML"}, {}},
        {"IndiceFiltroQRDefecto=8", "[Configuracion]\nIndiceFiltroQRDefecto=8\n", Accion::Guardar,
         pdf, {}},
        {"IndiceFiltroQRDefecto=-1", "[Configuracion]\nIndiceFiltroQRDefecto=-1\n",
         Accion::Guardar, pdf, {}},
        {"GenerarPDF ausente: exporta y cierra", "[Configuracion]\nNombreArchivo=" + destino + "\n",
         Accion::Temporizador, std::nullopt, {}, true, true},
        {"GenerarPDF=1: exporta y cierra",
         "[Configuracion]\nNombreArchivo=" + destino + "\nGenerarPDF=1\n", Accion::Temporizador,
         std::nullopt, {}, true, true},
        {"GenerarPDF=0: sigue abierta",
         "[Configuracion]\nNombreArchivo=" + destino + "\nGenerarPDF=0\n", Accion::Temporizador,
         std::nullopt, {}, false, false},
        {"NombreArchivo vacío: cierra sin exportar", "[Configuracion]\nGenerarPDF=1\n",
         Accion::Temporizador, std::nullopt, {}, false, true},
        {"sin fichero: el temporizador no cierra", std::nullopt, Accion::Temporizador,
         std::nullopt, {}, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Both files are removed so no case inherits the previous one's settings or export.
        QFile::remove(Ini());
        QFile::remove(destino);
        if (caso.ini)
            EscribirIni(*caso.ini);
        // A fresh window per case, so nothing carries over from the fixture's preview.
        TQRStandardPreview ventana;
        ventana.setDocument(prueba::DocumentoDeEjemplo());
        const qsizetype mostrados = guion.textos().size();
        std::pair<QString, QString> ofrecido;
        // Queued before show and the action, since the dialog opens while they run.
        if (caso.dialogo)
            Cancelar(&ofrecido);

        ventana.show();
        switch (caso.accion) {
        case Accion::Guardar: ventana.saveAction()->trigger(); break;
        case Accion::EnviarEmail: ventana.SendMail()->trigger(); break;
        case Accion::Mostrar: break;
        case Accion::Temporizador:
            // After show the timer runs at 1000 ms; calling Timer1Timer directly replaces the wait
            // and leaves the timer stopped.
            EXPECT_TRUE(ventana.Timer1()->isActive());
            EXPECT_EQ(ventana.Timer1()->interval(), 1000);
            ventana.Timer1Timer();
            EXPECT_FALSE(ventana.Timer1()->isActive());
            break;
        }

        if (caso.dialogo) {
            EXPECT_EQ(ofrecido, *caso.dialogo);
        }
        EXPECT_EQ(guion.textos().mid(mostrados), caso.textos);
        EXPECT_EQ(QFile::exists(destino), caso.exportado);
        if (caso.exportado) {
            // "%PDF-" is the PDF file signature.
            EXPECT_EQ(Leer(destino).left(5), "%PDF-");
        }
        // A hidden window counts as closed.
        EXPECT_EQ(!ventana.isVisible(), caso.cerrada);
        EXPECT_EQ(ventana.printAction()->isEnabled(), caso.imprimir);
        EXPECT_TRUE(lanzador.starts.isEmpty());
    }
}

TEST_F(PreviewTest, EnviarEmailSavesWritesTheAttachmentAndStartsMailvane)
{
    // The management program named the file: exported without a dialog. The other keys of
    // the file stay as they were.
    const QString destino = Salida("envio.PDF");
    // NombreArchivo names the attachment, so no dialog is queued; Cuenta is an unrelated key that
    // must survive.
    EscribirIni("[Configuracion]\nNombreArchivo=" + destino + "\nGenerarPDF=0\nCuenta=a@b.es\n");
    preview.show();
    preview.SendMail()->trigger();
    EXPECT_TRUE(Leer(destino).startsWith("%PDF-"));
    // Expected start record: the mail program's name, an empty list and the program folder.
    const os::RecordingLanzador::Start mailvane{"Mailvane", {}, programa.path()};
    EXPECT_EQ(lanzador.starts, QList<os::RecordingLanzador::Start>{mailvane});
    {
        const fmt::IniFile ini(Ini());
        // The attachment path and the index 0 are written, and NombreArchivo and Cuenta keep their
        // values.
        EXPECT_EQ(ini.ReadString(Seccion, "RutaAdjunto", "-"), destino);
        EXPECT_EQ(ini.ReadString(Seccion, "IndiceFiltroQRDefecto", "-"), "0");
        EXPECT_EQ(ini.ReadString(Seccion, "NombreArchivo", "-"), destino);
        EXPECT_EQ(ini.ReadString(Seccion, "Cuenta", "-"), "a@b.es");
    }
    EXPECT_TRUE(guion.textos().isEmpty());

    // Without a name the user saves through the dialog; the chosen format is remembered and
    // the next dialog opens on it.
    EscribirIni("[Configuracion]\nPuedeGuardar=1\nGenerarPDF=0\nIndiceFiltroQRDefecto=5\n");
    // The settings now give no name and index 5, so the save dialog opens on TXT while the user
    // picks PDF.
    TQRStandardPreview segunda;
    segunda.setDocument(prueba::DocumentoDeEjemplo());
    segunda.show();
    std::pair<QString, QString> ofrecido;
    GuardarComo(2, "informe", &ofrecido);
    segunda.SendMail()->trigger();
    EXPECT_EQ(ofrecido, (std::pair<QString, QString>{"Fichero de texto (*.TXT)", "*.TXT"}));
    EXPECT_EQ(lanzador.starts, (QList<os::RecordingLanzador::Start>{mailvane, mailvane}));
    {
        const fmt::IniFile ini(Ini());
        EXPECT_EQ(ini.ReadString(Seccion, "RutaAdjunto", "-"), Salida("informe.PDF"));
        // The chosen PDF index is stored as the new default.
        EXPECT_EQ(ini.ReadInteger(Seccion, "IndiceFiltroQRDefecto", -1), 2);
    }
    GuardarComo(2, "otro", &ofrecido);
    segunda.saveAction()->trigger();
    // The next save dialog on the same window opens on the PDF filter remembered above.
    EXPECT_EQ(ofrecido, (std::pair<QString, QString>{"Documento PDF (*.PDF)", "*.PDF"}));
    // The file ends its lines with CRLF, as the management program reads it.
    EXPECT_FALSE(QString::fromLatin1(Leer(Ini())).contains(QRegularExpression("[^\r]\n")));
}

TEST_F(PreviewTest, EnviarEmailThatSavesNothingWritesNothingAndStartsNothing)
{
    struct Caso {
        const char* nombre;
        QString ini;
        bool dialogo;
        QString texto;   // the message shown ("" none)
    };
    // A cancelled save, an extension no format writes, and a folder that does not exist: each
    // leaves the settings file byte for byte as it was, starts nothing, and shows the given
    // message or none.
    const Caso casos[] = {
        {"guardado cancelado", "[Configuracion]\r\nGenerarPDF=0\r\nIndiceFiltroQRDefecto=3\r\n",
         true, ""},
        {"extensión desconocida",
         "[Configuracion]\r\nNombreArchivo=" + Salida("envio.DOC") + "\r\nGenerarPDF=0\r\n", false,
         "No se puede guardar el informe con la extensión \".DOC\".\r\n"
         "Elija uno de los formatos de la lista."},
        {"carpeta inexistente",
         "[Configuracion]\r\nNombreArchivo=" + Salida("no/hay/envio.PDF") + "\r\nGenerarPDF=0\r\n",
         false, "No se ha podido guardar el informe.\r\nNo se ha podido escribir el fichero "
                    + Salida("no/hay/envio.PDF") + ": No existe la carpeta o el fichero."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        {
            QFile f(Ini());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Written raw with CRLF so the byte comparison after sending is exact.
            f.write(caso.ini.toLatin1());
        }
        TQRStandardPreview ventana;
        ventana.setDocument(prueba::DocumentoDeEjemplo());
        ventana.show();
        if (caso.dialogo)
            Cancelar();
        const qsizetype mostrados = guion.textos().size();
        ventana.SendMail()->trigger();
        // Not even the attachment path is written when nothing was saved.
        EXPECT_EQ(Leer(Ini()), caso.ini.toLatin1());
        EXPECT_TRUE(lanzador.starts.isEmpty());
        EXPECT_EQ(guion.textos().mid(mostrados),
                  caso.texto.isEmpty() ? QStringList() : QStringList{caso.texto});
    }
    // None of the cases left a file in the output folder.
    EXPECT_TRUE(QDir(salida.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewTest, MailvaneThatDoesNotStartIsReported)
{
    EscribirIni("[Configuracion]\nNombreArchivo=" + Salida("envio.PDF") + "\nGenerarPDF=0\n");
    // With failWith set, the start is still recorded but fails with this text, and the preview
    // reports it in one message.
    lanzador.failWith = QStringLiteral("No se ha podido iniciar Mailvane");
    preview.show();
    preview.SendMail()->trigger();
    EXPECT_EQ(lanzador.starts.size(), 1);
    ASSERT_EQ(guion.textos().size(), 1);
    EXPECT_TRUE(guion.textos().at(0).contains("Mailvane"));
}

// With the real launcher and no Mailvane beside the program, the notice says where it was
// looked for and what to do, in Spanish.
TEST_F(PreviewTest, AMissingMailvaneIsToldWithItsFolder)
{
    EscribirIni("[Configuracion]\nNombreArchivo=" + Salida("envio.PDF") + "\nGenerarPDF=0\n");
    // Uses the real starter; the recording one is put back right after the send so later checks
    // and teardown use it.
    os::ProcessLanzador real;
    os::setLanzador(&real);
    preview.show();
    preview.SendMail()->trigger();
    os::setLanzador(&lanzador);
    ASSERT_EQ(guion.textos().size(), 1);
    // The folder appears with native separators.
    EXPECT_EQ(guion.textos().at(0),
              "No se ha podido iniciar el programa de correo Mailvane.\r\nNo se encuentra el programa Mailvane en "
              "la carpeta " + QDir::toNativeSeparators(programa.path())
                  + ". Instálelo en esa carpeta, junto a este programa, y vuelva a intentarlo.");
}

TEST_F(PreviewTest, MiniaturasShowsAndHidesTheThumbnailPanel)
{
    EXPECT_EQ(preview.ToolButton2()->text(), "Miniaturas");
    EXPECT_EQ(preview.ToolButton2()->toolTip(),
              "Muestra/Oculta la barra lateral con las miniaturas de las páginas y lo relativo a "
              "las Búsquedas");
    EXPECT_EQ(preview.SendMail()->text(), "Enviar email");
    EXPECT_EQ(preview.SendMail()->toolTip(), "Enviar email");
    EXPECT_TRUE(preview.toolBar()->actions().contains(preview.ToolButton2()));
    EXPECT_TRUE(preview.toolBar()->actions().contains(preview.SendMail()));
    preview.show();
    // The panel starts hidden at width 0, and each trigger toggles it between 160 and 0.
    EXPECT_EQ(preview.Tabs()->width(), 0);
    for (int ancho : {160, 0, 160}) {
        preview.ToolButton2()->trigger();
        EXPECT_EQ(preview.Tabs()->width(), ancho);
    }
}

TEST_F(PreviewTest, AReportSavedAsQrpOpensAgainInThePreview)
{
    // Saved as QRP and opened in a second preview through the open dialog; the result has the same
    // page count and the same last group footer, and shows page 1.
    GuardarComo(0, "guardado");
    preview.saveAction()->trigger();
    const QString ruta = Salida("guardado.QRP");

    TQRStandardPreview otra;
    otra.show();
    guion.ventana("OpenDialog")
        .alMostrar([&ruta](QDialog& d) { dynamic_cast<QFileDialog&>(d).selectFile(ruta); })
        .aceptar();
    otra.abrirAction()->trigger();
    ASSERT_EQ(otra.pageCount(), preview.pageCount());
    EXPECT_EQ(otra.document().bands(report::BandKind::GroupFooter).back().texts(),
              preview.document().bands(report::BandKind::GroupFooter).back().texts());
    EXPECT_EQ(otra.currentPage(), 1);

    // Another kind of file is refused with a message; the report shown stays.
    GuardarComo(2, "noesqrp.QRP.PDF");
    // Saving a PDF named ".QRP.PDF" and renaming it yields a ".QRP" file that is not a QRP.
    // Opening it is refused with a message and the report already shown stays.
    preview.saveAction()->trigger();
    QFile::rename(Salida("noesqrp.QRP.PDF"), Salida("noesqrp.QRP"));
    const qsizetype mostrados = guion.textos().size();
    guion.ventana("OpenDialog")
        .alMostrar([this](QDialog& d) { dynamic_cast<QFileDialog&>(d).selectFile(Salida("noesqrp.QRP")); })
        .aceptar();
    otra.abrirAction()->trigger();
    EXPECT_EQ(guion.textos().mid(mostrados),
              QStringList{"El fichero " + Salida("noesqrp.QRP")
                          + " no es un informe guardado por este programa"});
    EXPECT_EQ(otra.pageCount(), preview.pageCount());
}

TEST_F(PreviewTest, EnviarEmailAfterASaveWithoutSettingsFileCreatesIt)
{
    // Without the file "Enviar email" is refused until a save has read the permissions; then
    // it sends the file just saved, written again, and creates the settings file.
    preview.show();
    // Without a settings file the send is refused and the file is not created.
    preview.SendMail()->trigger();
    EXPECT_EQ(guion.textos(), QStringList{SinPermiso});
    EXPECT_FALSE(QFile::exists(Ini()));

    // Filter 5 saves TXT. The saved file is then removed, and the send writes it again and creates
    // the settings file with only the attachment path and the index, in that order.
    GuardarComo(5, "informe");
    preview.saveAction()->trigger();
    QFile::remove(Salida("informe.TXT"));
    preview.SendMail()->trigger();
    EXPECT_GT(QFileInfo(Salida("informe.TXT")).size(), 0);
    const fmt::IniFile ini(Ini());
    EXPECT_EQ(ini.ReadSection(Seccion), (QStringList{"RutaAdjunto", "IndiceFiltroQRDefecto"}));
    EXPECT_EQ(ini.ReadString(Seccion, "RutaAdjunto", "-"), Salida("informe.TXT"));
    EXPECT_EQ(ini.ReadInteger(Seccion, "IndiceFiltroQRDefecto", -1), 5);
    EXPECT_EQ(lanzador.starts.size(), 1);
}
