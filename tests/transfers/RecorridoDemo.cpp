/*
 * Drives the transfer program's demo company for end-to-end tests of each transfer window. The
 * suite setup builds the demo company once and keeps a pristine copy of its folder. Each test
 * rebuilds it through restaurar, opens the main window over a fresh data module, reaches a window
 * through its menu panels and runs it with scripted dialogs. Afterwards it reads the results from
 * the management database, the link folder and the accounting-year database. cerrar must come
 * before any reopening: it tears down the window, data module, database attachment and program
 * folder in that order.
 */
#include "RecorridoDemo.h"

#include "PanelMenu.h"
#include "TFormTraspasoContable.h"
#include "TvxDBGrid.h"
#include "TvxDBEditLookup.h"
#include "TvxFormContainer.h"
#include "Varios.h"

#include "EmpresaDemo.h"
#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/Folders.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <stdexcept>

namespace test {

// Describes each window for the tests: the type, the confirmation list's dialog name (empty when
// the window shows none), the run button, the queries for its posted documents and for the
// documents of a transfer given as :T, whether a remittance or part must be chosen, and a filter
// for a particular demo document.
const VentanaDemo& DatosVentana(TipoVentanaTraspaso tipo)
{
    using T = TipoVentanaTraspaso;
    static const VentanaDemo ventanas[] = {
        {T::Ventas, "FormFacturasTraspasoVentas", "BitBtnAceptar",
         "SELECT IDFACTURASVENTA FROM FACTURASVENTA WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T", false,
         ""},
        {T::Compras, "FormFacturasTraspasoCompras", "BitBtnAceptar2",
         "SELECT IDFACTURASCOMPRA FROM FACTURASCOMPRA WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T", false,
         "CUENTACONTABLE = '4751000'"},   // the professional's withholding
        {T::Pagos, "FormFacturasTraspasoCompras", "BitBtnAceptar2",
         "SELECT IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T", false,
         "REGIMENCRITERIOCAJA_SN = 1"},   // the cash-basis supplier
        {T::CobrosDirectos, "FormFacturasTraspasoVentas", "BitBtnAceptar2",
         "SELECT IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
         "AND ORIGENDATOS = 'CO'",
         false, "REGIMENCRITERIOCAJA_SN = 1"},   // the cash-basis client
        {T::Remesas, "", "BitBtnAceptar2",
         "SELECT IDREMESAS FROM REMESAS WHERE TRASPASADACONTABILIDAD = 1",
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true, ""},
        {T::PartesCobro, "", "BitBtnAceptar2",
         "SELECT IDPARTESDECOBRO FROM PARTESDECOBRO WHERE TRASPASADACONTABILIDAD = 1",
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true, ""},
        {T::RemesasPagos, "", "BitBtnAceptar2",
         "SELECT IDREMESASPAGO FROM REMESASPAGO WHERE TRASPASADACONTABILIDAD = 1",
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true, ""},
    };
    for (const VentanaDemo& v : ventanas)
        if (v.tipo == tipo)
            return v;
    // Reached only for a type absent from the table, so a newly added window type fails loudly
    // here rather than returning a default.
    throw std::out_of_range("window");
}

} // namespace test

namespace {

// Copies a tree recursively; each destination path is `hasta` plus the source path with the
// `desde` prefix cut off, for example desde "/a", file "/a/x/y.gdb", hasta "/b" gives
// "/b/x/y.gdb".
void copiar(const QString& desde, const QString& hasta)
{
    QDir().mkpath(hasta);
    // The iterator may list a file before its folder has been created, so directories are also
    // made as they come and the root is made up front.
    QDirIterator it(desde, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString destino = hasta + f.filePath().mid(desde.size());
        f.isDir() ? void(QDir().mkpath(destino)) : void(QFile::copy(f.filePath(), destino));
    }
}

// Runs a statement in its own transaction; a query gives its first column.
QList<QVariant> ejecutarEn(fb::Database& base, const QString& sql, const QVariantMap& p, bool consulta)
{
    // Each statement commits on its own, so the writes are visible to the program's own
    // connections before the test goes on.
    fb::Transaction tr(base);
    tr.start();
    fb::Statement s(base, tr, sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        s.setParameter(it.key(), it.value());
    s.execute(tr);
    QList<QVariant> v;
    // Only queries fetch; for other statements the list stays empty.
    while (consulta && s.fetch())
        v << s.value(0);
    tr.commit();
    return v;
}

} // namespace

void RecorridoDemoTest::SetUpTestSuite()
{
    s_trabajo = new test::TempFolder;
    s_original = new test::TempFolder;
    // Builds the demo company in demo() once for the suite and copies it aside, so restaurar(true)
    // can bring back its untouched state after a test has posted documents.
    s_argumentos = test::crearEmpresaDemo(demo());
    copiar(demo(), s_original->path());
    // The program's folder, with the real posting library beside the program.
    QDir().mkpath(programa());
    // FicheroAsentra resolves against the current program folder, so the folder is set just for
    // creating the link and cleared again until a test restores it.
    os::setProgramFolder(programa());
    QFile::link(QStringLiteral(ASENTRA_SO), Varios::FicheroAsentra());
    os::setProgramFolder(QString());
}

void RecorridoDemoTest::TearDownTestSuite()
{
    delete s_original;
    delete s_trabajo;
}

void RecorridoDemoTest::restaurar(bool nuevaCopia)
{
    if (nuevaCopia) {
        // The demo folder is wiped first so files left by an earlier test do not survive the fresh
        // copy.
        QDir(demo()).removeRecursively();
        copiar(s_original->path(), demo());
    }
    os::setProgramFolder(programa());
    ASSERT_TRUE(QFileInfo::exists(Varios::FicheroAsentra()));
    // The management database is the path in the third setup argument; ejecutar, columna and their
    // helpers all go through this attachment.
    m_gestion = fb::Database::attach(s_argumentos[2], test::embeddedParams());
}

void RecorridoDemoTest::cerrar()
{
    m_principal.reset();
    // Widgets the main window scheduled with deleteLater are destroyed here, while the data module
    // they may use still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The global pointer is cleared before the module it points to is destroyed, so nothing
    // reaches a freed module.
    Datos = nullptr;
    m_datos.reset();
    if (m_gestion.isAttached())
        m_gestion.detach();
    os::setProgramFolder(QString());
}

void RecorridoDemoTest::ejecutar(const QString& sql, const QVariantMap& p)
{
    ejecutarEn(m_gestion, sql, p, false);
}

QList<QVariant> RecorridoDemoTest::columna(const QString& sql, const QVariantMap& p)
{
    return ejecutarEn(m_gestion, sql, p, true);
}

int RecorridoDemoTest::traspasos()
{
    return columna(QStringLiteral("SELECT COUNT(*) FROM TRASPASOCONTABLE")).value(0).toInt();
}

QSet<int> RecorridoDemoTest::ids(const char* sql, int traspaso)
{
    QSet<int> r;
    // A transfer id of 0 passes no parameters, so only queries without :T should be used with it.
    for (const QVariant& v :
         columna(QLatin1String(sql), traspaso ? QVariantMap{{QStringLiteral("T"), traspaso}} : QVariantMap{}))
        r << v.toInt();
    return r;
}

QString RecorridoDemoTest::ejercicioContable()
{
    // Looks for the accounting database of the current calendar year anywhere under the demo's
    // accounting folder; an empty string means it has not been created.
    QDirIterator it(demo() + QStringLiteral("/contabilidad"),
                    {QStringLiteral("DISTRIBUCIONES_DEMO_%1.GDB").arg(QDate::currentDate().year())},
                    QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QList<QVariant> RecorridoDemoTest::columnaContable(const QString& sql)
{
    const QString ruta = ejercicioContable();
    if (ruta.isEmpty())
        return {};
    fb::Database ejercicio = fb::Database::attach(ruta, test::embeddedParams());
    return ejecutarEn(ejercicio, sql, {}, true);
}

int RecorridoDemoTest::asientosContables()
{
    // Returns -1 when there is no accounting-year database, so a test can tell "no database" apart
    // from "no entries".
    return columnaContable(QStringLiteral("SELECT COUNT(*) FROM DIARIO")).value(0, -1).toInt();
}

TFormPrincipalTraspasos& RecorridoDemoTest::abrirPrincipal()
{
    m_datos = std::make_unique<TDatos>();
    // The program reaches the data module through the global Datos, so it must be set before the
    // main window is built.
    Datos = m_datos.get();
    // The program name is put in front of the setup arguments, as argv would have it; element 9 is
    // then overwritten before the window reads them.
    QStringList argumentos = QStringList{QStringLiteral("Travesan")} + s_argumentos;
    argumentos[9] = QStringLiteral("0");
    m_principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), argumentos);
    m_principal->show();
    // Delivers the queued after-show event now, so the window's post-show work has finished when
    // this returns.
    QCoreApplication::sendPostedEvents(m_principal.get(), CM_AFTERSHOW);
    return *m_principal;
}

TFormPrincipalTraspasos& RecorridoDemoTest::abrirCon(const QString& programa, const QString& otros)
{
    cerrar();
    restaurar();
    // The statement has no WHERE clause, so every company row gets the given accounting program.
    ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O"),
             {{QStringLiteral("P"), programa}, {QStringLiteral("O"), otros}});
    return abrirPrincipal();
}

TFormTraspasoContable* RecorridoDemoTest::abrirDesdeMenu(TFormPrincipalTraspasos& p, TipoVentanaTraspaso tipo,
                                                         bool conElRaton)
{
    using T = TipoVentanaTraspaso;
    PanelMenu* panel = nullptr;
    PanelMenu* grupo = nullptr;
    switch (tipo) {
    case T::Compras: panel = p.PanelCompras; break;
    case T::Ventas: panel = p.PanelVentas; break;
    case T::Pagos: grupo = p.PanelPagos; panel = p.PanelDePagos; break;
    case T::RemesasPagos: grupo = p.PanelPagos; panel = p.PanelRemesasPagos; break;
    case T::CobrosDirectos: grupo = p.PanelCobros; panel = p.PanelCobrosAnticipos; break;
    case T::Remesas: grupo = p.PanelCobros; panel = p.PanelRemesasCobros; break;
    case T::PartesCobro: grupo = p.PanelCobros; panel = p.PanelPartesCobro; break;
    }
    const auto pulsar = [conElRaton](PanelMenu* entrada) {
        if (conElRaton)
            QTest::mouseClick(entrada, Qt::LeftButton);
        else
            emit entrada->Click();
    };
    // Items under a group are hidden until the group is opened, so the group is clicked first, but
    // only when the item is not already showing.
    if (grupo && !panel->isVisible())
        pulsar(grupo);
    // A real mouse click needs a visible item; emitting Click works on a hidden one as well.
    EXPECT_TRUE(panel->isVisible() || !conElRaton);
    pulsar(panel);
    // Returns null when the active form is not a transfer window.
    return dynamic_cast<TFormTraspasoContable*>(p.FormContainer->ActiveForm());
}

void RecorridoDemoTest::registrarAvisos(ui::GuionDialogos& guion, QStringList& avisos)
{
    // Each dialog is recorded with its non-empty labels and text boxes joined by spaces, then
    // accepted, every time it appears.
    for (const char* nombre : {"FormDialogoAviso", "FormDialogoAvisoError", "FormVentanaAviso"})
        guion.ventana(QLatin1String(nombre))
            .alMostrar([&avisos](QDialog& d) {
                QStringList textos;
                for (const QLabel* l : d.findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        textos << l->text();
                for (const QTextEdit* t : d.findChildren<QTextEdit*>())
                    textos << t->toPlainText();
                avisos << textos.join(QLatin1Char(' '));
            })
            .aceptar()
            .siempre();
}

TFormTraspasoContable* RecorridoDemoTest::abrirVentana(TipoVentanaTraspaso tipo, bool directo)
{
    return elegirPrimera(abrirDesdeMenu(abrirPrincipal(), tipo), tipo, directo);
}

TFormTraspasoContable* RecorridoDemoTest::elegirPrimera(TFormTraspasoContable* ventana, TipoVentanaTraspaso tipo,
                                                        bool directo)
{
    // A window of another type means the menu entry opened the wrong window.
    if (!ventana || ventana->Descripcion().Tipo != tipo) {
        ADD_FAILURE() << "the menu did not open the window";
        return nullptr;
    }
    if (test::DatosVentana(tipo).eligeRemesa) {
        auto* lookup = ventana->findChild<TvxDBEditLookup*>(QStringLiteral("vxDBEditLookupRemesa"));
        auto* casilla = ventana->findChild<QCheckBox*>(QStringLiteral("CheckBoxTraspasoDirecto"));
        if (!lookup || !casilla) {
            ADD_FAILURE() << "no remittance to choose or no direct box";
            return nullptr;
        }
        // Picks remittance or part "1" through the lookup without opening its selection window.
        lookup->CargarDataSetResultadoSinVentana(QStringLiteral("1"), true, false, false);
        casilla->setChecked(directo);
    }
    return ventana;
}

void RecorridoDemoTest::lanzar(ui::GuionDialogos& guion, TFormTraspasoContable& ventana, bool directo)
{
    const test::VentanaDemo& v = test::DatosVentana(ventana.Descripcion().Tipo);
    // Golden numbers its entries from the one the bookkeeper types.
    for (QLineEdit* e : ventana.findChildren<QLineEdit*>())
        if (e->objectName().startsWith(QLatin1String("EditAsientoInicial")) && e->isVisible())
            e->setText(QStringLiteral("1"));
    // Windows with no confirmation list have an empty name and get no scripted answer.
    if (*v.confirmacion)
        guion.ventana(QLatin1String(v.confirmacion))
            .pulsar(directo ? QStringLiteral("Iniciar Traspaso Directo") : QStringLiteral("Iniciar Traspaso a Fichero"));
    auto* boton = ventana.findChild<QPushButton*>(QLatin1String(v.boton));
    if (!boton) {
        ADD_FAILURE() << "no run button " << v.boton;
        return;
    }
    boton->click();
}

QStringList RecorridoDemoTest::ficherosEnlace() const
{
    return QDir(enlace()).entryList(QDir::Files, QDir::Name);
}

TFormTraspasoContable& RecorridoDemoTest::abrirSeleccion(TipoVentanaTraspaso tipo, bool gastos, const char* modo)
{
    cerrar();
    restaurar();
    ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5 SQL'"));
    const QString aduanas = programa() + QStringLiteral("/Aduvex.dll");
    // Creates an empty Aduvex.dll in the program folder when gastos is set, and removes it
    // otherwise.
    if (gastos)
        QFile(aduanas).open(QIODevice::WriteOnly);
    else
        QFile::remove(aduanas);
    TFormTraspasoContable* v = abrirVentana(tipo, false);
    if (!v)
        throw std::runtime_error("the menu did not open the window");
    if (gastos)
        v->findChild<QTabWidget*>(QStringLiteral("PageControlDatosTraspaso"))->setCurrentIndex(1);
    // An empty modo leaves the window's default mode; otherwise the button of that name is
    // clicked.
    if (*modo)
        v->findChild<QAbstractButton*>(QLatin1String(modo))->click();
    // Lets the window react to the tab and mode changes before the caller reads it.
    QCoreApplication::processEvents();
    return *v;
}

std::pair<std::optional<int>, QStringList> RecorridoDemoTest::pulsar(TFormTraspasoContable& v, const char* boton)
{
    const test::VentanaDemo& datos = test::DatosVentana(v.Descripcion().Tipo);
    ui::GuionDialogos guion;
    QStringList avisos;
    registrarAvisos(guion, avisos);
    // Registers a message rule kept for every showing during this click.
    guion.mensaje(QString()).siempre();
    std::optional<int> filas;
    guion.ventana(QLatin1String(datos.confirmacion))
        .alMostrar([&filas](QDialog& d) {
            int n = 0;
            for (const TvxDBGrid* rejilla : d.findChildren<TvxDBGrid*>())
                if (rejilla->isVisible())
                    n += rejilla->model()->rowCount();
            filas = n;
        })
        .rechazar()
        .siempre();
    // Print previews are rejected so they never wait for a user.
    guion.ventana(QStringLiteral("QRStandardPreview")).rechazar().siempre();
    v.findChild<QAbstractButton*>(QLatin1String(*boton ? boton : datos.boton))->click();
    EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1Char('\n')).toStdString();
    // filas stays empty when no confirmation list was shown, for example when the window found
    // nothing to transfer.
    return {filas, avisos + guion.textos()};
}
