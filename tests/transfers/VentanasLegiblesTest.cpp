// What a bookkeeper reads in the transfer windows of the demo company, at the main window's
// default size: the run button and the link folder within sight, the journal names whole.

#include "FormFacturasTraspaso.h"
#include "ModuloDatos.h"
#include "TFormPrincipalTraspasos.h"
#include "TFormTraspasoContable.h"
#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxFormContainer.h"
#include "TvxScan.h"
#include "VentanasTraspaso.h"

#include "EmpresaDemo.h"
#include "TempFolder.h"
#include "TestDatabases.h"

#include "db/Field.h"
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "os/Folders.h"
#include "ui/GuionDialogos.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using T = TipoVentanaTraspaso;

class VentanasLegiblesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_carpeta = new test::TempFolder;
        s_argumentos = test::crearEmpresaDemo(s_carpeta->file(QStringLiteral("demo")));
    }
    static void TearDownTestSuite() { delete s_carpeta; }

    void TearDown() override
    {
        m_principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Datos = nullptr;
        m_datos.reset();
        os::setProgramFolder(QString());
    }

    static void programaContable(const QString& programa, const QString& otros = {})
    {
        fb::Database db = fb::Database::attach(s_argumentos[2], test::embeddedParams());
        fb::Transaction tr(db);
        tr.start();
        fb::Statement s(db, tr,
                        QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, "
                                       "PROGRAMACONTABLE_OTROS = :O"));
        s.setParameter(QStringLiteral("P"), programa);
        s.setParameter(QStringLiteral("O"), otros);
        s.execute(tr);
        tr.commit();
        db.detach();
    }

    // The main window as the management program starts it, at its default size.
    TFormPrincipalTraspasos& abrirPrincipal()
    {
        os::setProgramFolder(s_carpeta->path());
        m_datos = std::make_unique<TDatos>();
        Datos = m_datos.get();
        QStringList argumentos = QStringList{QStringLiteral("Travesan")} + s_argumentos;
        argumentos[9] = QStringLiteral("0");
        m_principal = std::make_unique<TFormPrincipalTraspasos>(VentanasTraspaso(), argumentos);
        m_principal->show();
        QCoreApplication::sendPostedEvents(m_principal.get(), CM_AFTERSHOW);
        return *m_principal;
    }

    static inline test::TempFolder* s_carpeta = nullptr;
    static inline QStringList s_argumentos;
    std::unique_ptr<TDatos> m_datos;
    std::unique_ptr<TFormPrincipalTraspasos> m_principal;
};

// The search window of the remittance and collection-part choosers: the captions their windows
// give, whole; dates "dd/mm/yyyy" and numbers "#,##0.##" as the search window shows them.
TEST_F(VentanasLegiblesTest, TheDocumentSearchShowsItsCaptionsWholeWithTheSearchFormats)
{
    const struct {
        T ventana;
        QStringList titulos;
    } casos[] = {
        {T::Remesas, {"Banco Remesa", "Fecha", "Nº Remesa", "Importe", "Contabilizada"}},
        {T::RemesasPagos, {"Banco Remesa", "Fecha", "Nº Remesa", "Importe", "Contabilizada"}},
        {T::PartesCobro, {"Banco", "Fecha", "Nº Parte", "Importe", "Contabilizada"}},
    };
    programaContable(QStringLiteral("Tevla5 SQL"));
    TFormPrincipalTraspasos& p = abrirPrincipal();
    const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const QRegularExpression numero(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d{1,2})?$"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.ventana));
        p.VerTraspasoContable(caso.ventana, 0, false);
        QCoreApplication::processEvents();
        auto* busqueda = p.FormContainer->ActiveForm()->findChild<TvxDBEditLookup*>(
            QStringLiteral("vxDBEditLookupRemesa"));
        ASSERT_NE(busqueda, nullptr);
        QStringList titulos;
        QStringList fechas;
        QStringList numeros;
        QStringList cortados;
        ui::GuionDialogos guion;
        guion.ventana(QStringLiteral("vxScan"))
            .alMostrar([&](QDialog& d) {
                TvxDBGrid& rejilla = static_cast<TvxScan&>(d).vxDBGridScan();
                // The wildcard hint shows its two lines whole.
                const QLabel* comodin = d.findChild<QLabel*>(QStringLiteral("LabelComodin"));
                if (comodin->height() < comodin->sizeHint().height() ||
                    !d.rect().contains(QRect(comodin->mapTo(&d, QPoint(0, 0)), comodin->size())))
                    cortados << comodin->text();
                QDir().mkpath(QStringLiteral(CAPTURAS_DIR));
                d.grab().save(QStringLiteral(CAPTURAS_DIR "/busqueda%1.png").arg(static_cast<int>(caso.ventana)));
                const QAbstractItemModel& m = *rejilla.model();
                for (int c = 0; c < m.columnCount(); ++c) {
                    const QString titulo = m.headerData(c, Qt::Horizontal).toString();
                    titulos << titulo;
                    if (rejilla.columnWidth(c) <= rejilla.horizontalHeader()->fontMetrics().horizontalAdvance(titulo))
                        cortados << titulo;
                }
                for (int fila = 0; fila < m.rowCount(); ++fila) {
                    fechas << m.index(fila, 1).data().toString();
                    numeros << m.index(fila, 2).data().toString() << m.index(fila, 3).data().toString();
                    for (int c : {1, 2, 3})
                        if (rejilla.columnWidth(c) <= rejilla.fontMetrics().horizontalAdvance(m.index(fila, c).data().toString()))
                            cortados << m.index(fila, c).data().toString();
                }
            })
            .pulsar(QStringLiteral("BitBtnCancelar"));
        busqueda->setFocus();
        QTest::keyClick(busqueda, Qt::Key_F2);
        EXPECT_EQ(titulos, caso.titulos);
        ASSERT_FALSE(fechas.isEmpty());
        for (const QString& f : fechas)
            EXPECT_TRUE(fecha.match(f).hasMatch()) << f.toStdString();
        for (const QString& n : numeros)
            EXPECT_TRUE(numero.match(n).hasMatch()) << n.toStdString();
        EXPECT_EQ(cortados, QStringList());
    }
}

// Whether a control lies whole inside the part of the window's scroll box in sight.
bool aLaVista(const TFormTraspasoContable& v, const QWidget& w)
{
    const QWidget* vista = v.ScrollBox->viewport();
    return vista->rect().contains(QRect(w.mapTo(vista, QPoint(0, 0)), w.size()));
}

// At the main window's default size on a 1280 × 800 screen, each window shows one run button,
// "&Traspasar", and the link folder without scrolling, whatever the accounting program (each
// shows its own controls); journal names and dates read whole on every page.
TEST_F(VentanasLegiblesTest, EveryWindowShowsItsRunButtonLinkFolderJournalsAndDatesWhole)
{
    const struct {
        const char* programa;
        const char* otros;
    } programas[] = {{"Tevla5 SQL", ""}, {"Conta Plus", ""}, {"Golden", ""}, {"Otros", "Ls-Conta"}};
    const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (const auto& programa : programas) {
        programaContable(QString::fromUtf8(programa.programa), QString::fromUtf8(programa.otros));
        TFormPrincipalTraspasos& p = abrirPrincipal();
        EXPECT_LE(p.width(), 1280);
        EXPECT_LE(p.height(), 800);
        for (int n = 1; n <= 7; ++n) {
            p.VerTraspasoContable(static_cast<T>(n), 0, false);
            QCoreApplication::processEvents();
            auto* v = dynamic_cast<TFormTraspasoContable*>(p.FormContainer->ActiveForm());
            ASSERT_NE(v, nullptr);
            SCOPED_TRACE((QString::fromUtf8(programa.programa) + u' ' + v->objectName()).toStdString());
            QStringList botones;
            for (const QPushButton* b : v->findChildren<QPushButton*>())
                if (b->isVisible() && (b->text() == u"&Traspasar" || b->text() == u"&Aceptar")) {
                    botones << b->text();
                    EXPECT_TRUE(aLaVista(*v, *b));
                }
            EXPECT_EQ(botones, QStringList{QStringLiteral("&Traspasar")});
            if (v->GroupBoxEnlace->isVisible())
                EXPECT_TRUE(aLaVista(*v, *v->GroupBoxEnlace));
            for (QTabWidget* pestanas : v->findChildren<QTabWidget*>()) {
                for (int i = 0; i < pestanas->count(); ++i) {
                    pestanas->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    if (v->GroupBoxEnlace->isVisible())
                        EXPECT_TRUE(aLaVista(*v, *v->GroupBoxEnlace)) << i;
                    for (const QLineEdit* e : v->findChildren<QLineEdit*>()) {
                        if (!e->isVisible() || !e->objectName().startsWith(u"EditNombreDiario"))
                            continue;
                        SCOPED_TRACE(e->objectName().toStdString());
                        EXPECT_EQ(e->cursorPosition(), 0);
                        EXPECT_GE(e->contentsRect().width() - 4, e->fontMetrics().horizontalAdvance(e->text()));
                    }
                    for (const QDateEdit* d : v->findChildren<QDateEdit*>()) {
                        if (!d->isVisible())
                            continue;
                        SCOPED_TRACE(d->objectName().toStdString());
                        EXPECT_TRUE(fecha.match(d->text()).hasMatch()) << d->text().toStdString();
                        QFont negrita = d->font();
                        negrita.setBold(true);
                        EXPECT_GT(d->width(), QFontMetrics(negrita).horizontalAdvance(d->text()));
                    }
                }
            }
        }
        TearDown();
    }
}

// The confirmation lists before a run, over the demo's documents: amounts with two decimals and
// thousands (a currency symbol may follow), dates "dd/mm/yyyy", none of them cut.
TEST_F(VentanasLegiblesTest, ConfirmationListsShowAmountsAndDatesWhole)
{
    const struct {
        T ventana;
        const char* confirmacion;
        const char* boton;
        const char* cancelar;
    } casos[] = {
        {T::Ventas, "FormFacturasTraspasoVentas", "BitBtnAceptar", "ButtonCancelar"},
        {T::Compras, "FormFacturasTraspasoCompras", "BitBtnAceptar2", "BitBtnCancelar"},
        {T::Pagos, "FormFacturasTraspasoCompras", "BitBtnAceptar2", "BitBtnCancelar"},
        {T::CobrosDirectos, "FormFacturasTraspasoVentas", "BitBtnAceptar2", "ButtonCancelar"},
    };
    programaContable(QStringLiteral("Golden"));
    const QRegularExpression importe(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d( \\S+)?$"));
    const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.confirmacion);
        TFormPrincipalTraspasos& p = abrirPrincipal();
        p.VerTraspasoContable(caso.ventana, 0, false);
        QCoreApplication::processEvents();
        QWidget* ventana = p.FormContainer->ActiveForm();
        for (QLineEdit* e : ventana->findChildren<QLineEdit*>())
            if (e->objectName().startsWith(QLatin1String("EditAsientoInicial")) && e->isVisible())
                e->setText(QStringLiteral("1"));
        int filas = 0;
        QStringList malos;
        ui::GuionDialogos guion;
        guion.mensaje(QString()).siempre();
        guion.ventana(QLatin1String(caso.confirmacion))
            .alMostrar([&](QDialog& d) {
                auto& dialogo = static_cast<TFormFacturasTraspaso&>(d);
                TvxDBGrid* rejilla = dialogo.Paneles->currentWidget()->findChild<TvxDBGrid*>();
                const QAbstractItemModel& m = *rejilla->model();
                filas = m.rowCount();
                for (int c = 0; c < m.columnCount(); ++c) {
                    const db::Field* f = rejilla->ColumnField(c);
                    if (!f)
                        continue;
                    const bool esImporte = f->DataType() == db::FieldType::Float;
                    const bool esFecha = f->DataType() == db::FieldType::Date ||
                                         f->DataType() == db::FieldType::DateTime;
                    for (int r = 0; r < m.rowCount() && (esImporte || esFecha); ++r) {
                        const QString texto = m.index(r, c).data().toString();
                        if (!(esImporte ? importe : fecha).match(texto).hasMatch() ||
                            rejilla->columnWidth(c) <= rejilla->fontMetrics().horizontalAdvance(texto))
                            malos << f->FieldName() + u' ' + texto;
                    }
                }
            })
            .pulsar(QLatin1String(caso.cancelar));
        ventana->findChild<QPushButton*>(QLatin1String(caso.boton))->click();
        EXPECT_GT(filas, 0);
        EXPECT_EQ(malos, QStringList());
        TearDown();
    }
}

TEST_F(VentanasLegiblesTest, Capturas)
{
    const QString dir = QStringLiteral(CAPTURAS_DIR) + QStringLiteral("/legibles");
    QDir().mkpath(dir);
    for (const QString programa : {QStringLiteral("Tevla5 SQL"), QStringLiteral("Conta Plus"),
                                   QStringLiteral("Golden")}) {
        programaContable(programa);
        TFormPrincipalTraspasos& p = abrirPrincipal();
        for (int n = 1; n <= 7; ++n) {
            const auto tipo = static_cast<T>(n);
            p.VerTraspasoContable(tipo, 0, false);
            QCoreApplication::processEvents();
            auto* v = dynamic_cast<TFormTraspasoContable*>(p.FormContainer->ActiveForm());
            const QList<QTabWidget*> tabs = v->findChildren<QTabWidget*>();
            int t = 0;
            for (QTabWidget* tab : tabs) {
                for (int i = 0; i < tab->count(); ++i) {
                    tab->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    p.grab().save(dir + QStringLiteral("/%1-%2-%3-%4.png")
                                            .arg(programa.left(5).remove(u' '))
                                            .arg(v->objectName())
                                            .arg(t)
                                            .arg(i));
                }
                ++t;
            }
        }
        TearDown();
    }
}

} // namespace
