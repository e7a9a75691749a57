// The demo company, run as a bookkeeper runs it: the main window opens each transfer window from
// its menu, the window runs over the demo's documents to every target the company can be switched
// to, and the delivery is checked where it lands (files in the link folder, the accounting
// database for a direct posting, the companion program started) together with the stored
// transfer and the documents marked.

#include "ModuloDatos.h"
#include "PanelMenu.h"
#include "TFormPrincipalTraspasos.h"
#include "TvxDBEditLookup.h"
#include "TvxFormContainer.h"
#include "Varios.h"
#include "VentanasTraspaso.h"
#include "run/TablaEntregas.h"

#include "EmpresaDemo.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/Folders.h"
#include "os/RecordingLanzador.h"
#include "ui/GuionDialogos.h"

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
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using T = TipoVentanaTraspaso;

// What a window is to the walk: how it is run and what it marks.
struct Ventana {
    T tipo;
    const char* confirmacion;   // the window asking file or direct before the run ("" none)
    const char* boton;          // the run button
    // The documents the window marks, and the ones it ran over (from the stored lines or the
    // chosen remittance or part), as id lists.
    const char* marcados;
    const char* traspasados;
    bool eligeRemesa;           // picks the first remittance or part by its number
    // Conditions on the transfer's lines, each met by some line: the demo's own cases arrive.
    std::vector<const char*> lineasPropias;
    // Counts in this fiscal year's accounting database that a direct posting makes above 0.
    std::vector<const char*> contablesPropios;
};

// The expense invoices of the shipments: the purchases window's second tab, shown when the
// customs module is installed, posted straight into Tevla5 SQL only.
const Ventana& VentanaGastos()
{
    static const Ventana gastos{
        T::Compras, "FormFacturasTraspasoCompras", "BitBtnAceptar2",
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

const Ventana& DatosVentana(T tipo)
{
    static const Ventana ventanas[] = {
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
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true, {}, {}},
        {T::RemesasPagos, "", "BitBtnAceptar2",
         "SELECT IDREMESASPAGO FROM REMESASPAGO WHERE TRASPASADACONTABILIDAD = 1",
         "SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T", true,
         {"CODIGOSERIEFACTURA = 'FC'", "CODIGOSERIEFACTURA = 'FS'"}, {}},
    };
    for (const Ventana& v : ventanas)
        if (v.tipo == tipo)
            return v;
    throw std::out_of_range("window");
}

// The demo company built once for the suite; each case works on a fresh copy of it in the same
// place (the accounting administration names its fiscal year by its full path).
class RecorridoDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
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
    static void TearDownTestSuite()
    {
        delete s_original;
        delete s_trabajo;
    }
    static QString demo() { return s_trabajo->file(QStringLiteral("demo")); }
    static QString enlace() { return demo() + QStringLiteral("/enlace"); }
    static QString programa() { return s_trabajo->file(QStringLiteral("programa")); }

    static void copiar(const QString& desde, const QString& hasta)
    {
        QDir().mkpath(hasta);
        QDirIterator it(desde, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            const QString destino = hasta + f.filePath().mid(desde.size());
            f.isDir() ? void(QDir().mkpath(destino)) : void(QFile::copy(f.filePath(), destino));
        }
    }

    void TearDown() override { cerrar(); }

    // A fresh copy of the demo, the program folder set and the management database attached.
    void restaurar()
    {
        QDir(demo()).removeRecursively();
        copiar(s_original->path(), demo());
        os::setProgramFolder(programa());
        ASSERT_TRUE(QFileInfo::exists(Varios::FicheroAsentra()));
        m_gestion = fb::Database::attach(s_argumentos[2], test::embeddedParams());
    }
    // Closes the main window and every connection to the demo.
    void cerrar()
    {
        m_principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Datos = nullptr;
        m_datos.reset();
        if (m_gestion.isAttached())
            m_gestion.detach();
        os::setProgramFolder(QString());
    }

    void ejecutar(const QString& sql, const QVariantMap& p = {})
    {
        fb::Transaction tr(m_gestion);
        tr.start();
        fb::Statement s(m_gestion, tr, sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            s.setParameter(it.key(), it.value());
        s.execute(tr);
        tr.commit();
    }
    QList<QVariant> columna(const QString& sql, const QVariantMap& p = {})
    {
        fb::Transaction tr(m_gestion);
        tr.start();
        fb::Statement s(m_gestion, tr, sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            s.setParameter(it.key(), it.value());
        s.execute(tr);
        QList<QVariant> v;
        while (s.fetch())
            v << s.value(0);
        tr.commit();
        return v;
    }

    // The main window as the management program starts it, with no window opened yet.
    TFormPrincipalTraspasos& abrirPrincipal()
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

    // Opens a transfer window through the menu column.
    static TFormTraspasoContable* abrirDesdeMenu(TFormPrincipalTraspasos& p, T tipo)
    {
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

    // A count in this fiscal year's accounting database (the previous year's lies beside it);
    // by default the lines of its journal.
    static int asientosContables(const QString& cuenta = QStringLiteral("SELECT COUNT(*) FROM DIARIO"))
    {
        QDirIterator it(demo() + QStringLiteral("/contabilidad"),
                        {QStringLiteral("DISTRIBUCIONES_DEMO_%1.GDB").arg(QDate::currentDate().year())},
                        QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext())
            return -1;
        fb::Database ejercicio = fb::Database::attach(it.next(), test::embeddedParams());
        fb::Transaction tr(ejercicio);
        tr.start();
        fb::Statement s(ejercicio, tr, cuenta);
        s.execute(tr);
        const int n = s.fetch() ? s.value(0).toInt() : -1;
        tr.commit();
        return n;
    }

    QStringList ficherosEnlace() const
    {
        return QDir(enlace()).entryList(QDir::Files, QDir::Name);
    }

    static inline test::TempFolder* s_trabajo = nullptr;
    static inline test::TempFolder* s_original = nullptr;
    static inline QStringList s_argumentos;
    fb::Database m_gestion;
    std::unique_ptr<TDatos> m_datos;
    std::unique_ptr<TFormPrincipalTraspasos> m_principal;
};

// Where a target's delivery lands, read back after the run.
struct Entrega {
    QStringList ficheros;   // written into the link folder; "*" is the window's file name
    int bytesPorApunte;     // the first file holds one fixed record per stored line (0: not)
    bool diarioDbf;         // the first file is a dBase journal, one record per stored line
    const char* arranca;    // the companion program started ("" none)
    bool aviso;             // the closing notice is shown
    bool asientos;          // posted into the accounting year by the library
    bool laterales;         // the VAT-base and due-date side rows the companion programs read
    bool marca = true;      // the window marks its lines and documents
};

struct Caso {
    T ventana;
    QString programa;       // PROGRAMACONTABLE; "Ls-Conta" and "Zorun" go under "Otros"
    bool directo;           // "Iniciar Traspaso Directo" / the direct box
    Entrega entrega;
    bool gastos = false;    // the expense invoices' tab of the purchases window
};

QString FicheroVentana(T tipo)
{
    switch (tipo) {
    case T::Ventas: return QStringLiteral("VENTAS");
    case T::Compras: return QStringLiteral("COMPRAS");
    case T::Pagos:
    case T::RemesasPagos: return QStringLiteral("PAGOS");
    default: return QStringLiteral("COBROS");
    }
}

// Every window × every target it offers.
QList<Caso> Casos()
{
    QList<Caso> casos;
    for (T tipo : {T::Ventas, T::Compras, T::Pagos, T::CobrosDirectos, T::Remesas, T::PartesCobro,
                   T::RemesasPagos}) {
        const bool facturas = tipo == T::Ventas || tipo == T::Compras;
        for (const QString& p : ProgramasDeVentana(tipo)) {
            using namespace ProgramaEntrega;
            // The closing notice: the window's, or the library's after a direct posting; none
            // after Zorun, after the collections' A3 companion or the parts' Conta Plus tables.
            const bool aviso = p != Zorun && !(tipo == T::CobrosDirectos && p == A3)
                               && !(tipo == T::PartesCobro && p == ContaPlus);
            Entrega e{{}, 0, false, "", aviso, false, false};
            if (p == Tevla5) {
                e.ficheros = {QStringLiteral("*.1")};
                e.bytesPorApunte = 712;
            } else if (p == Tevla5Sql) {
                e.asientos = true;
            } else if (p == Golden) {
                e.ficheros = facturas ? QStringList{"IDEMO.ASI", "IDEMO.CUE", "IDEMO.FAC", "IDEMO.VEN"}
                                      : QStringList{"IDEMO.ASI", "IDEMO.CUE"};
                e.bytesPorApunte = facturas ? 0 : 104;
            } else if (p == ContaPlus) {
                e.ficheros = tipo == T::PartesCobro ? QStringList{"COBROS1.dbf", "XSubC1.dbf"}
                                                    : QStringList{"XDiario.dbf", "XSubCta.dbf"};
                e.diarioDbf = true;
            } else if (p == Gextor) {
                e.ficheros = {QStringLiteral("*.1")};
            } else if (p == LsConta) {
                e.ficheros = {QStringLiteral("*.TXT")};
            } else if (p == Zorun) {
                e.arranca = "Travesan_Zorun";
                e.laterales = true;
            } else if (p == A3) {
                e.arranca = "Travesan_A3";
                e.laterales = facturas;
            }
            casos << Caso{tipo, p, p == Tevla5Sql, e};
            if (tipo == T::Compras && p == Tevla5Sql)
                casos << Caso{tipo, p, true, e, true};
            if (p == Tevla5) {
                // "Directo" to Tevla5: the file, then the COBOL importer. The invoice windows
                // mark what they wrote; the cash side leaves it to the accounting product.
                e.arranca = "runcobol.exe";
                e.marca = facturas;
                e.aviso = facturas;
                casos << Caso{tipo, p, true, e};
            }
        }
    }
    return casos;
}

// Records of a dBase file, from its header.
quint32 RegistrosDbf(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray cabecera = f.read(8);
    if (cabecera.size() < 8)
        return 0;
    return quint8(cabecera[4]) | quint8(cabecera[5]) << 8 | quint8(cabecera[6]) << 16
           | quint32(quint8(cabecera[7])) << 24;
}

TEST_F(RecorridoDemoTest, EveryWindowDeliversTheDemoToEveryTarget)
{
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(DescripcionVentana(c.ventana).Nombre.toStdString() + (c.gastos ? " (gastos)" : "")
                     + " → " + c.programa.toStdString() + (c.directo ? " directo" : ""));
        cerrar();
        restaurar();
        const bool otros = c.programa == ProgramaEntrega::LsConta || c.programa == ProgramaEntrega::Zorun;
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O"),
                 {{"P", otros ? QStringLiteral("Otros") : c.programa}, {"O", otros ? c.programa : QString()}});
        const Ventana& v = c.gastos ? VentanaGastos() : DatosVentana(c.ventana);
        os::RecordingLanzador lanzador;
        ui::GuionDialogos guion;
        QStringList avisos;   // every notice of the program and of the library, answered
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
        // The customs module's library beside the program shows the expense invoices' tab.
        const QString aduanas = programa() + QStringLiteral("/Aduvex.dll");
        if (c.gastos)
            QFile(aduanas).open(QIODevice::WriteOnly);
        else
            QFile::remove(aduanas);
        TFormPrincipalTraspasos& principal = abrirPrincipal();
        TFormTraspasoContable* ventana = abrirDesdeMenu(principal, c.ventana);
        ASSERT_NE(ventana, nullptr);
        ASSERT_EQ(ventana->Descripcion().Tipo, c.ventana);
        if (v.eligeRemesa) {
            auto* lookup = ventana->findChild<TvxDBEditLookup*>(QStringLiteral("vxDBEditLookupRemesa"));
            ASSERT_NE(lookup, nullptr);
            lookup->CargarDataSetResultadoSinVentana(QStringLiteral("1"), true, false, false);
            auto* directo = ventana->findChild<QCheckBox*>(QStringLiteral("CheckBoxTraspasoDirecto"));
            ASSERT_NE(directo, nullptr);
            directo->setChecked(c.directo);
        }
        if (c.gastos) {
            auto* pestanas = ventana->findChild<QTabWidget*>(QStringLiteral("PageControlDatosTraspaso"));
            ASSERT_NE(pestanas, nullptr);
            pestanas->setCurrentIndex(1);
        }
        // Golden numbers its entries from the one the bookkeeper types.
        for (QLineEdit* e : ventana->findChildren<QLineEdit*>())
            if (e->objectName().startsWith(QLatin1String("EditAsientoInicial")) && e->isVisible())
                e->setText(QStringLiteral("1"));
        if (*v.confirmacion)
            guion.ventana(QLatin1String(v.confirmacion))
                .pulsar(c.directo ? QStringLiteral("Iniciar Traspaso Directo")
                                  : QStringLiteral("Iniciar Traspaso a Fichero"));
        auto* boton = ventana->findChild<QPushButton*>(QLatin1String(v.boton));
        ASSERT_NE(boton, nullptr);
        // Last year's invoice of the cash-basis client was posted before the run.
        const QList<QVariant> marcadosAntes = columna(QLatin1String(v.marcados));
        boton->click();
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(QLatin1String("\n")).toStdString();

        // The stored transfer: lines, balanced, all delivered.
        const int id = columna(QStringLiteral("SELECT MAX(IDTRASPASOCONTABLE) FROM TRASPASOCONTABLE")).value(0).toInt();
        ASSERT_NE(id, 0) << avisos.join(QLatin1String("\n")).toStdString();
        const QVariantMap traspaso{{QStringLiteral("T"), id}};
        const int lineas = columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T"),
                                   traspaso).value(0).toInt();
        EXPECT_GT(lineas, 0);
        EXPECT_NEAR(columna(QStringLiteral("SELECT SUM(CASE DEBEHABER WHEN 0 THEN IMPORTEAPUNTE ELSE -IMPORTEAPUNTE END) "
                                           "FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T"),
                            traspaso).value(0).toDouble(),
                    0.0, 0.001);
        EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                         "AND STATUS = 1"),
                          traspaso).value(0).toInt(),
                  c.entrega.marca ? lineas : 0);

        for (const char* condicion : v.lineasPropias) {
            EXPECT_GT(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T AND ")
                                  + QLatin1String(condicion),
                              traspaso).value(0).toInt(),
                      0) << condicion;
        }

        // The documents run over are marked, and no other.
        QList<int> traspasados;
        for (const QVariant& d : columna(QLatin1String(v.traspasados), traspaso))
            traspasados << d.toInt();
        QList<int> marcados;
        for (const QVariant& d : columna(QLatin1String(v.marcados)))
            if (!marcadosAntes.contains(d))
                marcados << d.toInt();
        std::sort(traspasados.begin(), traspasados.end());
        std::sort(marcados.begin(), marcados.end());
        EXPECT_FALSE(traspasados.isEmpty());
        EXPECT_EQ(marcados, c.entrega.marca ? traspasados : QList<int>());

        // Where the delivery landed.
        const QStringList enEnlace = ficherosEnlace();
        QStringList esperados;
        for (QString f : c.entrega.ficheros)
            esperados << f.replace(QLatin1Char('*'), FicheroVentana(c.ventana));
        for (const QString& f : esperados) {
            EXPECT_TRUE(enEnlace.contains(f)) << f.toStdString() << " in " << enEnlace.join(' ').toStdString();
            EXPECT_GT(QFileInfo(enlace() + QLatin1Char('/') + f).size(), 0) << f.toStdString();
        }
        if (!esperados.isEmpty()) {
            const QString primero = enlace() + QLatin1Char('/') + esperados.front();
            if (c.entrega.bytesPorApunte) {
                EXPECT_EQ(QFileInfo(primero).size(), qint64(lineas) * c.entrega.bytesPorApunte);
            }
            if (c.entrega.diarioDbf) {
                EXPECT_EQ(RegistrosDbf(primero), quint32(lineas));
            }
        }
        ASSERT_EQ(lanzador.starts.size(), *c.entrega.arranca ? 1 : 0);
        if (*c.entrega.arranca) {
            EXPECT_TRUE(lanzador.starts.front().program.endsWith(QLatin1String(c.entrega.arranca)));
            // The companion programs read the transfer by its id; the importer reads the file.
            EXPECT_EQ(lanzador.starts.front().arguments.last(),
                      esperados.isEmpty() ? QString::number(id) : enlace() + QLatin1Char('/') + esperados.front());
        }
        if (c.entrega.laterales) {
            // One VAT-base side row per base of the invoices transferred, and their due dates.
            const QString bases = QStringLiteral(
                "SELECT COUNT(*) FROM %1 WHERE FACTURA IN "
                "(SELECT IDDOCUMENTO FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T)")
                .arg(c.ventana == T::Ventas ? QLatin1String("BASESFACTURAVENTA") : QLatin1String("BASESFACTURACOMPRA"));
            EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASIVA_TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                              traspaso).value(0).toInt(),
                      columna(bases, traspaso).value(0).toInt());
            EXPECT_GE(columna(QStringLiteral("SELECT COUNT(*) FROM VTOS_TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                              traspaso).value(0).toInt(),
                      traspasados.size());
        }
        if (c.entrega.asientos) {
            EXPECT_EQ(asientosContables(), lineas);
            for (const char* cuenta : v.contablesPropios)
                EXPECT_GT(asientosContables(QLatin1String(cuenta)), 0) << cuenta;
        }
        // A collection or payment of an invoice the accounting has no portfolio for (the demo's
        // remittance documents) is posted with the library's warning.
        if (c.directo)
            avisos.removeIf([](const QString& a) { return a.contains(QLatin1String("Factura sin Cartera")); });
        EXPECT_EQ(avisos.size(), c.entrega.aviso ? 1 : 0) << avisos.join(QLatin1String("\n")).toStdString();
        if (c.entrega.aviso && !avisos.isEmpty()) {
            EXPECT_TRUE(avisos.front().trimmed().startsWith(QLatin1String("Proceso de traspaso terminado")))
                << avisos.front().toStdString();
        }
    }
}

} // namespace
