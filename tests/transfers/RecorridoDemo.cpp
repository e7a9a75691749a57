#include "RecorridoDemo.h"

#include "PanelMenu.h"
#include "TvxDBEditLookup.h"
#include "TvxFormContainer.h"
#include "Varios.h"

#include "EmpresaDemo.h"
#include "TestDatabases.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/Folders.h"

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
#include <QTextEdit>

#include <stdexcept>

namespace test {

const VentanaDemo& VentanaGastos()
{
    static const VentanaDemo gastos{
        TipoVentanaTraspaso::Compras, "FormFacturasTraspasoCompras", "BitBtnAceptar2",
        "SELECT IDFACTURASGASTOS FROM FACTURASGASTOS WHERE CONTABILIZADO = 1",
        "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T", false,
        // The import from China: exempt international freight, the duty, the import VAT; the
        // German haulier's self-assessed VAT.
        {"ORIGENDATOS = 'I' AND CUENTACONTABLE = '6240001' AND IMPORTEAPUNTE = 1200",
         "ORIGENDATOS = 'I' AND CUENTACONTABLE = '6000000' AND IMPORTEAPUNTE = 180",
         "ORIGENDATOS = 'I' AND CUENTACONTABLE = '4720000' AND IMPORTEAPUNTE = 1339.8",
         "ORIGENDATOS = 'I' AND COMUNITARIA = 1 AND NOMBRECUENTACONTABLE = 'Iva Repercutido'"},
        {}};
    return gastos;
}

const VentanaDemo& DatosVentana(TipoVentanaTraspaso tipo)
{
    using T = TipoVentanaTraspaso;
    static const VentanaDemo ventanas[] = {
        {T::Ventas, "FormFacturasTraspasoVentas", "BitBtnAceptar",
         "SELECT IDFACTURASVENTA FROM FACTURASVENTA WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T", false,
         {"CUENTACONTABLE = '4730000'",   // the tenant's withholding
          "CUENTACONTABLE = '7060000' AND CENTROCOSTE IS NULL",   // discount on the whole invoice
          "CUENTACONTABLE = '7060000' AND CENTROCOSTE = 'ONLINE'",   // discount by cost centre
          "CUENTACONTABLE = '7590000' AND CENTROCOSTE = 'TIENDA'",   // freight by cost centre
          "CUENTACONTABLE = '7690000'",   // financial increment
          "NOMBRECUENTACONTABLE = 'Portes' AND CENTROCOSTE IS NULL",
          "NOMBRECUENTACONTABLE = 'Gastos'",
          "NOMBRECUENTACONTABLE = 'Recargo Equivalencia'",
          "CUENTACONTABLE = '6780000'",
          "CUENTACONTABLE = '4759000' AND IMPORTEAPUNTE < 0",   // the credit note's levy
          "FACTURASII_CLAVETIPOFACTURA = 'R1' AND IMPORTEAPUNTE < 0",   // the credit note
          "FACTURASII_CLAVETIPOFACTURA = 'F2'",   // the shop ticket
          "MONEDAFACTURA <> MONEDAEMPRESA",   // the export in pounds
          "FACTURA_NIF = 'GB123456789'",
          "FACTURA_NIF = 'PT501234567'",
          "FACTURASII_DESCRIPCIONOPE LIKE 'Venta de: %'"},
         // The credit note is a corrective record with its negative total.
         {"SELECT COUNT(*) FROM LIBROIVA WHERE TIPOFACTURA_LIVA = 'R1' AND TOTALFACTURA_LIVA < 0"}},
        {T::Compras, "FormFacturasTraspasoCompras", "BitBtnAceptar2",
         "SELECT IDFACTURASCOMPRA FROM FACTURASCOMPRA WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T", false,
         {"CUENTACONTABLE = '4751000'",   // the professional's withholding
          "CUENTACONTABLE = '4751000' AND CONTRAPARTIDA = '4000003'",   // ... of the cash-basis supplier
          "CUENTACONTABLE = '4720003'", "CUENTACONTABLE = '4770003'",   // intra-community
          "CUENTACONTABLE = '4720002'", "CUENTACONTABLE = '4770002'",   // reverse charge
          "NOMBRECUENTACONTABLE = 'Recargo Equivalencia'",
          "CUENTACONTABLE = '6060000'",   // early-payment discount
          "CUENTACONTABLE = '6690000'",   // financing
          "NOMBRECUENTACONTABLE = 'Portes'", "NOMBRECUENTACONTABLE = 'Gastos'",
          "FACTURASII_CLAVETIPOFACTURA = 'R1' AND IMPORTEAPUNTE < 0"},
         // The intra-community and reverse-charge records have their charged twin.
         {"SELECT COUNT(*) FROM LIBROIVA WHERE ID_LIBROIVAORIGEN_LIVA IS NOT NULL"}},
        {T::Pagos, "FormFacturasTraspasoCompras", "BitBtnAceptar2",
         "SELECT IDDOCUMENTOSPAGO FROM DOCUMENTOSPAGO WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T", false,
         {"REGIMENCRITERIOCAJA_SN = 1",   // the cash-basis supplier
          "DEBEHABER = 0 AND IMPORTEAPUNTE = 2431.6"},   // two instalments paid by one transfer
         {}},
        {T::CobrosDirectos, "FormFacturasTraspasoVentas", "BitBtnAceptar2",
         "SELECT IDDOCUMENTOSCOBRO FROM DOCUMENTOSCOBRO WHERE CONTABILIZADO = 1",
         "SELECT DISTINCT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
         "AND ORIGENDATOS = 'CO'",
         false,
         {"REGIMENCRITERIOCAJA_SN = 1",   // the cash-basis client
          "NOMBRECONCEPTO = 'CobroFV/1 HOSTELERIA'",   // the invoice number from FACTURAVTO
          "DEBEHABER = 1 AND IMPORTEAPUNTE = 16",   // the excess paid, an advance
          "CUENTACONTABLE = '5720002'"},   // the second bank
         // Last year's invoice of the cash-basis client: its base is in last year's VAT book.
         {"SELECT COUNT(*) FROM LIBROCAJA WHERE ID_LIBROIVA_LCAJA IS NULL AND TOTALIMPORTE_LCAJA = 605 "
          "AND BASEIMPONIBLE_LCAJA = 500 AND IMPORTEIVA_LCAJA = 105"}},
        {T::Remesas, "", "BitBtnAceptar2",
         "SELECT IDREMESAS FROM REMESAS WHERE TRASPASADACONTABILIDAD = 1",
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true,
         {"CODIGOSERIEFACTURA = 'FV'", "CODIGOSERIEFACTURA = 'FX'"}, {}},
        {T::PartesCobro, "", "BitBtnAceptar2",
         "SELECT IDPARTESDECOBRO FROM PARTESDECOBRO WHERE TRASPASADACONTABILIDAD = 1",
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true,
         {"CODIGOSERIEFACTURA = 'FV'", "CODIGOSERIEFACTURA = 'FX'"}, {}},
        {T::RemesasPagos, "", "BitBtnAceptar2",
         "SELECT IDREMESASPAGO FROM REMESASPAGO WHERE TRASPASADACONTABILIDAD = 1",
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true,
         {"CODIGOSERIEFACTURA = 'FC'", "CODIGOSERIEFACTURA = 'FS'"}, {}},
    };
    for (const VentanaDemo& v : ventanas)
        if (v.tipo == tipo)
            return v;
    throw std::out_of_range("window");
}

} // namespace test

namespace {

void copiar(const QString& desde, const QString& hasta)
{
    QDir().mkpath(hasta);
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
    fb::Transaction tr(base);
    tr.start();
    fb::Statement s(base, tr, sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        s.setParameter(it.key(), it.value());
    s.execute(tr);
    QList<QVariant> v;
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
    s_argumentos = test::crearEmpresaDemo(demo());
    copiar(demo(), s_original->path());
    // The program's folder, with the real posting library beside the program.
    QDir().mkpath(programa());
    os::setProgramFolder(programa());
    QFile::link(QStringLiteral(ASENTRA_SO), Varios::FicheroAsentra());
    os::setProgramFolder(QString());
}

void RecorridoDemoTest::TearDownTestSuite()
{
    delete s_original;
    delete s_trabajo;
}

void RecorridoDemoTest::restaurar()
{
    QDir(demo()).removeRecursively();
    copiar(s_original->path(), demo());
    os::setProgramFolder(programa());
    ASSERT_TRUE(QFileInfo::exists(Varios::FicheroAsentra()));
    m_gestion = fb::Database::attach(s_argumentos[2], test::embeddedParams());
}

void RecorridoDemoTest::cerrar()
{
    m_principal.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

QList<QVariant> RecorridoDemoTest::columnaContable(const QString& sql)
{
    QDirIterator it(demo() + QStringLiteral("/contabilidad"),
                    {QStringLiteral("DISTRIBUCIONES_DEMO_%1.GDB").arg(QDate::currentDate().year())},
                    QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return {};
    fb::Database ejercicio = fb::Database::attach(it.next(), test::embeddedParams());
    return ejecutarEn(ejercicio, sql, {}, true);
}

int RecorridoDemoTest::asientosContables()
{
    return columnaContable(QStringLiteral("SELECT COUNT(*) FROM DIARIO")).value(0, -1).toInt();
}

TFormPrincipalTraspasos& RecorridoDemoTest::abrirPrincipal()
{
    m_datos = std::make_unique<TDatos>();
    Datos = m_datos.get();
    QStringList argumentos = QStringList{QStringLiteral("Travesan")} + s_argumentos;
    argumentos[9] = QStringLiteral("0");
    m_principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), argumentos);
    m_principal->show();
    QCoreApplication::sendPostedEvents(m_principal.get(), CM_AFTERSHOW);
    return *m_principal;
}

TFormTraspasoContable* RecorridoDemoTest::abrirDesdeMenu(TFormPrincipalTraspasos& p, TipoVentanaTraspaso tipo)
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
    if (grupo && !panel->isVisible())
        emit grupo->Click();
    emit panel->Click();
    return dynamic_cast<TFormTraspasoContable*>(p.FormContainer->ActiveForm());
}

void RecorridoDemoTest::registrarAvisos(ui::GuionDialogos& guion, QStringList& avisos)
{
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
    TFormTraspasoContable* ventana = abrirDesdeMenu(abrirPrincipal(), tipo);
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
