/*
 * Drives the sales transfer window end to end against a test company. Most tests set the company's
 * accounting program and options in EMPRESAS, reload them into the data module, open the window,
 * point it at a temporary link folder and press Aceptar, while a dialog script answers the
 * confirmation list and collects the notices. Results are read back from the database (pending
 * lines in LINEASTRASPASOCONTABLE, CONTABILIZADO marks, headers in TRASPASOCONTABLE), from the
 * files in the link folder, and from the arguments that the posting library or the launcher
 * received. The script must be armed before the click, because the dialogs open and close inside
 * it. One test checks the closing notice text alone, with no window.
 */
#include "invoices/TFormTraspasoContableVentas.h"

#include "TFormListadoApuntes.h"

#include "DatosPrueba.h"
#include "invoices/PanelLsConta.h"
#include "Dialogos.h"
#include "TvxDBEditLookup.h"

#include "os/Folders.h"
#include "os/Lanzador.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The sales window on a "Tevla5 SQL" company, run to a direct posting through the stand-in of
// the posting library (it records its arguments), with the program folder in a temporary folder.
class VentanaVentasTest : public test::ConDatos {
protected:
    void SetUp() override
    {
        ConDatos::SetUp();
        // The window looks for the posting library in the program folder, so that folder is
        // pointed at the fixture's temporary folder. The environment variable names the file where
        // the library writes each argument on its own line. TearDown clears both so later tests do
        // not inherit them.
        os::setProgramFolder(m_programa.path());
        qputenv("ASENTRA_DOBLE_REGISTRO", m_programa.file("registro.txt").toLocal8Bit());
        test::FacturaData f;
        // Two sales invoices share one FacturaData. Only the number changes, so the second is
        // number 2 and otherwise identical. Tests that count lines rely on these two invoices
        // giving six lines in total.
        m_facturas = {m_fx->facturaVenta(f).factura};
        f.numero = 2;
        m_facturas.push_back(m_fx->facturaVenta(f).factura);
        // The transfer datasets are opened before any window is built. Tests that change EMPRESAS
        // or the invoices reopen them for the same reason.
        m_datos->AbrirDsTraspasos();
    }
    void TearDown() override
    {
        os::setProgramFolder(QString());
        qunsetenv("ASENTRA_DOBLE_REGISTRO");
        ConDatos::TearDown();
    }

    // Runs the window with the direct choice (or to file); returns the notices shown.
    QList<test::Notificacion> Traspasar(const QString& boton = "ButtonTraspasoDirecto")
    {
        // Each call builds a fresh window, so nothing carries over from an earlier run in the same
        // test.
        TFormTraspasoContableVentas ventana;
        ventana.show();
        ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
        // The script and the notice collector must exist before the click. The confirmation list
        // "FormFacturasTraspasoVentas" is shown modally inside click(), and the script presses the
        // chosen button on it there.
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoVentas").pulsar(boton);
        ventana.BitBtnAceptar->click();
        return avisos.vistas;
    }
    // Lines stored but not yet posted keep STATUS 0, so this counts what a run left pending.
    int Pendientes()
    {
        return Valor("select count(*) from LINEASTRASPASOCONTABLE where STATUS = 0").toInt();
    }

    test::TempFolder m_programa;
    test::TempFolder m_enlace;
    std::vector<int> m_facturas;
};

TEST_F(VentanaVentasTest, ADirectPostingHandsTheStoredTransferToTheLibrary)
{
    // Copying the library into the program folder under the name the window loads is what
    // separates this test from the missing-library one.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ASENTRA_DOBLE), m_programa.file("Asentra.so")));
    EXPECT_TRUE(Traspasar().isEmpty());

    // The highest header id is the header this run just stored, and the library must receive it as
    // its fifth argument.
    const int cabecera = Valor("select max(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt();
    QFile registro(m_programa.file("registro.txt"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QStringList argumentos = QString::fromUtf8(registro.readAll()).split('\n');
    // At least 13 lines are needed because the checks below read indexes 0 to 12; mid(9, 4) covers
    // 9 to 12.
    ASSERT_GE(argumentos.size(), 13);
    EXPECT_EQ(argumentos[0].toInt(), m_empresa.empresa);
    EXPECT_EQ(argumentos[4].toInt(), cabecera);
    EXPECT_EQ(argumentos[5], m_ruta);
    EXPECT_EQ(argumentos.mid(9, 4), (QStringList{"SYSDBA", "", "V", "V"}));
    // Six lines stored, left to the library to post and mark.
    EXPECT_EQ(Pendientes(), 6);
    EXPECT_EQ(Valor("select NOTAS from TRASPASOCONTABLE where IDTRASPASOCONTABLE = :Id",
                    {{"Id", cabecera}}),
              "Traspaso Directo a Tevla5");
}

TEST_F(VentanaVentasTest, AMissingLibraryIsToldAndNothingIsMarked)
{
    // With no library copied, the run ends with exactly one notice, the load failure.
    const QList<test::Notificacion> avisos = Traspasar();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].texto.contains("No se ha podido cargar la librería"));
    // The failure text must not carry the database credentials passed to the library.
    EXPECT_FALSE(avisos[0].texto.contains("masterkey"));
    // The lines were already stored before the library failed to load. They stay pending, and no
    // invoice is marked.
    EXPECT_EQ(Pendientes(), 6);
    for (int f : m_facturas)
        EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                        {{"Id", f}}).toInt(), 0);
}

// The header keeps both ends of the invoice range as 32-bit whole numbers: a range that is
// not one is refused before anything is stored.
TEST_F(VentanaVentasTest, AnInvoiceRangeThatIsNotTwoWholeNumbersIsRefused)
{
    const struct {
        const char* desde;
        // "2147483648" is one past the largest signed 32-bit value, 2147483647. The other cases
        // fail because of letters, a blank or a decimal comma, at either end of the range.
        const char* hasta;
    } casos[] = {{"12a", "9999999"}, {"0", "2147483648"}, {" ", "5x"}, {"1,5", "9"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + ".." + c.hasta);
        TFormTraspasoContableVentas ventana;
        ventana.show();
        ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
        // With "all invoices" unticked, the typed range is what gets validated.
        ventana.FacturasTodas->setChecked(false);
        ventana.FacturasDesde->setText(QString::fromLatin1(c.desde));
        ventana.FacturasHasta->setText(QString::fromLatin1(c.hasta));
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        ventana.BitBtnAceptar->click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas[0].texto,
                  "Los números de factura desde y hasta deben ser números enteros.");
        // Refusal happens before the header is written, so both tables stay empty.
        EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE").toInt(), 0);
        EXPECT_EQ(Pendientes(), 0);
    }
}

// A typed range runs whole: the invoices of its numbers are the ones transferred and marked,
// the header keeps its first and last, and the invoices outside it stay pending.
TEST_F(VentanaVentasTest, ATypedRangeTransfersAndMarksExactlyItsInvoices)
{
    for (int numero = 3; numero <= 6; ++numero) {
        test::FacturaData f;
        f.numero = numero;
        // Invoices 3 to 6 are appended, so m_facturas[1] is number 2 and m_facturas[3] is number
        // 4.
        m_facturas.push_back(m_fx->facturaVenta(f).factura);
    }
    // Switches to a file-writing program with file name VENTAS. AbrirEmpresas reloads the company
    // row so the window sees the change, and AbrirDsTraspasos refreshes the transfer datasets.
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = 'Gextor', FICHEROTRASPASOVENTAS = 'VENTAS'");
    m_datos->AbrirEmpresas();
    m_datos->AbrirDsTraspasos();
    TFormTraspasoContableVentas ventana;
    ventana.show();
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    ventana.FacturasTodas->setChecked(false);
    ventana.FacturasDesde->setText(QStringLiteral("2"));
    ventana.FacturasHasta->setText(QStringLiteral("4"));
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoVentas").pulsar("ButtonTraspasoFichero");
    ventana.BitBtnAceptar->click();
    // A successful run shows only the closing notice. A second notice would mean a refusal or an
    // error.
    ASSERT_EQ(avisos.vistas.size(), 1);   // the closing notice
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();
    // The between check relies on invoices 2, 3 and 4 having ids from m_facturas[1] to
    // m_facturas[3], because they were created in that order.
    const test::Columnas enRango{{"A", m_facturas[1]}, {"B", m_facturas[3]}};
    // list() joins the marked numbers in order. "2,3,4" means numbers 1, 5 and 6 stayed pending.
    EXPECT_EQ(Valor("select list(NUMERO, ',') from (select NUMERO from FACTURASVENTA where CONTABILIZADO = 1 "
                    "order by NUMERO)")
                  .toString(),
              "2,3,4");
    EXPECT_EQ(Valor("select count(distinct IDDOCUMENTO) from LINEASTRASPASOCONTABLE where IDDOCUMENTO "
                    "not between :A and :B", enRango)
                  .toInt(),
              0);
    // Three distinct documents, one per number from 2 to 4.
    EXPECT_EQ(Valor("select count(distinct IDDOCUMENTO) from LINEASTRASPASOCONTABLE").toInt(), 3);
    // The header stores the range ends as invoice ids, not invoice numbers.
    EXPECT_EQ(Valor("select FACTURAINICIO || '-' || FACTURAFIN from TRASPASOCONTABLE").toString(),
              QString::number(m_facturas[1]) + u'-' + QString::number(m_facturas[3]));
}

// The first Golden entry number is a whole number from 1 to 999999, checked before anything is
// selected or stored, as in the purchases window.
TEST_F(VentanaVentasTest, GoldensFirstEntryIsCheckedBeforeAnythingIsSelected)
{
    // This program shows the first-entry edit that the cases below fill in.
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = 'Golden'");
    m_datos->AbrirEmpresas();
    const QString vacio = QStringLiteral(
        "Debe indicar el Nº de Asiento en el que debe empezar la numeración en Golden");
    const QString invalido = QStringLiteral("El Nº de Asiento en el que debe empezar la numeración en "
                                            "Golden debe ser un número entero entre 1 y 999999.");
    const std::pair<const char*, QString> casos[] = {
        {"", vacio}, {"-5", invalido}, {"0", invalido}, {"abc", invalido}, {"1000000", invalido}};
    for (const auto& [texto, aviso] : casos) {
        SCOPED_TRACE(texto);
        TFormTraspasoContableVentas ventana;
        ventana.show();
        ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
        ASSERT_TRUE(ventana.EditAsientoInicial->isVisible());
        ventana.EditAsientoInicial->setText(QString::fromLatin1(texto));
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        ventana.BitBtnAceptar->click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas[0].texto, aviso);
        // No header means the check ran before the selection or anything stored.
        EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE").toInt(), 0);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();
    }
}

// Records the programs started instead of starting them.
class LanzadorPrueba : public os::Lanzador {
public:
    // The arguments are joined with '|' so a test can compare the whole command line as one
    // string.
    void start(const QString& programa, const QStringList& argumentos,
               const QString& carpeta) override
    {
        iniciados << QStringList{programa, argumentos.join('|'), carpeta};
    }
    QList<QStringList> iniciados;
};

TEST_F(VentanaVentasTest, ATevla5RunWritesTheFileThenMarksAndADirectOneStartsTheImporter)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    m_datos->AbrirEmpresas();
    LanzadorPrueba lanzador;
    // The launcher is removed before the local object is destroyed at the end of the test.
    // Otherwise the global would be left pointing at a dead object for later tests.
    os::setLanzador(&lanzador);
    const QList<test::Notificacion> avisos = Traspasar("ButtonTraspasoDirecto");
    os::setLanzador(nullptr);

    // The file name takes the header's counter as its extension, so the counter just stored names
    // the file to read.
    const int contador = Valor("select max(CONTADOR) from TRASPASOCONTABLE").toInt();
    const QString fichero = m_enlace.file(QString("VENTAS.%1").arg(contador));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QList<QByteArray> registros = f.readAll().split('\n');
    // Splitting on '\n' gives the six records plus an empty piece after the last CRLF. Six records
    // are three lines for each of the two invoices.
    EXPECT_EQ(registros.size(), 7);  // six records and the end after the last CRLF
    EXPECT_EQ(registros[0].size(), 711);
    // Marking follows delivery of the file. With the file written, no line is pending and both
    // invoices are marked.
    EXPECT_EQ(Pendientes(), 0);
    for (int id : m_facturas)
        EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                        {{"Id", id}}).toInt(), 1);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].texto.startsWith("Proceso de traspaso terminado\r\nFichero de Traspaso"));
    ASSERT_EQ(lanzador.iniciados.size(), 1);
    // The importer is started from the link folder, gets the written file as its last argument,
    // and runs with the link folder as its working folder.
    EXPECT_EQ(lanzador.iniciados[0][0], m_enlace.file("runcobol.exe"));
    EXPECT_EQ(lanzador.iniciados[0][1], "VOLCATEV.COB|A=|" + fichero);
    EXPECT_EQ(lanzador.iniciados[0][2], m_enlace.path());
}

TEST_F(VentanaVentasTest, AFailedFileDeliveryMarksNothing)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    m_datos->AbrirEmpresas();
    // The next header is predicted to take the current highest counter plus one. That is the name
    // the run will try to write.
    const int contador = Valor("select max(CONTADOR) from TRASPASOCONTABLE").toInt() + 1;
    // A folder where the file should go: it cannot be written.
    ASSERT_TRUE(QDir(m_enlace.path()).mkdir(QString("VENTAS.%1").arg(contador)));
    const QList<test::Notificacion> avisos = Traspasar("ButtonTraspasoFichero");
    ASSERT_EQ(avisos.size(), 1);
    // All six lines were stored, but the delivery failed, so they stay pending and neither invoice
    // is marked.
    EXPECT_EQ(Pendientes(), 6);
    for (int id : m_facturas)
        EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                        {{"Id", id}}).toInt(), 0);
}

// An invoice without a date is refused, named by its series and number, whether the run writes
// a file or posts directly; the other invoice is stored. An invoice deleted while the list is
// shown is named the same way, with that cause.
TEST_F(VentanaVentasTest, AnInvoiceWithoutADateOrDeletedIsRefusedByItsSeriesAndNumber)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(ASENTRA_DOBLE), m_programa.file("Asentra.so")));
    // Both names are read before the date is cleared or the row is deleted. The deleted case
    // expects the client record's name as the list shows it, not the name stored on the invoice.
    const QString cliente =
        Valor("select NOMBRECLIENTE from FACTURASVENTA where IDFACTURASVENTA = :F", {{"F", m_facturas[1]}})
            .toString();
    const QString nombreEnLista = Valor("select C.NOMBRE from FACTURASVENTA F join CLIENTES C on "
                                        "C.IDCLIENTES = F.CLIENTE where F.IDFACTURASVENTA = :F",
                                        {{"F", m_facturas[1]}})
                                      .toString();
    // Clearing the date on the second invoice (FV/2) is what makes it refused in every case.
    m_fx->ejecutar("update FACTURASVENTA set FECHAALTAFACTURA = null where IDFACTURASVENTA = :F",
                   {{"F", m_facturas[1]}});
    const struct {
        const char* caso;
        const char* programa;
        const char* boton;
        bool borrar;
        QString aviso;
    } casos[] = {
        {"direct", "Tevla5 SQL", "ButtonTraspasoDirecto", false,
         "La factura FV/2 (" + cliente + ") no se traspasa:\r\nla factura no tiene fecha."},
        {"file", "Tevla5", "ButtonTraspasoFichero", false,
         "La factura FV/2 (" + cliente + ") no se traspasa:\r\nla factura no tiene fecha."},
        {"deleted", "Tevla5", "ButtonTraspasoFichero", true,
         "La factura FV/2 (" + nombreEnLista + ") no se traspasa:\r\nla factura ya no está en la base de datos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", c.programa}});
        m_datos->AbrirEmpresas();
        TFormTraspasoContableVentas ventana;
        ventana.show();
        ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        guion.ventana("FormFacturasTraspasoVentas")
            .alMostrar([&](QDialog&) {
                if (c.borrar)
                    m_fx->ejecutar("delete from FACTURASVENTA where IDFACTURASVENTA = :F", {{"F", m_facturas[1]}});
            })
            .pulsar(c.boton);
        ventana.BitBtnAceptar->click();

        ASSERT_GE(avisos.vistas.size(), 1);
        // The refusal is the first notice. A closing notice may follow it.
        EXPECT_EQ(avisos.vistas[0].texto, c.aviso);
        const int cabecera = Valor("select max(IDTRASPASOCONTABLE) from TRASPASOCONTABLE").toInt();
        // A single distinct IDDOCUMENTO makes list() a single number, so toInt() equals the first
        // invoice's id only when it alone was stored under this header.
        EXPECT_EQ(Valor("select list(distinct IDDOCUMENTO) from LINEASTRASPASOCONTABLE where TRASPASOCONTABLE = :C",
                        {{"C", cabecera}})
                      .toInt(),
                  m_facturas[0]);
        // The file run marked the first invoice: the next case posts it again.
        m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 0");
    }
}

// A company database one column behind the program (FACTURASVENTA.TOTALPORTES dropped): the
// invoices are read in blocks, and the block's select fails. Every invoice of the block is told
// that cause, in one notice that counts them all and names the column with its table; none is
// told a cause it does not have. Nothing is stored.
TEST_F(VentanaVentasTest, AnInvoiceTableOneColumnBehindIsOneNoticeNamingTheColumnAndItsTable)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    // Invoices 3 to 8 bring the total to eight, enough to fill one block and name several of them
    // in one notice.
    for (int numero = 3; numero <= 8; ++numero) {
        test::FacturaData f;
        f.numero = numero;
        m_facturas.push_back(m_fx->facturaVenta(f).factura);
    }
    // The data module is dropped before the ALTER, and Conectar rebuilds it afterwards, so the
    // program opens against the changed table.
    m_datos.reset();
    m_db.executeImmediate(QStringLiteral("ALTER TABLE FACTURASVENTA DROP TOTALPORTES"));
    Conectar();
    m_datos->AbrirDsTraspasos();
    m_datos->AbrirEmpresas();

    const QList<test::Notificacion> avisos = Traspasar("ButtonTraspasoFichero");

    QStringList textos;
    for (const test::Notificacion& a : avisos)
        textos << a.texto;
    // Exactly one notice may mention the column. One notice per invoice, or none, fails here.
    const QStringList columna = textos.filter("TOTALPORTES");
    ASSERT_EQ(columna.size(), 1) << textos.join("\n---\n").toStdString();
    EXPECT_TRUE(columna.front().startsWith(
        "No se traspasan estos 8 documentos:\r\nno se han podido preparar sus apuntes. La base de datos no tiene "
        "la columna TOTALPORTES de la tabla FACTURASVENTA, que esta versión del programa necesita: "))
        << columna.front().toStdString();
    // Eight documents are counted. The notice names some of them, and the rest are summed up by
    // this phrase, which fixes that remainder at three.
    EXPECT_TRUE(columna.front().contains("  y 3 documentos más.")) << columna.front().toStdString();
    // No notice may blame an invoice for something it lacks. The only cause is the missing column.
    EXPECT_TRUE(textos.filter("le falta").isEmpty()) << textos.join("\n---\n").toStdString();
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE").toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO <> 0").toInt(), 0);
}

// An invoice another workstation posts while the confirmation list is shown is left out of the
// file and named in one notice; the other one is delivered and marked.
TEST_F(VentanaVentasTest, AnInvoicePostedElsewhereWhileTheListIsShownIsLeftOutAndNamed)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    m_datos->AbrirEmpresas();
    TFormTraspasoContableVentas ventana;
    ventana.show();
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    ui::GuionDialogos guion;
    test::Notificaciones notas(guion);
    // A reference, so it reads the notices collected during the click below.
    const QList<test::Notificacion>& avisos = notas.vistas;
    guion.ventana("FormFacturasTraspasoVentas")
        .alMostrar([&](QDialog&) {
            // Marking invoice 2 while the list is open simulates another workstation posting it in
            // the meantime.
            m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 1 where IDFACTURASVENTA = :Id",
                           {{"Id", m_facturas[1]}});
        })
        .pulsar("ButtonTraspasoFichero");
    ventana.BitBtnAceptar->click();

    const int contador = Valor("select max(CONTADOR) from TRASPASOCONTABLE").toInt();
    QFile f(m_enlace.file(QString("VENTAS.%1").arg(contador)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the first invoice's three records reach the file.
    EXPECT_EQ(f.readAll().count('\n'), 3);   // the first invoice's three records
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE").toInt(), 3);
    EXPECT_EQ(Pendientes(), 0);
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[0].texto.startsWith("Proceso de traspaso terminado"));
    EXPECT_TRUE(avisos[1].texto.startsWith(
        "No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  La factura "));
    // "/2 (" matches the skipped invoice's number, 2, followed by the opening of its client's
    // name.
    EXPECT_TRUE(avisos[1].texto.contains("/2 (")) << avisos[1].texto.toStdString();
}

// The run takes what the list held when it was shown: an invoice another workstation adds
// while the list is open, dated after all of them (so past the rows the list read for its first
// screen, a batch of 256), is neither delivered nor marked, and stays for the next run.
TEST_F(VentanaVentasTest, AnInvoiceAddedElsewhereWhileTheListIsShownIsLeftForTheNextRun)
{
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P", {{"P", "Tevla5"}});
    m_datos->AbrirEmpresas();
    test::FacturaData f;
    // One date each: the list reads the invoices of one date together.
    for (f.numero = 3; f.numero <= 300; ++f.numero) {
        f.fecha = QDateTime(QDate(2022, 1, 1).addDays(f.numero), QTime(0, 0));
        m_fx->facturaVenta(f);
    }
    TFormTraspasoContableVentas ventana;
    ventana.show();
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    int nueva = 0;
    guion.ventana("FormFacturasTraspasoVentas")
        .alMostrar([&](QDialog&) {
            test::FacturaData tarde;
            tarde.numero = 301;
            tarde.fecha = QDateTime(QDate(2022, 12, 31), QTime(0, 0));
            // The id is kept so the checks below can look for this invoice alone. Zero would mean
            // the callback never ran.
            nueva = m_fx->facturaVenta(tarde).factura;
        })
        .pulsar("ButtonTraspasoFichero");
    ventana.BitBtnAceptar->click();

    ASSERT_NE(nueva, 0);
    EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id", {{"Id", nueva}}).toInt(), 0);
    EXPECT_EQ(Valor("select count(*) from LINEASTRASPASOCONTABLE where IDDOCUMENTO = :Id", {{"Id", nueva}}).toInt(), 0);
    // Invoices 1 and 2 from SetUp plus 3 to 300 make 300 marked, while number 301 stays unmarked.
    EXPECT_EQ(Valor("select count(*) from FACTURASVENTA where CONTABILIZADO = 1").toInt(), 300);
    ASSERT_FALSE(avisos.vistas.isEmpty());
    EXPECT_TRUE(avisos.vistas.front().texto.startsWith("Proceso de traspaso terminado"));
}

// Conta Plus with numbered names: both tables reach the link folder under the names the window
// shows, and the closing notice names those files.
TEST_F(VentanaVentasTest, AContaPlusRunWithNumberedNamesTellsTheTablesItDelivered)
{
    // Sets a program with a version; the run writes a journal table and a subaccount table.
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = 'Conta Plus', CONTAPLUS_VERSION = '2017'");
    m_datos->AbrirEmpresas();
    TFormTraspasoContableVentas ventana;
    ventana.show();
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    // Picking numbered names makes the subaccount table's name carry the next counter. For
    // example, with the highest counter at 4 it becomes XSubC5.dbf.
    ventana.RadioButtonConsecutivo->click();
    const int contador = Valor("select max(CONTADOR) from TRASPASOCONTABLE").toInt() + 1;
    const QString subcuentas = QString("XSubC%1.dbf").arg(contador);
    ASSERT_EQ(ventana.FicheroSubcuentas(), subcuentas);
    const QString diario = ventana.FicheroTraspaso();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoVentas").pulsar("ButtonTraspasoFichero");
    ventana.BitBtnAceptar->click();

    // Exactly the two tables, and nothing else, may be in the link folder. The expected names are
    // sorted so they can be compared with the directory listing.
    QStringList esperados{diario, subcuentas};
    esperados.sort();
    EXPECT_EQ(QDir(m_enlace.path()).entryList(QDir::Files), esperados);
    EXPECT_EQ(Pendientes(), 0);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto,
              "Proceso de traspaso terminado\r\nFicheros de Traspaso  Ficheros Diario  "
                  + QDir::toNativeSeparators(m_enlace.file(diario)) + "\r\nFicheros Subcta  "
                  + QDir::toNativeSeparators(m_enlace.file(subcuentas)));
}

TEST_F(VentanaVentasTest, TheLsContaPanelShowsTheCompanysDataAndTheRunWritesWhatItHoldsThen)
{
    // The 'Otros' choice with its own file name, fiscal year and company code; the panel shows
    // these when the window opens.
    m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = 'Otros', PROGRAMACONTABLE_OTROS = 'Ls-Conta', "
                   "FICHEROTRASPASOVENTAS = 'LSVEN', EJERCICIOT5 = '2024', CODIGO_EMPRESACONTABLE = '0007'");
    m_datos->AbrirEmpresas();
    TFormTraspasoContableVentas ventana;
    ventana.show();
    PanelLsConta& ls = *ventana.LsConta;
    ASSERT_FALSE(ls.PanelPantillaLsConta->isHidden());
    EXPECT_FALSE(ls.GroupBoxDatosLsConta->isHidden());
    EXPECT_EQ(ls.EditNombreFicheroLsConta->text(), "LSVEN");
    EXPECT_EQ(ventana.EditFicheroTraspaso->text(), "LSVEN");
    EXPECT_EQ(ls.LabelEjercicicioLsConta->text(), "2024");
    EXPECT_EQ(ls.CurrencyEditCodigoEmpresaLsConta->text(), "0007");
    // Eleven years are expected, plus one more when the current year is more than five years from
    // the stored 2024. For example, in 2026 the difference is 2, so the combo holds 11.
    EXPECT_EQ(ls.DBComboBoxEjercicioLsConta->count(), 11 + (qAbs(QDate::currentDate().year() - 2024) > 5));
    // This checkbox is hidden for this program.
    EXPECT_TRUE(ventana.CheckBoxTraspasoCtaAbono->isHidden());

    // Changed for this transfer only: the file and its header record take them.
    ls.EditNombreFicheroLsConta->setText("PRUEBA");
    // Next year is chosen so the header record's year differs from the stored 2024.
    const QString anio = QString::number(QDate::currentDate().year() + 1);
    ls.DBComboBoxEjercicioLsConta->setCurrentText(anio);
    EXPECT_EQ(ls.LabelNombreFicheroLsConta->text(), "PRUEBA");
    EXPECT_EQ(ls.LabelEjercicicioLsConta->text(), anio);
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    guion.ventana("FormFacturasTraspasoVentas").pulsar("ButtonTraspasoFichero");
    ventana.BitBtnAceptar->click();

    QFile f(m_enlace.file("PRUEBA.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << avisos.vistas.size();
    const QByteArray cabecera = f.readLine();
    // The header record ends with "PENDIENTE", the company code and the chosen year, not the
    // stored one.
    EXPECT_TRUE(cabecera.trimmed().endsWith("PENDIENTE0007" + anio.toLatin1())) << cabecera.toStdString();
    // Choices made on the panel apply to this transfer only. The company row keeps 2024.
    EXPECT_EQ(Valor("select EJERCICIOT5 from EMPRESAS").toString(), "2024");
}

// Gextor and Ls-Conta ("Otros"): the file in the link folder, then every line and invoice
// marked and the closing notice; a file that cannot be written marks nothing.
TEST_F(VentanaVentasTest, GextorAndLsContaWriteTheirFileThenMark)
{
    // The numbered name is predicted before the loop. Each case deletes every header first, so the
    // run's counter stays the same in every case.
    const int contador = Valor("select max(CONTADOR) from TRASPASOCONTABLE").toInt() + 1;
    const QString numerado = QString("VENTAS.%1").arg(contador);
    const struct {
        const char* programa;
        const char* otros;
        QString fichero;     // in the link folder
        bool estorbo;        // a folder stands where the file should go
    } casos[] = {
        {"Gextor", "", numerado, false},
        {"Otros", "Ls-Conta", "VENTAS.TXT", false},
        {"Otros", "Ls-Conta", "VENTAS.TXT", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.programa) + " " + c.otros + (c.estorbo ? " falla" : ""));
        // Each case starts from no headers, no lines and no marked invoices, so the counts below
        // belong to that case alone.
        m_fx->ejecutar("delete from LINEASTRASPASOCONTABLE");
        m_fx->ejecutar("delete from TRASPASOCONTABLE");
        m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 0");
        m_fx->ejecutar("update EMPRESAS set PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O, "
                       "FICHEROTRASPASOVENTAS = 'VENTAS', CODIGO_EMPRESACONTABLE = '00007', "
                       "EJERCICIOT5 = '2022'",
                       {{"P", c.programa}, {"O", c.otros}});
        m_datos->AbrirEmpresas();
        m_datos->AbrirDsTraspasos();
        // The link folder is recreated empty, so a file from an earlier case cannot pass for this
        // one's.
        QDir(m_enlace.path()).removeRecursively();
        QDir().mkpath(m_enlace.path());
        if (c.estorbo) {
            ASSERT_TRUE(QDir(m_enlace.path()).mkdir(c.fichero));
        }
        const QList<test::Notificacion> avisos = Traspasar("ButtonTraspasoFichero");
        ASSERT_EQ(avisos.size(), 1);
        if (c.estorbo) {
            EXPECT_EQ(Pendientes(), 6);
        } else {
            QFile f(m_enlace.file(c.fichero));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.fichero.toStdString();
            const QByteArray datos = f.readAll();
            if (QLatin1String(c.otros) == QLatin1String("Ls-Conta")) {
                // The header record ends with the company code (its first four characters)
                // and the fiscal year.
                EXPECT_TRUE(datos.left(datos.indexOf('\r')).endsWith("PENDIENTE00002022"))
                    << datos.left(80).toStdString();
            }
            EXPECT_EQ(Pendientes(), 0);
            // The notice names the file written.
            const QString ruta = QDir::toNativeSeparators(m_enlace.file(c.fichero));
            // A non-empty "otros" picks the plural heading. Gextor's "" starts with '\0', which
            // gives the singular one.
            EXPECT_EQ(avisos[0].texto, QStringLiteral("Proceso de traspaso terminado\r\n")
                                           + (c.otros[0] ? QStringLiteral("Ficheros de Traspaso  \r\n")
                                                         : QStringLiteral("Fichero de Traspaso  \r\n"))
                                           + ruta);
            f.close();

            // The repetition writes the same file again from every line of the transfer; it
            // stores and marks nothing, not even a line left pending.
            ASSERT_TRUE(QFile::remove(m_enlace.file(c.fichero)));
            // One line is set back to pending to show that the repetition leaves it so; the later
            // check expects exactly one.
            m_fx->ejecutar("update LINEASTRASPASOCONTABLE set STATUS = 0 where IDLINEASTRASPASOCONTABLE = "
                           "(select min(IDLINEASTRASPASOCONTABLE) from LINEASTRASPASOCONTABLE)");
            const int cabeceras = Valor("select count(*) from TRASPASOCONTABLE").toInt();
            // Reopened and positioned on the latest header, because the repetition works on the
            // current record of tTraspasoContableVentas.
            m_datos->AbrirDsTraspasos();
            ASSERT_TRUE(m_datos->tTraspasoContableVentas.Locate(
                "IDTRASPASOCONTABLE", Valor("select max(IDTRASPASOCONTABLE) from TRASPASOCONTABLE")));
            {
                TFormTraspasoContableVentas ventana;
                // Set before show(), so the window opens in repetition mode.
                ventana.RepetirTraspaso = true;
                ventana.show();
                ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
                ventana.EditReferencia->setText(QStringLiteral("Fichero perdido"));
                ui::GuionDialogos guion;
                test::Notificaciones repeticion(guion);
                ventana.BitBtnAceptar->click();
                ASSERT_EQ(repeticion.vistas.size(), 1);
                EXPECT_EQ(repeticion.vistas[0].texto,
                          QStringLiteral("Proceso de traspaso terminado\r\nFichero de Traspaso  \r\n")
                              + ruta);
            }
            EXPECT_EQ(Pendientes(), 1);
            QFile otra(m_enlace.file(c.fichero));
            ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
            // Same records; only the header record's date may differ.
            EXPECT_EQ(otra.size(), datos.size());
            // The repetition adds no header.
            EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE").toInt(), cabeceras);
        }
        for (int id : m_facturas)
            EXPECT_EQ(Valor("select CONTABILIZADO from FACTURASVENTA where IDFACTURASVENTA = :Id",
                            {{"Id", id}}).toInt(), c.estorbo ? 0 : 1);
    }
}

// The closing notices of a run and of a repetition name the files written: Ls-Conta's with its
// own name and ".TXT", Conta Plus's journal and subaccount table.
TEST(AvisoFinalVentas, EachProgramsNoticeAfterARunAndAfterARepetition)
{
    // Built with the platform's separators, as the notices are, so the comparison holds on any
    // system.
    const QString e = QDir::toNativeSeparators(QStringLiteral("/enlace"));
    const QString sep = QDir::separator();
    const QString fin = QStringLiteral("Proceso de traspaso terminado\r\n");
    const struct {
        const char* programa;
        const char* otros;
        QString ejecucion;
        QString repeticion;
    } casos[] = {
        {"Tevla5", "", fin + "Fichero de Traspaso  \r\n" + e + sep + "VENTAS",
         fin + "Fichero de Traspaso  \r\n" + e + sep + "VENTAS"},
        {"Otros", "Ls-Conta", fin + "Ficheros de Traspaso  \r\n" + e + sep + "LSVEN.TXT",
         fin + "Fichero de Traspaso  \r\n" + e + sep + "LSVEN.TXT"},
        {"Conta Plus", "",
         fin + "Ficheros de Traspaso  Ficheros Diario  " + e + sep + "VENTAS\r\nFicheros Subcta  " + e
             + sep + "XSubCta.dbf",
         fin + "Ficheros de Traspaso  \r\n" + e + sep + "VENTAS  " + e + sep + "XSubCta.dbf"},
        {"Tevla5 SQL", "", fin + "Ficheros de Traspaso  \r\n" + e + sep + "VENTAS", QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.programa) + " " + c.otros);
        TraspasoVentas::Opciones o;
        o.Configuracion.Programa = QString::fromLatin1(c.programa);
        o.Configuracion.ProgramaOtros = QString::fromLatin1(c.otros);
        o.DirectorioEnlace = QStringLiteral("/enlace");
        o.FicheroTraspaso = QStringLiteral("VENTAS");
        o.FicheroLsConta = QStringLiteral("LSVEN");
        // The second argument tells a repetition from a run. With a version set to its default,
        // the program's journal name is VENTAS, and the subaccount table is XSubCta.dbf. The last
        // case expects no text after a repetition.
        EXPECT_EQ(TraspasoVentas::AvisoFinal(o, false), c.ejecucion);
        EXPECT_EQ(TraspasoVentas::AvisoFinal(o, true), c.repeticion);
    }
}

} // namespace

namespace {

// "Vista Previa" lists the lines the selection would give, one group per invoice that
// balances, and stores or marks nothing; an empty selection is told and lists nothing.
TEST_F(VentanaVentasTest, ThePreviewListsEachInvoiceBalancedAndStoresNothing)
{
    const auto contar = [this] {
        // Both counts are folded into one number, headers times 1000 plus lines. Two headers and
        // twelve lines give 2012, so any stored header or line changes it.
        return Valor("select (select count(*) from TRASPASOCONTABLE) * 1000 + "
                     "(select count(*) from LINEASTRASPASOCONTABLE) from RDB$DATABASE").toInt();
    };
    const int antes = contar();
    TFormTraspasoContableVentas ventana;
    ventana.show();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    // Rejecting the preview closes it. The prepared report stays available through Informe().
    guion.ventana("QRStandardPreview").rechazar();
    ventana.SpeedButtonVistaPrevia->click();
    EXPECT_TRUE(avisos.vistas.isEmpty());
    ASSERT_NE(ventana.Informe(), nullptr);
    const report::ReportDocument documento = ventana.Informe()->Preparar();
    const auto detalles = documento.bands(report::BandKind::Detail);
    // Two invoices of three lines each make six detail bands.
    ASSERT_EQ(detalles.size(), 6u);
    EXPECT_EQ(detalles[0].text("QRLabelCuentaDebe"), "4300000001");
    // The extension text is the first 20 characters of the concept name, then the series/number
    // and the client.
    EXPECT_EQ(detalles[0].text("QRDBTextAmpliacion"), ventana.EditNombreConceptoVentas->text().left(20)
                                                          + " FV/1 CLIENTE DEMO");
    const auto pies = documento.bands(report::BandKind::GroupFooter);
    ASSERT_EQ(pies.size(), 2u);
    for (const auto& pie : pies) {
        // Each invoice's group balances at 121,00 on each side. The summary is 2 × 121,00 =
        // 242,00.
        EXPECT_EQ(pie.text("QRLabelTotalApunteDebe"), "121,00");
        EXPECT_EQ(pie.text("QRLabelTotalApunteHaber"), "121,00");
    }
    EXPECT_EQ(documento.bands(report::BandKind::Summary)[0].text("QRLabelTotalTraspasoHaber"),
              "242,00");
    EXPECT_EQ(documento.bands(report::BandKind::PageHeader)[0].text("QRLabelProcedencia"), "ventas");
    EXPECT_EQ(contar(), antes);
    EXPECT_EQ(Valor("select sum(CONTABILIZADO) from FACTURASVENTA").toInt(), 0);

    // With every invoice marked, the selection is empty, so the preview shows the notice and the
    // report has no details.
    m_fx->ejecutar("update FACTURASVENTA set CONTABILIZADO = 1");
    guion.ventana("QRStandardPreview").rechazar();
    ventana.SpeedButtonVistaPrevia->click();
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas[0].texto, "\r\n\r\nNo hay facturas en ese intervalo o facturas ya traspasadas");
    EXPECT_TRUE(ventana.Informe()->Preparar().bands(report::BandKind::Detail).empty());
}

// A repetition names the client of the stored range's first and last invoice under the
// pickers; a header without an end leaves that name empty, a new transfer shows none.
TEST_F(VentanaVentasTest, ARepetitionNamesTheClientsOfTheStoredRange)
{
    test::TerceroData otro;
    otro.codigo = QStringLiteral("0000002");
    otro.nombre = QStringLiteral("CLIENTE FINAL");
    test::FacturaData f;
    f.numero = 3;
    // The third invoice goes to a second client, so the range end names a different client from
    // its start.
    f.tercero = m_fx->cliente(otro);
    const int ultima = m_fx->facturaVenta(f).factura;
    const int id = m_fx->traspaso(test::TraspasoData{});
    const struct {
        QVariant inicio, fin;
        bool repetir;
        QString desde, hasta;
    } casos[] = {{m_facturas.front(), ultima, true, "CLIENTE DEMO", "CLIENTE FINAL"},
                 {QVariant(), m_facturas.front(), true, "", "CLIENTE DEMO"},
                 {m_facturas.front(), ultima, false, "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde.toStdString() + "/" + c.hasta.toStdString());
        // With no where clause, the update sets the range on every header, the one just made
        // included.
        m_fx->ejecutar(QStringLiteral("update TRASPASOCONTABLE set FACTURAINICIO = :I, FACTURAFIN = :F"),
                       {{"I", c.inicio}, {"F", c.fin}});
        m_datos->AbrirDsTraspasos();
        ASSERT_TRUE(m_datos->tTraspasoContableVentas.Locate("IDTRASPASOCONTABLE", id));
        TFormTraspasoContableVentas ventana;
        ventana.RepetirTraspaso = c.repetir;
        ventana.show();
        EXPECT_EQ(ventana.DBTextNombreClienteDesde->text(), c.desde);
        EXPECT_EQ(ventana.DBTextNombreClienteHasta->text(), c.hasta);
    }
}

TEST_F(VentanaVentasTest, TheInvoicePickersFillTheRangeAndKeepItOrdered)
{
    TFormTraspasoContableVentas ventana;
    ventana.show();
    // The pickers stay disabled while "all invoices" is ticked.
    EXPECT_FALSE(ventana.RxDBComboEditFacturaInicio->isEnabled());
    ventana.FacturasTodas->setChecked(false);
    ASSERT_TRUE(ventana.RxDBComboEditFacturaInicio->isEnabled());
    const QString serie = Valor("select S.CODIGO from FACTURASVENTA F join SERIESFACTURAS S "
                                "on F.SERIEFACTURA = S.IDSERIESFACTURAS where F.NUMERO = 2").toString();
    const QString cliente = Valor("select NOMBRECLIENTE from FACTURASVENTA where NUMERO = 2").toString();
    const auto ir = [](const char* boton) {
        return [boton](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Seleccione Facturas");
            // BotonUltimo and BotonPrimero move the lookup to its last or first row before the
            // script accepts it.
            d.findChild<QPushButton*>(QLatin1String(boton))->click();
        };
    };
    ui::GuionDialogos guion;
    // A start after the end (invoice 2 after 9999999 of no series): the end follows it.
    guion.ventana("wwLookupDialogFacturas").alMostrar(ir("BotonUltimo")).pulsar("BotonAceptar");
    ventana.RxDBComboEditFacturaInicio->click();
    EXPECT_EQ(ventana.FacturasDesde->text(), "2");
    EXPECT_EQ(ventana.vxDBEditLookupSeriesDesde->text(), serie);
    EXPECT_EQ(ventana.DBTextNombreClienteDesde->text(), cliente);
    EXPECT_EQ(ventana.FacturasHasta->text(), "2");
    EXPECT_EQ(ventana.vxDBEditLookupSeriesHasta->text(), serie);
    EXPECT_FALSE(ventana.SeriesTodas->isChecked());
    // The range 2 to 2 in one series selects one invoice.
    EXPECT_EQ(ventana.Traspaso().Seleccionar(ventana.Opciones()), 1);

    // F2 in the end's number edit is the end's picker; an end before the start moves it too.
    guion.ventana("wwLookupDialogFacturas").alMostrar(ir("BotonPrimero")).pulsar("BotonAceptar");
    ventana.activateWindow();
    // The key is sent only once the window is active, so F2 reaches the focused edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    ventana.FacturasHasta->setFocus();
    QTest::keyClick(ventana.FacturasHasta, Qt::Key_F2);
    EXPECT_EQ(ventana.FacturasHasta->text(), "1");
    EXPECT_EQ(ventana.FacturasDesde->text(), "1");
    // Cancelling changes nothing.
    guion.ventana("wwLookupDialogFacturas").pulsar("BotonCancelar");
    // The script cancels, so the end keeps the 1 set above.
    ventana.RxDBComboEditFacturaFin->click();
    EXPECT_EQ(ventana.FacturasHasta->text(), "1");
    EXPECT_TRUE(guion.fallos().isEmpty());
}

TEST_F(VentanaVentasTest, ATypedInvoiceRangeTakesExactlyItsNumbersAndAReversedOneIsRefused)
{
    // Invoices 1 to 6 in the company's series FV (1 and 2 come from the fixture) and in FR.
    test::SerieData rectificativas;
    rectificativas.codigo = QStringLiteral("FR");
    rectificativas.nombre = QStringLiteral("RECTIFICATIVAS");
    const int fr = m_fx->serie(rectificativas);
    // FV gets numbers 3 to 6 (1 and 2 already exist), and FR gets 1 to 6. Each loop pass makes a
    // new f, so the first call uses the default series.
    for (int numero = 1; numero <= 6; ++numero) {
        test::FacturaData f;
        f.numero = numero;
        if (numero > 2)
            m_fx->facturaVenta(f);
        f.serie = fr;
        m_fx->facturaVenta(f);
    }
    const struct {
        const char* nombre;
        QString serieDesde, serieHasta;  // empty: every series
        QString desde, hasta;
        int filas;
    } casos[] = {{"every series", "", "", "3", "5", 6},
                 {"one series", "FV", "FV", "3", "5", 3},
                 {"the other series", "FR", "FR", "2", "2", 1},
                 {"none in range", "", "", "50", "60", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TFormTraspasoContableVentas ventana;
        ventana.show();
        ventana.FacturasTodas->setChecked(false);
        ventana.SeriesTodas->setChecked(c.serieDesde.isEmpty());
        ventana.vxDBEditLookupSeriesDesde->setText(c.serieDesde);
        ventana.vxDBEditLookupSeriesHasta->setText(c.serieHasta);
        ventana.FacturasDesde->setText(c.desde);
        ventana.FacturasHasta->setText(c.hasta);
        EXPECT_EQ(ventana.Traspaso().Seleccionar(ventana.Opciones()), c.filas);
    }

    // 10 to 5: told before anything is selected or stored.
    const int cabeceras = Valor("select count(*) from TRASPASOCONTABLE").toInt();
    TFormTraspasoContableVentas ventana;
    ventana.show();
    ventana.DirectoryEditEnlaceGeneral2->SetText(m_enlace.path());
    ventana.FacturasTodas->setChecked(false);
    ventana.FacturasDesde->setText(QStringLiteral("10"));
    ventana.FacturasHasta->setText(QStringLiteral("5"));
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    ventana.BitBtnAceptar->click();
    ASSERT_EQ(avisos.vistas.size(), 1);
    // The refusal names both numbers. Nothing is selected or stored, so the header count stays as
    // it was.
    EXPECT_EQ(avisos.vistas.front().texto,
              QStringLiteral("La factura hasta (nº 5) es anterior a la factura desde (nº 10).\r\n"
                             "Corrija el intervalo de facturas."));
    EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE").toInt(), cabeceras);
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();
}

} // namespace
