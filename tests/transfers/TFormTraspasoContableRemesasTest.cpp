// The remittance, payment-remittance and collection-part windows on a real management
// database: choosing the document, the run's checks before anything is stored, the direct
// posting through a stand-in library, repetition, marking and the preview.

#include "DatosPrueba.h"
#include "Dialogos.h"

#include "remittances/TFormTraspasoContablePartesCobro.h"
#include "remittances/TFormTraspasoContableRemesaBase.h"
#include "remittances/TFormTraspasoContableRemesas.h"
#include "remittances/TFormTraspasoContableRemesasPagos.h"

#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxRadioGroup.h"
#include "TvxScan.h"
#include "Varios.h"

#include "db/IBQuery.h"
#include "os/Folders.h"
#include "os/RecordingLanzador.h"
#include "preview/TQRStandardPreview.h"
#include "report/BandKind.h"
#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QAbstractItemModel>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Fixture for the three posting windows. Each test gets its own database through test::ConDatos
// and two temporary folders: one becomes the company's link folder, the other the program folder.
// The posting library copied into the program folder writes each argument it receives as one line
// of registro.txt. argumentos() reads that file back, so an empty list means no direct posting
// happened.
class RemesasVentanaTest : public test::ConDatos {
protected:
    // The order matters. The base SetUp opens the database before the company row is changed, and
    // the company dataset is reopened only after the new link path is stored. The transfer dataset
    // is opened last, once the company is in place.
    void SetUp() override
    {
        ConDatos::SetUp();
        // The link folder is the per-test temporary folder, so the files a run writes there can be
        // checked and deleted without touching anything else.
        m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET RUTAENLACECONTABLE = :R"),
                       {{QStringLiteral("R"), m_enlace.path()}});
        // Reopens the company dataset; without this, a window would still read the link path that
        // was there before the UPDATE.
        m_datos->AbrirEmpresas();
        os::setProgramFolder(m_programa.path());
        // The environment variable tells the copied library where to record its arguments;
        // TearDown removes it so later tests start without it.
        qputenv("ASENTRA_DOBLE_REGISTRO", registro().toLocal8Bit());
        // QFile::copy does not overwrite an existing file, so this relies on a fresh program
        // folder for each test. A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ASENTRA_DOBLE), Varios::FicheroAsentra()));
        m_datos->AbrirDsTraspasos();
    }
    // Undoes the process-wide state set in SetUp (program folder and environment variable) before
    // the base class releases the database.
    void TearDown() override
    {
        os::setProgramFolder(QString());
        qunsetenv("ASENTRA_DOBLE_REGISTRO");
        ConDatos::TearDown();
    }

    // Full path of the argument record inside this test's program folder.
    QString registro() const { return m_programa.file(QStringLiteral("registro.txt")); }
    // Returns one entry per argument, in call order. When the file was never written it returns an
    // empty list, which the tests read as "nothing was posted directly".
    QStringList argumentos() const
    {
        QFile f(registro());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Splitting "a\nb\n" gives ["a", "b", ""]. An empty file gives [""], and dropping the last
        // element then leaves an empty list.
        QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        lineas.removeLast();   // after the last line's end
        return lineas;
    }
    // Reads the first column of the query's first row as an integer, for COUNT(*) and flag
    // queries.
    int contar(const QString& sql) { return Valor(sql).toInt(); }

    // A remittance of collections of two documents (100 and 50.50) of the default customer.
    int remesaDeCobros(const QString& cuentaCliente = QStringLiteral("4300001"))
    {
        // Only the customer's ledger account changes between callers. Passing a cash account
        // instead of the default builds a remittance whose entries do not balance.
        test::TerceroData c;
        c.cuentaContable = cuentaCliente;
        return m_fx->remesaDeDosCobros(m_fx->cliente(c));
    }

    // A collection part of `total` with one movement, of a collection document of its own.
    int parteDeCobro(double total = 121.0)
    {
        // The part's total is set directly; the movement ties the part to a new collection
        // document, so the part has one row to list and post.
        test::ParteCobroData p;
        p.total = total;
        test::MovimientoCobroData m;
        // The movement needs the part's id, so the part is created first, and that same id is
        // returned.
        m.parteCobro = m_fx->parteCobro(p);
        m.documentoOrigen = m_fx->documentoCobro({});
        m_fx->movimientoCobro(m);
        return m.parteCobro;
    }

    // Runs "&Traspasar" as the user's click does; false when the run was stopped.
    template <class Ventana>
    static void traspasar(Ventana& v)
    {
        // Clicks the button instead of calling a slot, so the run follows the user's path. The
        // callers judge the outcome from the database, the argument record and the notices shown.
        v.BitBtnAceptar2->click();
    }

    // Link folder, written into the company row in SetUp; file deliveries and their journals land
    // here.
    test::TempFolder m_enlace;
    // Program folder; it holds the copied library and its argument record.
    test::TempFolder m_programa;
};

TEST_F(RemesasVentanaTest, DirectPostingStoresTheRemittanceAndCallsTheLibraryWithItsCodes)
{
    // A remittance of two collection documents for the default customer, with the account set up
    // as the customer's ledger account.
    const int remesa = remesaDeCobros();
    // Every dialog the window opens during the test is answered by this script; the notifications
    // it raises are collected in avisos.
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    TFormTraspasoContableRemesas ventana;
    ventana.show();
    EXPECT_EQ(ventana.LabelTitulo->text(), QStringLiteral("Traspaso Remesas Cobro a Tevla5 SQL"));
    // A new window starts with direct posting on, so this test needs no change to reach the
    // library.
    EXPECT_TRUE(ventana.CheckBoxTraspasoDirecto->isChecked());
    // ElegirRemesa returns true once the remittance is loaded; the bank-account field is filled as
    // part of choosing.
    ASSERT_TRUE(ventana.ElegirRemesa(remesa));
    EXPECT_EQ(ventana.EditCtaBancos->text(), QStringLiteral("5720001"));
    // Picks the second way of posting. The lines built below depend on this choice: the two
    // documents give three lines here, against four for the default used in later tests.
    ventana.rgFormaContabilizarRemesa->SetItemIndex(1);
    // Builds the lines without storing them. They are taken before the run so that each stored
    // line can be compared field by field with what the window computes.
    const ApuntesRemesa esperadas = ventana.Apuntes(false);
    traspasar(ventana);

    // A direct posting that succeeds shows no notice at all.
    EXPECT_TRUE(avisos.vistas.isEmpty());
    // The transfer this run stored has the highest id, since the table starts empty in this test.
    const int id = Valor(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).toInt();
    const QStringList a = argumentos();
    // Prints every argument joined by '|' when the count is wrong, so the failure shows what the
    // library actually received.
    ASSERT_EQ(a.size(), 13) << a.join('|').toStdString();
    // Argument positions checked: 0 is the company code, 4 is the stored transfer's id, and 11 and
    // 12 are the origin and document codes that also appear in the stored lines.
    EXPECT_EQ(a[0].toInt(), m_empresa.empresa);
    EXPECT_EQ(a[3], QStringLiteral("0"));
    EXPECT_EQ(a[4].toInt(), id);
    EXPECT_EQ(a[11], QStringLiteral("CO"));
    EXPECT_EQ(a[12], QStringLiteral("RC"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIPOTRASPASO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I"),
                    {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Cobros-Remesas"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOTAS FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I"),
                    {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Traspaso Directo a Tevla5"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :I"),
                    {{QStringLiteral("I"), id}})
                  .toInt(),
              remesa);
    // The lines stored are the ones built, field by field.
    db::IBQuery q(QStringLiteral("q"));
    // Reads through the data module's own database and transaction, so it sees the rows the window
    // stored.
    q.SetDatabase(&m_datos->IBDatabase);
    q.SetTransaction(&m_datos->Transaccion);
    q.SQL().SetText(QStringLiteral("SELECT * FROM LINEASTRASPASOCONTABLE "
                                   "WHERE TRASPASOCONTABLE = :Id ORDER BY NUMEROLINEA"));
    q.ParamByName(QStringLiteral("Id")).SetAsInteger(id);
    q.Open();
    // Three lines, as the posting mode chosen above gives for the two documents.
    ASSERT_EQ(esperadas.Lineas.size(), 3u);
    for (const ApunteRemesa& e : esperadas.Lineas) {
        ASSERT_FALSE(q.Eof());
        // Returns a reference into the open query, so each check reads the current row's field.
        const auto campo = [&q](const char* n) -> const db::Field& {
            return q.FieldByName(QLatin1String(n));
        };
        EXPECT_EQ(campo("NUMEROLINEA").AsInteger(), e.NumeroLinea);
        EXPECT_EQ(campo("DEBEHABER").AsInteger(), e.DebeHaber);
        EXPECT_EQ(campo("CUENTACONTABLE").AsString(), e.CuentaContable);
        EXPECT_EQ(campo("NOMBRECUENTACONTABLE").AsString(), e.NombreCuentaContable);
        EXPECT_DOUBLE_EQ(campo("IMPORTEAPUNTE").AsFloat(), e.ImporteApunte);
        EXPECT_EQ(campo("NOMBRECONCEPTO").AsString(), e.NombreConcepto);
        EXPECT_EQ(campo("CODIGOCONCEPTO").AsString(), e.CodigoConcepto);
        EXPECT_EQ(campo("AMPLIACION").AsString(), e.Ampliacion);
        EXPECT_EQ(campo("CODIGOSERIEFACTURA").AsString(), e.CodigoSerieFactura);
        EXPECT_EQ(campo("ORIGENDATOS").AsString(), QStringLiteral("CO"));
        EXPECT_EQ(campo("IDDOCUMENTO").AsInteger(), e.IdDocumento);
        // The same value, 5, that names this fixture's remittance in the notice of the next test's
        // cash-account case.
        EXPECT_EQ(campo("DOCUMENTO").AsInteger(), 5);
        EXPECT_EQ(campo("NUMEROFACTURA").AsInteger(), 5);
        EXPECT_EQ(campo("NUMERODIARIO").AsString(), e.NumeroDiario);
        // The column stores a date-time, so the expected date is compared at midnight.
        EXPECT_EQ(campo("FECHAFACTURA").AsDateTime(), e.FechaFactura.startOfDay());
        EXPECT_EQ(campo("MONEDAFACTURA").AsInteger(), m_empresa.moneda);
        EXPECT_TRUE(campo("FACTURAVENTA").IsNull());
        EXPECT_TRUE(campo("CONTRAPARTIDA").IsNull());
        q.Next();
    }
    // The query must end exactly where the built lines end; any extra stored line fails here.
    EXPECT_TRUE(q.Eof());
    q.Close();
    // Only this run's lines exist in the whole table; nothing was stored twice.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE")), 3);
    // The library marks what it posts; the window marks nothing after a direct posting.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1")), 0);
    // The window leaves the remittance's posted flag at 0, just as it leaves the lines' STATUS.
    EXPECT_EQ(contar(QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM REMESAS")), 0);
    // After a run the chosen remittance is cleared, so a second click without choosing stops with
    // the "no remittance" notice.
    EXPECT_EQ(ventana.IdRemesa, 0);   // the next run chooses again
}

TEST_F(RemesasVentanaTest, RunsThatCannotGoOnStopBeforeAnythingIsStored)
{
    // One row per way a run can stop early. Each row gives the text that the single message shown
    // must begin with, and how to prepare the window to reach that stop.
    const struct {
        const char* caso;
        const char* aviso;   // beginning of the one notice shown
        std::function<void(TFormTraspasoContableRemesas&)> preparar;
    } casos[] = {
        {"no remittance chosen", "No hay remesas en ese intervalo o remesas ya traspasadas",
         [](TFormTraspasoContableRemesas&) {}},
        {"link folder missing", "   No se pudo acceder a la carpeta de enlace contable ",
         [this](TFormTraspasoContableRemesas& v) {
             // A valid remittance is chosen first, so the only thing wrong is that the link folder
             // points to a subfolder that does not exist.
             v.ElegirRemesa(remesaDeCobros());
             v.DirectoryEditEnlaceGeneral2->SetText(m_enlace.file(QStringLiteral("no")));
         }},
        {"interest that is no number", "El importe de los intereses \"5x\" no es un número.",
         [this](TFormTraspasoContableRemesas& v) {
             v.ElegirRemesa(remesaDeCobros());
             // The interest field takes free text; the run checks that it parses as a number
             // before storing anything.
             v.vxDBEditImporteIntereses->setText(QStringLiteral("5x"));
         }},
        {"customer on a cash account", "La remesa Nº 5 no se traspasa: sus apuntes no cuadran",
         [this](TFormTraspasoContableRemesas& v) {
             // The customer's account is a cash account. Under the second posting mode the
             // resulting entries do not balance, and the run refuses this remittance.
             v.ElegirRemesa(remesaDeCobros(QStringLiteral("5720002")));
             v.rgFormaContabilizarRemesa->SetItemIndex(1);
         }},
    };
    // Each case gets a fresh window and dialog script. Because every case stops before storing,
    // the table is still empty when the next case starts.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        // The link-folder case warns through a message box rather than a notification, so every
        // message box is accepted and its text counted.
        guion.mensaje(QString()).siempre();   // the link-folder warning is a message box
        TFormTraspasoContableRemesas ventana;
        ventana.show();
        c.preparar(ventana);
        traspasar(ventana);
        // Message-box texts and notifications are merged, so "exactly one" holds whichever channel
        // a case uses.
        QStringList vistos = guion.textos();
        for (const test::Notificacion& n : avisos.vistas)
            vistos << n.texto;
        ASSERT_EQ(vistos.size(), 1);
        EXPECT_TRUE(vistos.front().startsWith(QString::fromUtf8(c.aviso)))
            << vistos.front().toStdString();
        // No transfer header is stored and the library is never called, whichever check stopped
        // the run.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE")), 0);
        EXPECT_TRUE(argumentos().isEmpty());
    }
}

TEST_F(RemesasVentanaTest, DeliveriesMarkTheRemittanceOnlyAfterTheyWentThrough)
{
    // Each row sets a target program and the direct box, then states what must follow: whether the
    // window marks anything, the closing notice, how many programs are started, and whether
    // starting fails.
    const struct {
        const char* programa;
        bool directo;          // the direct box: the COBOL import for "Tevla5"
        bool marcada;          // lines and remittance marked by the window
        const char* aviso;     // the closing notice, before the path ("" none)
        int arranques;         // programs started
        std::optional<QString> fallo;   // the started program fails
    } casos[] = {
        {"Tevla5", false, true, "Proceso de traspaso terminado\r\nFichero de Traspaso  \r\n", 0, {}},
        {"Tevla5", true, false, "", 1, {}},
        {"A3 Conta", false, true, "Proceso de traspaso terminado\r\nEl programa de enlace de A3 Conta lee el traspaso de "
                                  "la base de datos de la empresa: no hay fichero de traspaso.", 1, {}},
        {"A3 Conta", false, false, "", 1, QStringLiteral("no existe")},
    };
    // Each case starts from an empty transfer table and its own target program, stored before the
    // company dataset is reopened.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.programa) + (c.directo ? " directo" : "") + (c.fallo ? " falla" : ""));
        m_fx->ejecutar(QStringLiteral("DELETE FROM LINEASTRASPASOCONTABLE"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM TRASPASOCONTABLE"));
        m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P"),
                       {{QStringLiteral("P"), QString::fromLatin1(c.programa)}});
        // The counters start again with the transfers gone: so do the link folder's journals
        // (a numbered journal of another run is never replaced).
        for (const QString& f : QDir(m_enlace.path()).entryList(QDir::Files))
            QFile::remove(m_enlace.file(f));
        m_datos->AbrirEmpresas();
        m_datos->AbrirDsTraspasos();
        const int remesa = remesaDeCobros();
        // Records each program start instead of running it. failWith makes the start report
        // failure with the given text.
        os::RecordingLanzador lanzador;
        lanzador.failWith = c.fallo;
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        TFormTraspasoContableRemesas ventana;
        ventana.show();
        ventana.CheckBoxTraspasoDirecto->setChecked(c.directo);
        ASSERT_TRUE(ventana.ElegirRemesa(remesa));
        // The file name is read before the click, because after the run the window moves on to the
        // next name.
        const QString fichero = ventana.FicheroTraspaso();
        traspasar(ventana);

        // The direct case starts the library once, the companion-program cases start their program
        // once, and the plain file case starts nothing.
        EXPECT_EQ(lanzador.starts.size(), c.arranques);
        const int marcadas = contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1"));
        // Four lines: a bank line and a customer line for each of the two documents under the
        // default posting mode. They are marked only when the delivery went through.
        EXPECT_EQ(marcadas, c.marcada ? 4 : 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM REMESAS WHERE IDREMESAS = :R"),
                        {{QStringLiteral("R"), remesa}})
                      .toInt(),
                  c.marcada ? 1 : 0);
        // The file target writes its journal in both of its cases, direct box on or off.
        if (QString::fromLatin1(c.programa) == QLatin1String("Tevla5")) {
            EXPECT_TRUE(QFile::exists(m_enlace.file(fichero))) << fichero.toStdString();
        }
        const QString aviso = QString::fromLatin1(c.aviso);
        // When the start fails, only the number of notices is checked; the writer's wording is
        // not.
        if (c.fallo) {
            ASSERT_EQ(avisos.vistas.size(), 1);   // the writer's notice of the failed start
        } else if (aviso.isEmpty()) {
            EXPECT_TRUE(avisos.vistas.isEmpty());
        } else {
            ASSERT_EQ(avisos.vistas.size(), 1);
            // A file the notice names is there; the companion's notice names none.
            const bool companero = lanzador.starts.size() == 1;
            EXPECT_EQ(avisos.vistas.front().texto,
                      companero ? aviso : aviso + TFormTraspasoContable::RutaEnlace(m_enlace.path(), fichero));
            // The file exists exactly when the notice names one: the companion program's run
            // leaves the link folder without this journal.
            EXPECT_EQ(QFile::exists(m_enlace.file(fichero)), !companero) << fichero.toStdString();
        }
    }
}

// The window stays open after a run to a "Tevla5" file: a second remittance run in it writes a
// journal of its own, numbered by its own header's counter, and the first journal, not yet
// imported, is still there.
TEST_F(RemesasVentanaTest, ASecondRunInOneWindowLeavesBothJournals)
{
    // The file target is stored and both datasets reopened before the window is created, so the
    // window reads it.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5'"));
    m_datos->AbrirEmpresas();
    m_datos->AbrirDsTraspasos();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    TFormTraspasoContableRemesas ventana;
    ventana.show();
    // Turns off the direct box so that each run writes a journal file instead of calling the
    // library.
    ventana.CheckBoxTraspasoDirecto->setChecked(false);
    QStringList ficheros;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Each run needs its own new remittance, because the first one is already posted when the
        // second run starts.
        ASSERT_TRUE(ventana.ElegirRemesa(remesaDeCobros()));
        // The name the window shows before a run is the one the run writes.
        ficheros << ventana.FicheroTraspaso();
        traspasar(ventana);
        const QString sql = QStringLiteral("SELECT %1 FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = "
                                           "(SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE)");
        const int contador = Valor(sql.arg(QStringLiteral("CONTADOR"))).toInt();
        // The extension is the header's counter: with a counter of 7, a name such as "x.7" passes.
        // section('.', 0, 0) keeps the text before the first dot.
        EXPECT_EQ(ficheros.back(), QStringLiteral("%1.%2").arg(ficheros.back().section('.', 0, 0)).arg(contador));
        EXPECT_EQ(Valor(sql.arg(QStringLiteral("NOMBREFICHERO"))).toString(), ficheros.back());
    }
    // Two runs in one window give two different files; the second does not reuse the first run's
    // name.
    EXPECT_NE(ficheros[0], ficheros[1]);
    for (const QString& f : ficheros)
        EXPECT_EQ(QFileInfo(m_enlace.file(f)).size(), 4 * 712) << f.toStdString();
    // Eight marked lines: four from each of the two file deliveries.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 1")), 8);
}

// A target these windows deliver nothing to: the transfer is stored and stays pending, the
// document is not marked, no file is written, and the user is told so.
TEST_F(RemesasVentanaTest, ATargetWithoutDeliveryLeavesTheTransferStoredAndPending)
{
    // The target program is stored once for all three cases; each case then reopens only the
    // transfer dataset.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Gextor'"));
    m_datos->AbrirEmpresas();
    const struct {
        const char* ventana;
        const char* marca;   // the document's own mark
        // Marks of every line: the purchase-side line dataset's defaults, or none.
        const char* analiticaRectificativa;
        // Builds the document and runs its window inside the call, so the window is destroyed
        // before the checks. A failed ASSERT inside the lambda returns only from the lambda, and
        // the checks that follow then fail as well.
        std::function<void()> traspasar;
    } casos[] = {
        {"remesa de cobros", "SELECT TRASPASADACONTABILIDAD FROM REMESAS", "--",
         [this] {
             const int remesa = remesaDeCobros();
             TFormTraspasoContableRemesas v;
             v.show();
             ASSERT_TRUE(v.ElegirRemesa(remesa));
             traspasar(v);
         }},
        {"remesa de pagos", "SELECT TRASPASADACONTABILIDAD FROM REMESASPAGO", "00",
         [this] {
             test::RemesaPagoData rp;
             const int remesa = m_fx->remesaPago(rp);
             test::DocumentoPagoData d;
             d.remesa = remesa;
             d.importe = 80.0;
             m_fx->documentoPago(d);
             TFormTraspasoContableRemesasPagos v;
             v.show();
             ASSERT_TRUE(v.ElegirRemesa(remesa));
             traspasar(v);
         }},
        {"parte de cobro", "SELECT TRASPASADACONTABILIDAD FROM PARTESDECOBRO", "--",
         [this] {
             const int parte = parteDeCobro();
             TFormTraspasoContablePartesCobro v;
             v.show();
             ASSERT_TRUE(v.ElegirRemesa(parte));
             traspasar(v);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        // Every case starts from empty transfer tables, so the counts below belong to that case
        // alone.
        m_fx->ejecutar(QStringLiteral("DELETE FROM LINEASTRASPASOCONTABLE"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM TRASPASOCONTABLE"));
        m_datos->AbrirDsTraspasos();
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        c.traspasar();
        // The one notice tells the user that nothing was delivered and that the stored transfer
        // stays pending.
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas.front().texto,
                  "No hay traspaso para el programa contable \"Gextor\".\r\nEl traspaso queda grabado y "
                  "pendiente; no se ha marcado nada como contabilizado.");
        // The header is stored even though nothing is delivered, and all of its lines keep STATUS
        // 0.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE")), 1);
        EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 0")), 0);
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS <> 0")), 0);
        EXPECT_EQ(contar(QString::fromLatin1(c.marca)), 0);
        // No line is cash-basis: the bank line never is, and the party line of a document that
        // settles no invoice is not either; both store 0, never null.
        EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(DISTINCT COALESCE(REGIMENCRITERIOCAJA_SN, -1)) FROM "
                                       "LINEASTRASPASOCONTABLE"))
                      .toString(),
                  QStringLiteral("0"));
        // Joins the two marks with '-' for null. Payment remittances store "00" on every line; the
        // other two windows leave both marks null.
        EXPECT_EQ(Valor(QStringLiteral("SELECT LIST(DISTINCT COALESCE(CAST(ANALITICASN AS VARCHAR(1)), "
                                       "'-') || COALESCE(FACTURA_TIPORECTIFICATIVA, '-')) FROM "
                                       "LINEASTRASPASOCONTABLE"))
                      .toString(),
                  QString::fromLatin1(c.analiticaRectificativa));
        // No file in the link folder and no direct posting: the target has no delivery of either
        // kind.
        EXPECT_TRUE(QDir(m_enlace.path()).isEmpty());
        EXPECT_TRUE(argumentos().isEmpty());   // nothing posted directly either
        // No scripted dialog went unanswered or was opened without a script.
        EXPECT_TRUE(guion.fallos().isEmpty());
    }
}

// A remittance, payment remittance or collection part chosen unposted and posted by another
// workstation before the click is no repetition: the run leaves it out and names it, writes
// no file and marks nothing.
TEST_F(RemesasVentanaTest, ADocumentPostedElsewhereAfterItWasChosenIsLeftOutAndNamed)
{
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5'"));
    m_datos->AbrirEmpresas();
    const struct {
        const char* ventana;
        const char* contabilizar;   // another workstation posts the document (:Id)
        std::function<int()> documento;
        // Each window is returned through its common base, so one loop body can drive all three.
        std::function<std::unique_ptr<TFormTraspasoContableRemesaBase>()> abrir;
        const char* nombre;         // how the notice names it, before its number
    } casos[] = {
        {"remesa de cobros", "UPDATE REMESAS SET TRASPASADACONTABILIDAD = 1 WHERE IDREMESAS = :Id",
         [this] { return remesaDeCobros(); },
         [] { return std::make_unique<TFormTraspasoContableRemesas>(); }, "La remesa Nº "},
        {"remesa de pagos", "UPDATE REMESASPAGO SET TRASPASADACONTABILIDAD = 1 WHERE IDREMESASPAGO = :Id",
         [this] {
             const int remesa = m_fx->remesaPago({});
             test::DocumentoPagoData d;
             d.remesa = remesa;
             d.importe = 80.0;
             m_fx->documentoPago(d);
             return remesa;
         },
         [] { return std::make_unique<TFormTraspasoContableRemesasPagos>(); }, "La remesa de pagos Nº "},
        {"parte de cobro", "UPDATE PARTESDECOBRO SET TRASPASADACONTABILIDAD = 1 WHERE IDPARTESDECOBRO = :Id",
         [this] { return parteDeCobro(); },
         [] { return std::make_unique<TFormTraspasoContablePartesCobro>(); }, "El parte de cobro Nº "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        m_fx->ejecutar(QStringLiteral("DELETE FROM LINEASTRASPASOCONTABLE"));
        m_fx->ejecutar(QStringLiteral("DELETE FROM TRASPASOCONTABLE"));
        m_datos->AbrirDsTraspasos();
        // The document is created before the window opens, so choosing it finds it unposted.
        const int id = c.documento();
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        const auto ventana = c.abrir();
        ventana->show();
        // File delivery, so that any file written would show up in the link folder.
        ventana->CheckBoxTraspasoDirecto->setChecked(false);
        ASSERT_TRUE(ventana->ElegirRemesa(id));
        // The number is kept before the update, because the notice names the document by this
        // number.
        const int numero = ventana->NumeroRemesa;
        // The update runs after the choice and before the click, just as another workstation
        // posting the document in between would.
        m_fx->ejecutar(QString::fromLatin1(c.contabilizar), {{QStringLiteral("Id"), id}});
        traspasar(*ventana);

        ASSERT_EQ(avisos.vistas.size(), 1);
        // The run checks the posted flag again at the click, names the skipped document with its
        // number, and adds it to the notice.
        EXPECT_EQ(avisos.vistas.front().texto.toStdString(),
                  ("No se ha traspasado, porque otro puesto lo ha contabilizado mientras tanto:\r\n\r\n  "
                   + QString::fromUtf8(c.nombre) + QString::number(numero))
                      .toStdString());
        EXPECT_TRUE(QDir(m_enlace.path()).isEmpty());
        // Unlike a target without delivery, not even a header or a line is stored.
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE")), 0);
        EXPECT_TRUE(guion.fallos().isEmpty());
    }
}

TEST_F(RemesasVentanaTest, PaymentRemittanceWritesThroughThePurchasePairWithItsCodes)
{
    // A remittance of payments with one document of 80.
    test::RemesaPagoData rp;
    rp.numero = 3;
    const int remesa = m_fx->remesaPago(rp);
    test::DocumentoPagoData d;
    d.remesa = remesa;
    d.importe = 80.0;
    m_fx->documentoPago(d);
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    TFormTraspasoContableRemesasPagos ventana;
    ventana.show();
    EXPECT_EQ(ventana.LabelTitulo->text(), QStringLiteral("Traspaso Remesas Pago a Tevla5 SQL"));
    ASSERT_TRUE(ventana.ElegirRemesa(remesa));
    traspasar(ventana);
    EXPECT_TRUE(avisos.vistas.isEmpty());
    const QStringList a = argumentos();
    ASSERT_EQ(a.size(), 13);
    // The payment side uses its own origin and document codes in the two last arguments.
    EXPECT_EQ(a[11], QStringLiteral("PA"));
    EXPECT_EQ(a[12], QStringLiteral("RP"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIPOTRASPASO FROM TRASPASOCONTABLE")).toString(),
              QStringLiteral("Pagos-Remesas"));
    // Bank credited, supplier debited.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CUENTACONTABLE FROM LINEASTRASPASOCONTABLE "
                                   "WHERE DEBEHABER = 1"))
                  .toString(),
              QStringLiteral("5720001"));
}

TEST_F(RemesasVentanaTest, CollectionPartIsPostedAsPCAndMarkedByItsProcedure)
{
    // One collection part of the default total, with one movement of its own document.
    const int parte = parteDeCobro();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    TFormTraspasoContablePartesCobro ventana;
    ventana.show();
    ASSERT_TRUE(ventana.ElegirRemesa(parte));
    traspasar(ventana);
    // Direct posting, on by default, sends the part with its own document code.
    const QStringList a = argumentos();
    ASSERT_EQ(a.size(), 13);
    EXPECT_EQ(a[11], QStringLiteral("CO"));
    EXPECT_EQ(a[12], QStringLiteral("PC"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIPOTRASPASO FROM TRASPASOCONTABLE")).toString(),
              QStringLiteral("Partes_Cobro"));

    // The marking a file delivery calls back: the lines and, through the procedure, the part.
    ventana.IdRemesa = parte;
    ventana.Traspaso_Directo_Tevla5 = false;
    // Reopens the transfer dataset and positions it on the newest transfer, which
    // ActualizarContabilizado marks.
    m_datos->AbrirDsTraspasos();
    m_datos->tTraspasoContableVentas.Last();
    ventana.ActualizarContabilizado();
    // Every line of the transfer has left STATUS 0.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE STATUS = 0")), 0);
    // The part's posted flag is set by the procedure that marking calls, not by the line update.
    EXPECT_EQ(contar(QStringLiteral("SELECT TRASPASADACONTABILIDAD FROM PARTESDECOBRO")), 1);
}

// A document number is a whole number kept in a floating-point column: each window's grid shows
// it as the bookkeeper typed it, not as an amount ("37,00").
TEST_F(RemesasVentanaTest, TheGridShowsTheDocumentNumberAsAWholeNumber)
{
    // Finds the "Número Doc." column by its header and returns the first row's text. When the
    // column is missing it returns a placeholder, so the failure message says so.
    const auto numeroMostrado = [](TFormTraspasoContableRemesaBase& ventana) {
        const QAbstractItemModel* modelo = ventana.vxDBGridGirosRemesas->model();
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Número Doc."))
                return modelo->index(0, c).data().toString();
        return QStringLiteral("(sin columna)");
    };
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    {
        test::RemesaData r;
        const int remesa = m_fx->remesa(r);
        test::DocumentoCobroData d;
        d.numero = 37;
        d.remesa = remesa;
        m_fx->documentoCobro(d);
        TFormTraspasoContableRemesas ventana;
        ventana.show();
        ASSERT_TRUE(ventana.ElegirRemesa(remesa));
        EXPECT_EQ(numeroMostrado(ventana), QStringLiteral("37"));
    }
    {
        test::RemesaPagoData rp;
        const int remesa = m_fx->remesaPago(rp);
        test::DocumentoPagoData d;
        d.numero = 38;
        d.remesa = remesa;
        m_fx->documentoPago(d);
        TFormTraspasoContableRemesasPagos ventana;
        ventana.show();
        ASSERT_TRUE(ventana.ElegirRemesa(remesa));
        EXPECT_EQ(numeroMostrado(ventana), QStringLiteral("38"));
    }
    {
        test::ParteCobroData p;
        const int parte = m_fx->parteCobro(p);
        test::DocumentoCobroData d;
        d.numero = 39;
        test::MovimientoCobroData m;
        m.documentoOrigen = m_fx->documentoCobro(d);
        m.parteCobro = parte;
        // The movement carries the number too; the grid must show it without decimals.
        m.numero = 39;
        m_fx->movimientoCobro(m);
        TFormTraspasoContablePartesCobro ventana;
        ventana.show();
        ASSERT_TRUE(ventana.ElegirRemesa(parte));
        EXPECT_EQ(numeroMostrado(ventana), QStringLiteral("39"));
    }
}

// Amounts show two decimals, as everywhere in the program: the chosen remittance's or part's
// total in the window, and the totals its search window lists.
TEST_F(RemesasVentanaTest, TheChosenTotalAndTheSearchListShowTwoDecimals)
{
    // What the window shows of the chosen one (id) and what its search window lists.
    const auto comprobar = [](TFormTraspasoContableRemesaBase& ventana, int id, const QString& esperado) {
        // Chooses the document, then checks its total with two decimals in the window's amount
        // field.
        ventana.show();
        ASSERT_TRUE(ventana.ElegirRemesa(id));
        EXPECT_EQ(ventana.EditImporte->text(), esperado);
        QStringList buscados;
        // A separate script answers the search window: it collects every "Importe" value listed,
        // then presses Cancel so nothing is chosen.
        ui::GuionDialogos busqueda;
        busqueda.ventana(QStringLiteral("vxScan"))
            .alMostrar([&buscados](QDialog& d) {
                const QAbstractItemModel& m = *static_cast<TvxScan&>(d).vxDBGridScan().model();
                for (int c = 0; c < m.columnCount(); ++c)
                    if (m.headerData(c, Qt::Horizontal).toString() == QStringLiteral("Importe"))
                        for (int fila = 0; fila < m.rowCount(); ++fila)
                            buscados << m.index(fila, c).data().toString();
            })
            .pulsar(QStringLiteral("BitBtnCancelar"));
        // Clears and focuses the lookup, so F2 opens its search window.
        ventana.vxDBEditLookupRemesa->clear();
        ventana.vxDBEditLookupRemesa->setFocus();
        QTest::keyClick(ventana.vxDBEditLookupRemesa, Qt::Key_F2);
        // The chosen total must be among the listed totals with the same two-decimal text; the
        // whole list is printed on failure.
        EXPECT_TRUE(buscados.contains(esperado)) << buscados.join(QLatin1Char('|')).toStdString();
    };
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    {
        TFormTraspasoContableRemesas ventana;
        // The expected text uses a comma for decimals and a dot for thousands, as in the part's
        // "1.070,00".
        comprobar(ventana, remesaDeCobros(), QStringLiteral("150,50"));   // 100 + 50,50
    }
    TFormTraspasoContablePartesCobro ventana;
    comprobar(ventana, parteDeCobro(1070.0), QStringLiteral("1.070,00"));
}

TEST_F(RemesasVentanaTest, RepetitionTakesTheRemittanceOfThePositionedTransferAndNeedsAReason)
{
    const int remesa = remesaDeCobros();
    test::TraspasoData t;
    t.tipoTraspaso = QStringLiteral("Cobros-Remesas");
    t.remesaInicio = remesa;
    // An earlier transfer of this remittance is the one to repeat. A later, unrelated transfer is
    // added so that the newest row is not the one repeated.
    const int repetido = m_fx->traspaso(t);
    test::TraspasoData posterior;   // a later transfer: never the one repeated
    m_fx->traspaso(posterior);
    m_datos->AbrirDsTraspasos();
    // The window takes the transfer to repeat from the dataset's current row, so the dataset must
    // be positioned on it first.
    ASSERT_TRUE(m_datos->tTraspasoContableVentas.Locate(QStringLiteral("IDTRASPASOCONTABLE"), repetido));

    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    TFormTraspasoContableRemesas ventana;
    // Set before show(): right after showing, the window has already taken the remittance from the
    // positioned transfer, locked the lookup and shown the reason field.
    ventana.RepetirTraspaso = true;
    ventana.show();
    EXPECT_EQ(ventana.IdRemesa, remesa);
    EXPECT_FALSE(ventana.vxDBEditLookupRemesa->isEnabled());
    EXPECT_FALSE(ventana.EditReferencia->isHidden());

    // With the reason empty, the run stops with one notice and calls nothing.
    traspasar(ventana);
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas.front().texto, QStringLiteral("Debe teclear el motivo de la repetición"));
    EXPECT_TRUE(argumentos().isEmpty());

    // With a reason typed, a second click in the same window goes through.
    ventana.EditReferencia->setText(QStringLiteral("Error en banco"));
    traspasar(ventana);
    const int id = Valor(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).toInt();
    // The new transfer stores the id of the transfer it repeats, together with the reason typed.
    EXPECT_EQ(Valor(QStringLiteral("SELECT REPETICIONTRASPASO FROM TRASPASOCONTABLE "
                                   "WHERE IDTRASPASOCONTABLE = :I"),
                    {{QStringLiteral("I"), id}})
                  .toInt(),
              repetido);
    EXPECT_EQ(Valor(QStringLiteral("SELECT REFERENCIATRASPASO FROM TRASPASOCONTABLE "
                                   "WHERE IDTRASPASOCONTABLE = :I"),
                    {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Error en banco"));
}

TEST_F(RemesasVentanaTest, PreviewListsTheLinesWithoutStoringAnything)
{
    const int remesa = remesaDeCobros();
    ui::GuionDialogos guion;
    test::Notificaciones avisos(guion);
    // The number of detail bands in each preview shown, in order.
    std::vector<std::size_t> detalles;
    // Both previews are counted and then closed by rejecting them; the script allows exactly two.
    guion.ventana(QStringLiteral("QRStandardPreview"))
        .alMostrar([&](QDialog& d) {
            detalles.push_back(dynamic_cast<TQRStandardPreview&>(d).document().bands(report::BandKind::Detail).size());
        })
        .rechazar()
        .veces(2);
    TFormTraspasoContableRemesas ventana;
    ventana.show();
    // With nothing chosen there is one notice, and the listing is still shown, with no lines.
    ventana.vxBotonDetallesClick();
    ASSERT_EQ(avisos.vistas.size(), 1);
    EXPECT_EQ(avisos.vistas.front().texto,
              QStringLiteral("No hay remesas en ese intervalo o remesas ya traspasadas"));

    ventana.ElegirRemesa(remesa);
    // Once a remittance is chosen, no further notice appears, and the listing has four detail
    // lines.
    ventana.vxBotonDetallesClick();
    EXPECT_EQ(avisos.vistas.size(), 1);
    // The empty listing is shown all the same; then a bank and a customer line per document.
    EXPECT_EQ(detalles, (std::vector<std::size_t>{0, 4}));
    // The preview builds its lines without storing a transfer.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE")), 0);
}

} // namespace
