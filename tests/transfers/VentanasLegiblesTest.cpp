// What a bookkeeper reads in the transfer windows of the demo company, at the main window's
// default size: the run button and the link folder within sight, the journal names whole.

#include "FormFacturasTraspaso.h"
#include "ModuloDatos.h"
#include "RecorridoDemo.h"
#include "CopiaConPantalla.h"
#include "TextoEntero.h"
#include "TFormPrincipalTraspasos.h"
#include "TFormTraspasoContable.h"
#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxFormContainer.h"
#include "TvxScan.h"
#include "VentanasTraspaso.h"

#include "db/Field.h"
#include "ui/GuionDialogos.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>
#include <QStyle>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace {

using T = TipoVentanaTraspaso;

// The demo company, on a fresh copy for each accounting program it is switched to (abrirCon).
class VentanasLegiblesTest : public RecorridoDemoTest {
protected:
    // Every page of the seven windows, for each accounting program (each shows controls of its
    // own: the first entry number, the Conta Plus version...), at the main window's default size
    // and at its smallest: `ventana` for each window shown, `pagina` for each of its pages
    // shown, both given where they are ("Golden, lo más pequeña 704x364 …").
    void cadaVentana(const std::function<void(TFormTraspasoContable&, const QString&)>& ventana,
                     const std::function<void(TFormTraspasoContable&, const QString&)>& pagina)
    {
        const auto revisar = [&](TFormPrincipalTraspasos& p, const QString& tamano) {
            for (int n = 1; n <= 7; ++n) {
                p.VerTraspasoContable(static_cast<T>(n), 0, false);
                QCoreApplication::processEvents();
                auto* v = dynamic_cast<TFormTraspasoContable*>(p.FormContainer->ActiveForm());
                ASSERT_NE(v, nullptr);
                const QString donde = tamano + u' ' + v->objectName();
                ventana(*v, donde);
                for (QTabWidget* pestanas : v->findChildren<QTabWidget*>())
                    for (int i = 0; i < pestanas->count(); ++i) {
                        pestanas->setCurrentIndex(i);
                        QCoreApplication::processEvents();
                        pagina(*v, donde);
                    }
            }
        };
        for (const auto& [programa, otros] : {std::pair{"Tevla5 SQL", ""}, std::pair{"Conta Plus", ""},
                                              std::pair{"Golden", ""}, std::pair{"Otros", "Ls-Conta"}}) {
            TFormPrincipalTraspasos& p = abrirCon(QString::fromUtf8(programa), QString::fromUtf8(otros));
            revisar(p, QString::fromUtf8(programa));
            p.resize(1, 1);
            QCoreApplication::processEvents();
            revisar(p, QString::fromUtf8(programa) + QStringLiteral(", lo más pequeña ")
                           + QStringLiteral("%1x%2").arg(p.width()).arg(p.height()));
        }
    }
};

// The search window of the remittance and collection-part choosers: the captions their windows
// give, whole; dates "dd/mm/yyyy" and numbers "#,##0.##" as the search window shows them, and
// the amount with two decimals, as every amount of the program.
TEST_F(VentanasLegiblesTest, TheDocumentSearchShowsItsCaptionsWholeWithTheSearchFormats)
{
    const struct {
        T ventana;
        QStringList titulos;
        const char* titulo;   // the window's, naming what it lists as the bookkeeper does
    } casos[] = {
        {T::Remesas, {"Banco Remesa", "Fecha", "Nº Remesa", "Importe", "Contabilizada"},
         " Búsqueda por Código de remesas de cobro"},
        {T::RemesasPagos, {"Banco Remesa", "Fecha", "Nº Remesa", "Importe", "Contabilizada"},
         " Búsqueda por Código de remesas de pago"},
        {T::PartesCobro, {"Banco", "Fecha", "Nº Parte", "Importe", "Contabilizada"},
         " Búsqueda por Código de partes de cobro"},
    };
    TFormPrincipalTraspasos& p = abrirCon(QStringLiteral("Tevla5 SQL"));
    const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const QRegularExpression numero(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d{1,2})?$"));
    const QRegularExpression importe(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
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
        QStringList importes;
        QStringList cortados;
        QStringList teclas;
        QString tituloVentana;
        ui::GuionDialogos guion;
        guion.ventana(QStringLiteral("vxScan"))
            .alMostrar([&](QDialog& d) {
                tituloVentana = d.windowTitle();
                TvxDBGrid& rejilla = static_cast<TvxScan&>(d).vxDBGridScan();
                // The wildcard hint shows its two lines whole.
                const QLabel* comodin = d.findChild<QLabel*>(QStringLiteral("LabelComodin"));
                if (comodin->height() < comodin->sizeHint().height() ||
                    !d.rect().contains(QRect(comodin->mapTo(&d, QPoint(0, 0)), comodin->size())))
                    cortados << comodin->text();
                // The keys' labels name the first two columns whole ("Banco Remesa").
                for (const char* etiqueta : {"LabelF2", "LabelF4"}) {
                    const QLabel* l = d.findChild<QLabel*>(QLatin1String(etiqueta));
                    if (l->width() < l->sizeHint().width())
                        cortados << l->text();
                    teclas << l->text();
                }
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
                    numeros << m.index(fila, 2).data().toString();
                    importes << m.index(fila, 3).data().toString();
                    for (int c : {1, 2, 3})
                        if (rejilla.columnWidth(c) <= rejilla.fontMetrics().horizontalAdvance(m.index(fila, c).data().toString()))
                            cortados << m.index(fila, c).data().toString();
                }
            })
            .pulsar(QStringLiteral("BitBtnCancelar"));
        busqueda->setFocus();
        QTest::keyClick(busqueda, Qt::Key_F2);
        EXPECT_EQ(titulos, caso.titulos);
        EXPECT_EQ(tituloVentana, QString::fromUtf8(caso.titulo));
        EXPECT_EQ(teclas, (QStringList{QStringLiteral("   F2\r\n") + caso.titulos[0],
                                       QStringLiteral("   F4\r\n") + caso.titulos[1]}));
        ASSERT_FALSE(fechas.isEmpty());
        for (const QString& f : fechas)
            EXPECT_TRUE(fecha.match(f).hasMatch()) << f.toStdString();
        for (const QString& n : numeros)
            EXPECT_TRUE(numero.match(n).hasMatch()) << n.toStdString();
        for (const QString& i : importes)
            EXPECT_TRUE(importe.match(i).hasMatch()) << i.toStdString();
        EXPECT_EQ(cortados, QStringList());
    }
}

// The remittance and collection-part windows show the chosen one's date whole ("05/02/2026",
// not "5/02/2026"), its amount with two decimals ("1.070,00"); a picture of each is kept.
TEST_F(VentanasLegiblesTest, TheChosenRemittancesDateShowsWhole)
{
    const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const QRegularExpression importe(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    abrirCon(QStringLiteral("Tevla5 SQL"));
    for (const T tipo : {T::Remesas, T::RemesasPagos, T::PartesCobro}) {
        SCOPED_TRACE(static_cast<int>(tipo));
        TFormTraspasoContable* v = abrirVentana(tipo, false);
        ASSERT_NE(v, nullptr);
        auto* pestanas = v->findChild<QTabWidget*>(QStringLiteral("PageControl"));
        pestanas->setCurrentWidget(v->findChild<QWidget*>(QStringLiteral("TabSheetSeleccion")));
        QCoreApplication::processEvents();
        const QLineEdit* e = v->findChild<QLineEdit*>(QStringLiteral("EditFecha"));
        ASSERT_TRUE(e->isVisible());
        EXPECT_TRUE(fecha.match(e->text()).hasMatch()) << e->text().toStdString();
        EXPECT_TRUE(importe.match(v->findChild<QLineEdit*>(QStringLiteral("EditImporte"))->text()).hasMatch());
        // The room for text: the box less its frame and the edit's own two-pixel side margins.
        QFont negrita = e->font();
        negrita.setBold(true);
        const int marco = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
        EXPECT_GE(e->width() - 2 * marco - 4, QFontMetrics(negrita).horizontalAdvance(e->text()));
        QDir().mkpath(QStringLiteral(CAPTURAS_DIR));
        v->window()->grab().save(QStringLiteral(CAPTURAS_DIR "/remesa%1.png").arg(static_cast<int>(tipo)));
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
// shows its own controls); journal names and dates read whole on every page. A copy of this
// program has that screen (a window opens no larger than its screen) and runs the case below.
TEST(VentanasLegiblesEnPantalla, EveryWindowShowsItsRunButtonLinkFolderJournalsAndDatesWhole)
{
    const test::SalidaCopia copia = test::EjecutarConPantalla(
        QSize(1280, 800),
        QStringLiteral("VentanasLegiblesTest.DISABLED_EveryWindowShowsItsRunButtonLinkFolderJournalsAndDatesWhole"));
    EXPECT_EQ(copia.codigo, 0) << copia.salida.toStdString();
    EXPECT_TRUE(copia.salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << copia.salida.toStdString();
}

TEST_F(VentanasLegiblesTest, DISABLED_EveryWindowShowsItsRunButtonLinkFolderJournalsAndDatesWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 800));
    const struct {
        const char* programa;
        const char* otros;
    } programas[] = {{"Tevla5 SQL", ""}, {"Conta Plus", ""}, {"Golden", ""}, {"Otros", "Ls-Conta"}};
    const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (const auto& programa : programas) {
        TFormPrincipalTraspasos& p =
            abrirCon(QString::fromUtf8(programa.programa), QString::fromUtf8(programa.otros));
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
            if (v->GroupBoxEnlace->isVisible()) {
                EXPECT_TRUE(aLaVista(*v, *v->GroupBoxEnlace));
            }
            for (QTabWidget* pestanas : v->findChildren<QTabWidget*>()) {
                for (int i = 0; i < pestanas->count(); ++i) {
                    pestanas->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    if (v->GroupBoxEnlace->isVisible()) {
                        EXPECT_TRUE(aLaVista(*v, *v->GroupBoxEnlace)) << i;
                    }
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
    const QRegularExpression importe(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d( \\S+)?$"));
    const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.confirmacion);
        TFormPrincipalTraspasos& p = abrirCon(QStringLiteral("Golden"));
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
    }
}

// Every amount and number a transfer window shows reads whole, at the main window's default
// size and at its smallest, on every page: the remittance or part's amount with 10.000,00 and
// 1.234.567,89, its numbers with the largest the column holds, and any other field showing a
// number with what the window put in it.
TEST_F(VentanasLegiblesTest, EveryAmountAndNumberAWindowShowsReadsWhole)
{
    const QStringList importes{QStringLiteral("10.000,00"), QStringLiteral("1.234.567,89"),
                               QStringLiteral("-99.999.999,99")};
    const QStringList enteros{QStringLiteral("2147483647")};
    const QMap<QString, QStringList> valores{{QStringLiteral("EditImporte"), importes},
                                             {QStringLiteral("EditNumeroRemesa"), enteros},
                                             {QStringLiteral("EditDocumento"), enteros},
                                             {QStringLiteral("vxDBEditLookupRemesa"), enteros}};
    const QRegularExpression numero(QStringLiteral("^-?[\\d.,]+$"));
    QStringList cortados;
    QStringList vistos;
    cadaVentana([](TFormTraspasoContable&, const QString&) {},
                [&](TFormTraspasoContable& v, const QString& donde) {
                    for (QLineEdit* e : v.findChildren<QLineEdit*>()) {
                        // The date fields' own lines have their test.
                        if (!e->isVisible() || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                            continue;
                        const QString anterior = e->text();
                        QStringList textos = valores.value(e->objectName());
                        if (textos.isEmpty() && numero.match(anterior).hasMatch())
                            textos << anterior;
                        for (const QString& t : textos) {
                            e->setText(t);
                            QCoreApplication::processEvents();
                            vistos << e->objectName();
                            if (!test::CabeEntero(*e, t))
                                cortados << QStringLiteral("%1 %2 %3 (caben %4 px, ocupa %5)")
                                                .arg(donde, e->objectName(), t)
                                                .arg(test::EspacioTexto(*e))
                                                .arg(e->fontMetrics().horizontalAdvance(t));
                        }
                        e->setText(anterior);
                    }
                });
    EXPECT_TRUE(vistos.contains(QStringLiteral("EditImporte")));
    EXPECT_EQ(cortados.join(u'\n').toStdString(), "");
}

// Each window's title, every journal code ("9999", the widest CODIGO_TDIA) and the journal's
// name ("DIARIO GENERAL" in the demo) read whole on every page, at the main window's default
// size and at its smallest, whatever the accounting program; the title on one line wherever its
// row has room for that line, wrapped only where it has not.
TEST_F(VentanasLegiblesTest, TitlesAndJournalsReadWholeAtEverySize)
{
    QStringList cortados;
    QStringList partidos;
    int enUnaLinea = 0;
    int diarios = 0;
    int nombres = 0;
    cadaVentana(
        [&](TFormTraspasoContable& v, const QString& donde) {
            // As the label paints it: on one line, or wrapped at its width when it wraps.
            const QLabel& titulo = *v.LabelTitulo;
            const QRect area = titulo.contentsRect();
            const QFontMetrics& fm = titulo.fontMetrics();
            const QRect pintado = fm.boundingRect(
                area, int(titulo.alignment()) | (titulo.wordWrap() ? int(Qt::TextWordWrap) : 0), titulo.text());
            if (!area.contains(pintado))
                cortados << QStringLiteral("%1 título \"%2\": ocupa %3x%4, caben %5x%6")
                                .arg(donde, titulo.text())
                                .arg(pintado.width())
                                .arg(pintado.height())
                                .arg(area.width())
                                .arg(area.height());
            // The title's row spans the window's frame, as the scroll box under it does; of it the
            // tab's margins and help button are not the title's.
            const QRect linea = fm.boundingRect(QRect(0, 0, 100000, 1000), int(titulo.alignment()), titulo.text());
            const int sitio = v.ScrollBox->width() - (v.PanelTituloFicha->width() - area.width());
            if (linea.width() <= sitio) {
                ++enUnaLinea;
                if (pintado.height() > linea.height())
                    partidos << QStringLiteral("%1 título \"%2\": en %3 líneas; en una ocupa %4, la fila da %5")
                                    .arg(donde, titulo.text())
                                    .arg(pintado.height() / fm.lineSpacing())
                                    .arg(linea.width())
                                    .arg(sitio);
            }
        },
        [&](TFormTraspasoContable& v, const QString& donde) {
            for (const TvxDBEditLookup* e : v.findChildren<TvxDBEditLookup*>()) {
                if (!e->isVisible() || !e->objectName().startsWith(u"EditDiarioTraspaso"))
                    continue;
                ++diarios;
                if (!test::CabeEntero(*e, QStringLiteral("9999")))
                    cortados << QStringLiteral("%1 %2 (caben %3 px)").arg(donde, e->objectName()).arg(test::EspacioTexto(*e));
            }
            for (const QLineEdit* e : v.findChildren<QLineEdit*>()) {
                if (!e->isVisible() || !e->objectName().startsWith(u"EditNombreDiario"))
                    continue;
                ++nombres;
                if (!test::CabeEntero(*e, e->text()))
                    cortados << QStringLiteral("%1 %2 \"%3\" (caben %4 px, ocupa %5)")
                                    .arg(donde, e->objectName(), e->text())
                                    .arg(test::EspacioTexto(*e))
                                    .arg(e->fontMetrics().horizontalAdvance(e->text()));
            }
        });
    EXPECT_GT(diarios, 0);
    EXPECT_GT(nombres, 0);
    EXPECT_GT(enUnaLinea, 0);
    EXPECT_EQ(cortados.join(u'\n').toStdString(), "");
    EXPECT_EQ(partidos.join(u'\n').toStdString(), "");
}

} // namespace
