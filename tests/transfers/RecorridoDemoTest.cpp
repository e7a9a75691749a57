// The demo company, run as a bookkeeper runs it: the main window opens each transfer window from
// its menu, the window runs over the demo's documents to every target the company can be switched
// to, and the delivery is read back where it lands (files in the link folder, the accounting
// database for a direct posting, the companion program started) and compared with the documents
// of the management database it came from, together with the stored transfer and the documents
// marked.

#include "ModuloDatos.h"
#include "PanelMenu.h"
#include "TFormPrincipalTraspasos.h"
#include "TvxDBEditLookup.h"
#include "TvxFormContainer.h"
#include "Varios.h"
#include "VentanasTraspaso.h"
#include "recorrido/CasosRecorrido.h"
#include "recorrido/Filas.h"
#include "recorrido/ComprobacionesEntrega.h"
#include "recorrido/Lectores.h"
#include "recorrido/Pendientes.h"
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
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

using namespace recorrido;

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

    // A fresh copy of the demo unless the case goes on with the company the previous one left;
    // then the program folder set and the management database attached.
    void preparar(bool continua)
    {
        cerrar();
        if (!continua) {
            QDir(demo()).removeRecursively();
            copiar(s_original->path(), demo());
        }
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

    // This fiscal year's accounting database, the demo company's (the previous year's lies beside it).
    static QString ejercicioContable()
    {
        QDirIterator it(demo() + QStringLiteral("/contabilidad"),
                        {QStringLiteral("DISTRIBUCIONES_DEMO_%1.GDB").arg(QDate::currentDate().year())},
                        QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    // A count in this fiscal year's accounting database; by default its journal's last row.
    static int cuentaContable(const QString& cuenta = QStringLiteral("SELECT MAX(IDDIARIO_DIA) FROM DIARIO"))
    {
        fb::Database ejercicio = fb::Database::attach(ejercicioContable(), test::embeddedParams());
        fb::Transaction tr(ejercicio);
        tr.start();
        fb::Statement s(ejercicio, tr, cuenta);
        s.execute(tr);
        const int n = s.fetch() ? s.value(0).toInt() : 0;
        tr.commit();
        return n;
    }

    // The documents a window's query names, as (origin, id).
    QList<DocumentoRef> documentos(const char* sql)
    {
        fb::Transaction tr(m_gestion);
        tr.start();
        QList<DocumentoRef> refs;
        for (const auto& fila : filas(m_gestion, tr, QLatin1String(sql)))
            refs << DocumentoRef{fila[0].toString().trimmed(), fila[1].toInt()};
        tr.commit();
        std::sort(refs.begin(), refs.end());
        return refs;
    }

    QStringList ficherosEnlace() const
    {
        return QDir(enlace()).entryList(QDir::Files, QDir::Name);
    }

    QList<Fallo> contenido(const Caso& c, int id, const QStringList& ficheros, const QList<DocumentoRef>& marcados,
                           int desdeApunte);

    static inline test::TempFolder* s_trabajo = nullptr;
    static inline test::TempFolder* s_original = nullptr;
    static inline QStringList s_argumentos;
    fb::Database m_gestion;
    std::unique_ptr<TDatos> m_datos;
    std::unique_ptr<TFormPrincipalTraspasos> m_principal;
};


// Every fault found is a failure, unless the pending table excuses it; a pending row that did
// not fail is reported so that it can be removed.
void informar(const Caso& c, const QList<Fallo>& fallos)
{
    const QString ventana = c.nombre();
    QSet<QString> fallidas;
    QMap<QString, int> mostrados;
    for (const Fallo& f : fallos) {
        fallidas << f.comprobacion;
        if (++mostrados[f.comprobacion] > 4)
            continue;
        if (const Pendiente* p = pendiente(ventana, c.programa, f.comprobacion))
            std::cout << "[pendiente: " << p->falta << "] " << ventana.toStdString() << " → " << c.programa.toStdString()
                      << " " << f.comprobacion.toStdString() << ": " << f.detalle.toStdString() << "\n";
        else
            ADD_FAILURE() << "FALLO " << ventana.toStdString() << " → " << c.programa.toStdString() << " "
                          << f.comprobacion.toStdString() << ": " << f.detalle.toStdString();
    }
    for (const Pendiente* p : pendientesDelCaso(ventana, c.programa))
        if (std::none_of(fallidas.begin(), fallidas.end(), [&](const QString& f) { return pendiente(ventana, c.programa, f) == p; }))
            std::cout << "[pendiente sin fallo, puede quitarse] " << ventana.toStdString() << " → " << c.programa.toStdString()
                      << " " << p->comprobacion << "\n";
}

EntregaLeida leer(const Caso& c, const QString& enlace, const QStringList& ficheros, fb::Database* ejercicio, int desdeApunte)
{
    const QString primero = ficheros.isEmpty() ? QString() : enlace + QLatin1Char('/') + ficheros.front();
    switch (c.entrega.lectura) {
    case Lectura::Tevla5: return leerTevla5(primero);
    case Lectura::Golden:
        return leerGolden(enlace, QStringLiteral("DEMO"), c.ventana == T::Ventas || c.ventana == T::Compras);
    case Lectura::ContaPlus: return leerContaPlus(primero, enlace + QLatin1Char('/') + ficheros.value(1));
    case Lectura::Gextor: return leerGextor(primero);
    case Lectura::LsConta: return leerLsConta(primero);
    case Lectura::Diario: return leerDiario(*ejercicio, desdeApunte);
    case Lectura::Ninguna: break;
    }
    return {};
}

// The delivery read back and compared with the documents of the management database it came
// from: `marcados` are the documents the run marked, `desdeApunte` the journal's last row before
// a direct posting.
QList<Fallo> RecorridoDemoTest::contenido(const Caso& c, int id, const QStringList& ficheros,
                                          const QList<DocumentoRef>& marcados, int desdeApunte)
{
    Contexto contexto;
    fb::Transaction tr(m_gestion);
    tr.start();
    for (const auto& l : filas(m_gestion, tr,
                               QStringLiteral("SELECT ORIGENDATOS, IDDOCUMENTO, IMPORTEAPUNTE, CUENTACONTABLE "
                                              "FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                              "ORDER BY IDLINEASTRASPASOCONTABLE"),
                               {{QStringLiteral("T"), id}})) {
        contexto.lineas << DocumentoRef{l[0].toString().trimmed(), l[1].toInt()};
        if (l[2].toDouble() != 0 && !l[3].toString().trimmed().isEmpty())
            ++contexto.lineasConImporte;
    }
    tr.commit();
    contexto.diario = c.entrega.lectura == Lectura::Diario;
    if (c.entrega.marca)
        contexto.marcados = marcados;
    const int parte = c.ventana == T::PartesCobro
                          ? columna(QStringLiteral("SELECT REMESAINICIO FROM TRASPASOCONTABLE WHERE IDTRASPASOCONTABLE = :T"),
                                    {{QStringLiteral("T"), id}}).value(0).toInt()
                          : 0;
    contexto.documentos = documentosGestion(m_gestion, contexto.lineas, parte);
    const bool facturas = c.ventana == T::Ventas || c.ventana == T::Compras;
    contexto.basesEnApuntes = facturas && (c.entrega.lectura == Lectura::Tevla5 || c.entrega.lectura == Lectura::Gextor);
    contexto.facturasPorDocumento = facturas && (c.entrega.lectura == Lectura::Golden || c.entrega.lectura == Lectura::LsConta);
    contexto.facturasEnCuentaDelTercero = c.ventana == T::Ventas;
    contexto.recargoSinDatosIva = QLatin1String(c.agrupacion.nombre) == QLatin1String("Conta Plus 2007")
                                  || QLatin1String(c.agrupacion.nombre) == QLatin1String("Conta Plus 2008");
    std::optional<fb::Database> ejercicio;
    if (contexto.diario)
        ejercicio = fb::Database::attach(ejercicioContable(), test::embeddedParams());
    EntregaLeida leida = leer(c, enlace(), ficheros, ejercicio ? &*ejercicio : nullptr, desdeApunte);
    const QList<DocumentoRef> entregados = documentosEntregados(leida, contexto);
    QList<Fallo> fallos = comprobarEntrega(leida, contexto);
    if (ejercicio)
        fallos << comprobarContabilidad(*ejercicio, m_gestion, contexto, entregados, desdeApunte);
    return fallos;
}

TEST_F(RecorridoDemoTest, EveryWindowDeliversTheDemosDocumentsToEveryTarget)
{
    for (const Caso& c : casosRecorrido()) {
        SCOPED_TRACE(c.nombre().toStdString() + " → " + c.programa.toStdString() + (c.directo ? " directo" : ""));
        preparar(c.continua);
        const bool otros = c.programa == ProgramaEntrega::LsConta || c.programa == ProgramaEntrega::Zorun;
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O"),
                 {{"P", otros ? QStringLiteral("Otros") : c.programa}, {"O", otros ? c.programa : QString()}});
        const Ventana& v = c.gastos ? ventanaGastos() : datosVentana(c.ventana);
        const QList<DocumentoRef> marcadosAntes = documentos(v.marcados);
        const int desdeApunte = c.entrega.lectura == Lectura::Diario ? cuentaContable() : 0;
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
        for (const auto& [nombre, valor] : c.agrupacion.controles) {
            QWidget* control = ventana->findChild<QWidget*>(QLatin1String(nombre));
            ASSERT_NE(control, nullptr) << nombre;
            if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
                if (!boton->isChecked())
                    boton->click();
            } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                edit->setText(QLatin1String(valor));
            }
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
        // The demo's own cases, on the window's default grouping (a fixed counterpart replaces the
        // banks, for one).
        const bool propia = !*c.agrupacion.nombre;
        for (const char* condicion : propia ? v.lineasPropias : std::vector<const char*>{}) {
            EXPECT_GT(columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T AND ")
                                  + QLatin1String(condicion),
                              traspaso).value(0).toInt(),
                      0) << condicion;
        }

        // What the run marked: the documents newly marked (none when the accounting product's
        // importer is left to post and mark).
        QList<DocumentoRef> marcados = documentos(v.marcados);
        marcados.removeIf([&](const DocumentoRef& d) { return marcadosAntes.contains(d); });
        if (!c.entrega.marca) {
            EXPECT_TRUE(marcados.isEmpty());
        }

        // Where the delivery landed.
        const QStringList enEnlace = ficherosEnlace();
        QStringList esperados;
        for (QString f : c.entrega.ficheros)
            esperados << f.replace(QLatin1Char('*'), ficheroVentana(c.ventana));
        for (const QString& f : esperados) {
            EXPECT_TRUE(enEnlace.contains(f)) << f.toStdString() << " in " << enEnlace.join(' ').toStdString();
            EXPECT_GT(QFileInfo(enlace() + QLatin1Char('/') + f).size(), 0) << f.toStdString();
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
                      marcados.size());
        }

        // The content: each record read back against the documents it came from.
        QList<Fallo> fallos;
        const int lineasMarcadas = columna(QStringLiteral("SELECT COUNT(*) FROM LINEASTRASPASOCONTABLE WHERE TRASPASOCONTABLE = :T "
                                                          "AND STATUS = 1"),
                                           traspaso).value(0).toInt();
        if (lineasMarcadas != (c.entrega.marca ? lineas : 0))
            fallos << Fallo{QStringLiteral("marcas"), QStringLiteral("%1 de %2 líneas marcadas").arg(lineasMarcadas).arg(lineas)};
        if (c.entrega.lectura != Lectura::Ninguna)
            fallos << contenido(c, id, esperados, marcados, desdeApunte);
        if (c.entrega.lectura == Lectura::Diario && propia)
            for (const char* cuenta : v.contablesPropios)
                EXPECT_GT(cuentaContable(QLatin1String(cuenta)), 0) << cuenta;
        // A collection or payment of an invoice the accounting has no portfolio for (the demo's
        // remittance documents) is posted with the library's warning.
        if (c.directo)
            avisos.removeIf([](const QString& a) { return a.contains(QLatin1String("Factura sin Cartera")); });
        if (avisos.size() != (c.entrega.aviso ? 1 : 0))
            fallos << Fallo{QStringLiteral("avisos"), avisos.join(QLatin1String("\n"))};
        else if (c.entrega.aviso && !avisos.front().trimmed().startsWith(QLatin1String("Proceso de traspaso terminado")))
            fallos << Fallo{QStringLiteral("avisos"), avisos.front()};
        informar(c, fallos);
    }
}

} // namespace
