/*
 * Tests the main window of the transfer module, which is built from a command line carrying
 * company, group, database path, user id, user name and password, and whose arguments from the
 * ninth on choose a transfer window to open and whether it repeats. The suite copies the
 * management database once and adds one company. Each test gets a fresh global TDatos and main
 * window, which TearDown destroys in reverse order. The tests cover the title and header, the menu
 * panels, the rule of one window per transfer type, and the single notice given when the command
 * line or the database fails.
 */
#include "PanelMenu.h"
#include "ModuloDatos.h"
#include "TFormPrincipalTraspasos.h"
#include "TvxFormContainer.h"
#include "Varios.h"
#include "VentanasTraspaso.h"

#include "GestionFixtures.h"
#include "TestDatabases.h"

#include "os/Folders.h"
#include "ui/GuionDialogos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Maps each transfer type to the object name its window carries, so tests can compare it with
// nombreActiva. The loops cast 1..7 to this enum, so they rely on those values naming the seven
// types in this order.
const char* nombreDe(TipoVentanaTraspaso tipo)
{
    switch (tipo) {
    case TipoVentanaTraspaso::Compras: return "FormTraspasoContableCompras";
    case TipoVentanaTraspaso::Pagos: return "FormTraspasoContablePagos";
    case TipoVentanaTraspaso::Ventas: return "FormTraspasoContableVentas";
    case TipoVentanaTraspaso::CobrosDirectos: return "FormTraspasoContableCobrosDirectos";
    case TipoVentanaTraspaso::Remesas: return "FormTraspasoContableRemesas";
    case TipoVentanaTraspaso::PartesCobro: return "FormTraspasoContablePartesCobro";
    case TipoVentanaTraspaso::RemesasPagos: return "FormTraspasoContableRemesasPagos";
    }
    // Reached only for a value outside the seven enumerators.
    return "";
}

// An empty name means the container has no active form, which the tests read as "no window
// opened".
QString nombreActiva(const TFormPrincipalTraspasos& p)
{
    QWidget* activa = p.FormContainer->ActiveForm();
    return activa ? activa->objectName() : QString();
}

// A management database with the company (target "Tevla5", link folder in the suite's folder),
// shared by the suite: the main window only reads it.
class PrincipalTest : public ::testing::Test {
protected:
    // Attaches to the copied database only to add the company (target Tevla5, link folder in the
    // suite's folder) and the transfer data, then detaches it so the main window can open it
    // itself.
    static void SetUpTestSuite()
    {
        carpeta = new test::TempFolder;
        bases = new test::TestDatabases;
        ruta = bases->copy("gestion.sql", *carpeta, "gestion.fdb");
        fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
        test::GestionFixtures fx(db);
        test::EmpresaData empresa;
        empresa.programaContable = QStringLiteral("Tevla5");
        empresa.rutaEnlaceContable = carpeta->path();
        ids = fx.empresa(empresa);
        fx.traspaso();
        db.detach();
    }
    // Deletes the databases' handler before the temporary folder that holds the copy.
    static void TearDownTestSuite()
    {
        delete bases;
        delete carpeta;
    }

    void SetUp() override
    {
        // Points the program's folder at the suite's folder for this test, and Datos at this
        // test's own data module.
        os::setProgramFolder(carpeta->path());
        datos = std::make_unique<TDatos>();
        Datos = datos.get();
    }
    // The window goes first, and posted deferred deletions are flushed, so any widget queued for
    // deletion is destroyed before the data module it may use.
    void TearDown() override
    {
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Datos = nullptr;
        datos.reset();
        os::setProgramFolder(QString());
    }

    // The first nine arguments are fixed: program name, company id, group id, database path, user
    // id, user name, password and two empty ones. For example, desdeEl9 = {"3","0","1"} puts "3"
    // at index nine.
    QStringList argumentos(const QStringList& desdeEl9) const
    {
        return QStringList{"Travesan", QString::number(ids.empresa), QString::number(ids.grupo),
                           ruta, QString::number(ids.usuario), "SYSDBA", "masterkey", "", ""} +
               desdeEl9;
    }

    // Creates and shows the main window and lets its CM_AFTERSHOW run.
    TFormPrincipalTraspasos& abrir(const QStringList& desdeEl9)
    {
        // Building the window reads the command line; the connection and the first window wait for
        // CM_AFTERSHOW.
        principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), argumentos(desdeEl9));
        principal->resize(1100, 720);
        principal->show();
        // show() posts CM_AFTERSHOW; delivering it here runs the connection and the window opening
        // before the test checks anything.
        QCoreApplication::sendPostedEvents(principal.get(), CM_AFTERSHOW);
        return *principal;
    }

    static inline test::TempFolder* carpeta = nullptr;
    static inline test::TestDatabases* bases = nullptr;
    static inline QString ruta;
    static inline test::EmpresaIds ids;
    std::unique_ptr<TDatos> datos;
    std::unique_ptr<TFormPrincipalTraspasos> principal;
};

// Argument nine picks the window and argument eleven, when "1", sets the repeat flag.
TEST_F(PrincipalTest, ArgumentNineOpensItsWindowWithTheRepeatFlag)
{
    struct Caso {
        QStringList desdeEl9;
        QString ventana;   // empty: none opens
        bool repetir = false;
    };
    QList<Caso> casos;
    // With n = 3 the arguments are {"3","0","1"}, so Ventas opens with RepetirTraspaso true; even
    // n gives "0" and no repeat.
    for (int n = 1; n <= 7; ++n)
        casos << Caso{{QString::number(n), "0", n % 2 ? "1" : "0"},
                      nombreDe(static_cast<TipoVentanaTraspaso>(n)), n % 2 == 1};
    // No argument opens purchases without repeat, "8" and "0" open nothing, and "S" is not "1", so
    // no repeat.
    casos << Caso{{}, "FormTraspasoContableCompras", false}
          << Caso{{"8"}, {}, false} << Caso{{"0"}, {}, false} << Caso{{"2", "0", "S"}, "FormTraspasoContablePagos", false};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.desdeEl9.join(' ').toStdString());
        TFormPrincipalTraspasos& p = abrir(caso.desdeEl9);
        EXPECT_EQ(nombreActiva(p), caso.ventana);
        if (!caso.ventana.isEmpty()) {
            auto* ventana = dynamic_cast<TFormTraspasoContable*>(p.FormContainer->ActiveForm());
            ASSERT_NE(ventana, nullptr);
            EXPECT_EQ(ventana->RepetirTraspaso, caso.repetir);
            // The title must be the caption that DescripcionVentana gives for the window's own
            // type.
            EXPECT_EQ(ventana->windowTitle(), DescripcionVentana(ventana->Descripcion().Tipo).Caption);
        }
        // Each case starts with no main window, so no window from the previous case survives.
        principal.reset();
    }
}

TEST_F(PrincipalTest, TheFirstShowingConnectsAndNamesCompanyUserAndVersion)
{
    // Argument nine "0" opens no transfer window, so only the first showing's effects are checked.
    TFormPrincipalTraspasos& p = abrir({"0"});
    EXPECT_TRUE(p.MaximizarVentana);
    EXPECT_EQ(p.windowTitle(), "Módulo para Traspasos Contables - Dravena5 SQL DISTRIBUCIONES DEMO "
                               "S.L.    Usuario: SYSDBA   Versión: 5.0.0 de Linux");
    // The company id comes from the command line, and the connection is already open once
    // CM_AFTERSHOW has run.
    EXPECT_EQ(Datos->IdEmpresas, ids.empresa);
    EXPECT_TRUE(Datos->IBDatabase.Connected());
    EXPECT_EQ(p.PanelFecha->text(), TFormPrincipalTraspasos::CaptionDia(QDate::currentDate()));
}

TEST_F(PrincipalTest, TheHeaderNamesTheTargetProgramAndShowsTheTevla5SQLChoicesOnlyForIt)
{
    // "Otros" is named by PROGRAMACONTABLE_OTROS, and "Conta Plus" hides the text label in favour
    // of the picture's label.
    const struct {
        const char* programa;
        const char* otros;
        QString nombre;   // empty: the program's picture names it
    } casos[] = {{"Tevla5", "", "Programa Contable: Tevla5"},
                 {"Golden", "", "Programa Contable: Golden"},
                 {"Otros", "Ls-Conta", "Programa Contable: Ls-Conta"},
                 {"Conta Plus", "", ""}};
    // Updates every row of EMPRESAS over a connection of its own before the window is opened, so
    // the window reads the new values.
    const auto cambiar = [](const QString& programa, const QString& otros) {
        fb::Database db = fb::Database::attach(ruta, test::embeddedParams());
        test::GestionFixtures(db).ejecutar(
            QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O"),
            {{"P", programa}, {"O", otros}});
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        cambiar(QString::fromUtf8(c.programa), QString::fromUtf8(c.otros));
        TFormPrincipalTraspasos& p = abrir({"0"});
        // The company and exercise choices stay hidden in all four cases here.
        EXPECT_FALSE(p.DBLookupComboBoxEmpresa->isVisible());
        EXPECT_FALSE(p.DBLookupComboBoxEjercicioT5->isVisible());
        EXPECT_FALSE(p.findChild<QLabel*>(QStringLiteral("LabelEmpresa"))->isVisible());
        auto* nombre = p.findChild<QLabel*>(QStringLiteral("LabelProgramaContable"));
        ASSERT_NE(nombre, nullptr);
        EXPECT_EQ(nombre->isVisible(), !c.nombre.isEmpty());
        if (!c.nombre.isEmpty())
            EXPECT_EQ(nombre->text(), c.nombre);
        else {
            // Named as the program's own title names it.
            const QLabel* contaPlus = p.findChild<QLabel*>(QStringLiteral("ImageContaplus"));
            EXPECT_TRUE(contaPlus->isVisible());
            EXPECT_EQ(contaPlus->text(), QStringLiteral("Conta Plus"));
        }
        principal.reset();
    }
    // Restores Tevla5, because the database is shared by the whole suite.
    cambiar(QStringLiteral("Tevla5"), QString());
}

TEST_F(PrincipalTest, PanelsOpenOneInstanceEachAndLeavingShowsThePreviousWindow)
{
    TFormPrincipalTraspasos& p = abrir({"0"});
    // Unfolds the payment and collection groups so that their sub-panels can be clicked.
    p.PanelPagos->Click();
    p.PanelCobros->Click();
    const std::pair<PanelMenu*, TipoVentanaTraspaso> paneles[] = {
        {p.PanelCompras, TipoVentanaTraspaso::Compras},
        {p.PanelDePagos, TipoVentanaTraspaso::Pagos},
        {p.PanelRemesasPagos, TipoVentanaTraspaso::RemesasPagos},
        {p.PanelVentas, TipoVentanaTraspaso::Ventas},
        {p.PanelCobrosAnticipos, TipoVentanaTraspaso::CobrosDirectos},
        {p.PanelRemesasCobros, TipoVentanaTraspaso::Remesas},
        {p.PanelPartesCobro, TipoVentanaTraspaso::PartesCobro},
    };
    // The second round must reuse the seven windows, which the count below checks.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const auto& [panel, tipo] : paneles) {
            SCOPED_TRACE(nombreDe(tipo));
            // Clicking Cobros toggles the group, so it is clicked only when the group is folded.
            if (!p.PanelRemesasCobros->isVisible())
                p.PanelCobros->Click();   // purchases, payments and sales fold the collections
            emit panel->Click();
            EXPECT_EQ(nombreActiva(p), nombreDe(tipo));
            EXPECT_EQ(p.Ventana(tipo), p.FormContainer->ActiveForm());
        }
    }
    EXPECT_EQ(p.FormContainer->Forms().size(), 7);

    emit p.PanelVentas->Click();
    emit p.PanelCompras->Click();
    // Going back closes the purchases window through a deferred deletion, which the flush below
    // carries out; the window active before it, sales, comes back.
    Varios::IrAtras(p.FormContainer->ActiveForm());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nombreActiva(p), "FormTraspasoContableVentas");
    // Once closed, the type has no window, and the next click creates a new one.
    EXPECT_EQ(p.Ventana(TipoVentanaTraspaso::Compras), nullptr);
    emit p.PanelCompras->Click();
    EXPECT_EQ(nombreActiva(p), "FormTraspasoContableCompras");
}

TEST_F(PrincipalTest, PurchasesFoldTheCollectionsGroupAndTheGroupsToggle)
{
    TFormPrincipalTraspasos& p = abrir({"0"});
    EXPECT_FALSE(p.PanelRemesasCobros->isVisible());
    // Cobros unfolds its group, purchases folds it again, and Pagos toggles its own group on each
    // click.
    emit p.PanelCobros->Click();
    EXPECT_TRUE(p.PanelPartesCobro->isVisible());
    emit p.PanelCompras->Click();
    EXPECT_FALSE(p.PanelCobrosAnticipos->isVisible());
    EXPECT_FALSE(p.PanelPartesCobro->isVisible());
    emit p.PanelPagos->Click();
    EXPECT_TRUE(p.PanelDePagos->isVisible());
    emit p.PanelPagos->Click();
    EXPECT_FALSE(p.PanelRemesasPagos->isVisible());
}

TEST_F(PrincipalTest, WithoutCommandLineItRefusesAndConnectsNothing)
{
    // The script answers the message that mentions Dravena5 and records its text.
    ui::GuionDialogos guion;
    guion.mensaje("Dravena5");
    // Only the program name is given, so the constructor refuses and asks the program to end.
    principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), QStringList{"Travesan"});
    EXPECT_EQ(guion.textos(),
              QStringList{"El módulo de Traspaso sólo puede ejecutarse desde Dravena5 SQL."});
    EXPECT_TRUE(principal->TerminacionPedida());
    principal->show();
    // Even after the first showing, nothing is maximized, connected or opened.
    QCoreApplication::sendPostedEvents(principal.get(), CM_AFTERSHOW);
    EXPECT_FALSE(principal->MaximizarVentana);
    EXPECT_FALSE(Datos->IBDatabase.Connected());
    EXPECT_EQ(nombreActiva(*principal), QString());
}

TEST_F(PrincipalTest, AMalformedCommandLineIsReportedOnceAndEndsTheProgram)
{
    // Each line has one non-integer among company, group and user id.
    for (const QStringList& argumentos :
         {QStringList{"Travesan", "abc", "1", ruta, "1", "SYSDBA", "masterkey"},
          QStringList{"Travesan", "1", "uno", ruta, "1", "SYSDBA", "masterkey"},
          QStringList{"Travesan", "1", "1", ruta, "x", "SYSDBA", "masterkey"}}) {
        SCOPED_TRACE(argumentos.join(QLatin1Char(' ')).toStdString());
        ui::GuionDialogos guion;
        guion.mensaje("no es un valor entero");
        principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), argumentos);
        // Exactly one notice is shown, even though more of the values are parsed.
        EXPECT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(principal->TerminacionPedida());
        EXPECT_NE(principal->CodigoSalida(), 0);
        EXPECT_FALSE(principal->MaximizarVentana);
        EXPECT_FALSE(Datos->IBDatabase.Connected());
        principal.reset();
    }
}

TEST_F(PrincipalTest, WithoutTheManagementDatabaseOrTheCompanyItSaysSoOnceAndEnds)
{
    // 8192 bytes of 'x' make a file that exists but is not a database.
    const QString basura = carpeta->file("basura.fdb");
    {
        QFile f(basura);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    struct Caso {
        const char* nombre;
        QString ruta;
        QString usuario;
        int empresa;
        QString aviso;   // the start of the one notice
        QString causa;   // the Spanish cause the notice goes on with, before the engine's text
    };
    // The engine's text names the database as it is spelt, in a folder with Spanish letters.
    const QString espanola = carpeta->file("Gestión Año ñ");
    ASSERT_TRUE(QDir().mkpath(espanola));
    const QString falta = espanola + "/no-existe.fdb";
    const QString cerrada = espanola + "/gestión cerrada.fdb";
    QFile::remove(cerrada);
    ASSERT_TRUE(QFile::copy(ruta, cerrada));
    // A copy of the database is shut down so that connecting to it fails.
    test::shutDown(cerrada);
    // A company copied read-only (from a disc, another user's folder): the program may not write.
    const QString soloLectura = espanola + "/gestión solo lectura.fdb";
    QFile::remove(soloLectura);
    ASSERT_TRUE(QFile::copy(ruta, soloLectura));
    // Read permission only, for owner, group and others.
    ASSERT_TRUE(QFile::setPermissions(soloLectura, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // A folder whose name has ":": the client would take what precedes it for a server.
    const QString dosPuntos = espanola + "/Cierre: 2024/gestión.fdb";
    // Each notice must start with aviso followed by causa. The case with no access has both empty,
    // so for it only the count of one notice is checked.
    const Caso casos[] = {
        {"colon in a folder's name", dosPuntos, "SYSDBA", ids.empresa, "Error al conectar con " + dosPuntos,
         "\r\nLa ruta de la base de datos lleva «:» en el nombre de una carpeta o del fichero, y Firebird toma "
         "lo que va delante por el nombre de un servidor: cambie ese nombre para que no lleve «:»."},
        {"missing file", falta, "SYSDBA", ids.empresa, "Error al conectar con " + falta,
         "\r\nNo se encuentra el fichero de la base de datos: compruebe la ruta.\r\n\r\n"
         "Detalle: I/O error during \"open\" operation for file \"" + falta + "\""},
        {"shut down database", cerrada, "SYSDBA", ids.empresa, "Error al conectar con " + cerrada,
         "\r\nLa base de datos está cerrada o en uso exclusivo por otro programa.\r\n\r\n"
         "Detalle: database " + cerrada + " shutdown"},
        {"read-only database", soloLectura, "SYSDBA", ids.empresa, "Error al conectar con " + soloLectura,
         "\r\nNo se puede escribir en la carpeta de la base de datos " + espanola
             + ": el fichero gestión solo lectura.fdb o la carpeta son de solo lectura, o su usuario no "
               "tiene permiso para escribir en ellos.\r\n\r\nDetalle: no permission for read-write access"},
        {"not a database", basura, "SYSDBA", ids.empresa, "Error al conectar con " + basura,
         "\r\nEl fichero indicado no es una base de datos.\r\n\r\nDetalle: "},
        {"user without access to the company", ruta, "INTRUSO", ids.empresa, "", ""},
        {"unknown company", ruta, "SYSDBA", ids.empresa + 100,
         "No existe la empresa " + QString::number(ids.empresa + 100) +
             " en la base de datos de gestión.", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case gets a new data module, so no state from a failed connection carries into the
        // next case.
        datos = std::make_unique<TDatos>();
        Datos = datos.get();
        ui::GuionDialogos guion;
        // The empty pattern with siempre() answers every message, so textos() counts every notice
        // shown.
        guion.mensaje("").siempre();
        principal = std::make_unique<TFormPrincipalTraspasos>(
            VentanasTraspaso(),
            QStringList{"Travesan", QString::number(caso.empresa), QString::number(ids.grupo),
                        caso.ruta, QString::number(ids.usuario), caso.usuario, "masterkey", "", "",
                        "1"});
        principal->show();
        QCoreApplication::sendPostedEvents(principal.get(), CM_AFTERSHOW);
        ASSERT_EQ(guion.textos().size(), 1) << guion.textos().join("|").toStdString();
        EXPECT_TRUE(guion.textos().first().startsWith(caso.aviso + caso.causa))
            << guion.textos().first().toStdString();
        EXPECT_TRUE(principal->TerminacionPedida());
        EXPECT_NE(principal->CodigoSalida(), 0);
        EXPECT_EQ(nombreActiva(*principal), QString());
        principal.reset();
    }
}

// Pictures for review: the main window with each transfer window on top.
TEST_F(PrincipalTest, Capturas)
{
    // CAPTURAS_DIR is defined outside this file; the pictures are written there.
    QDir().mkpath(CAPTURAS_DIR);
    TFormPrincipalTraspasos& p = abrir({"0"});
    for (int n = 1; n <= 7; ++n) {
        const auto tipo = static_cast<TipoVentanaTraspaso>(n);
        // Opens each type's window directly; processEvents lets it lay out and paint before grab()
        // takes the picture.
        p.VerTraspasoContable(tipo, 0, false);
        QCoreApplication::processEvents();
        const QString fichero = QDir(CAPTURAS_DIR).filePath(QString::fromLatin1(nombreDe(tipo)) + ".png");
        EXPECT_TRUE(p.grab().save(fichero)) << fichero.toStdString();
    }
}

} // namespace
