// What the transfer windows share in their layout, checked on every window that has it: the
// journal lookup on the accounting database, the quick-help buttons, the data-bound prefix
// edits, the repetition reference prompt and the invoice pickers.

#include "DatosPrueba.h"

#include "AccountingDatabases.h"

#include "cash/TFormTraspasoContableCobrosDirectos.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TFormTraspasoContableCompras.h"
#include "invoices/TFormTraspasoContableVentas.h"
#include "remittances/TFormTraspasoContablePartesCobro.h"
#include "remittances/TFormTraspasoContableRemesas.h"
#include "remittances/TFormTraspasoContableRemesasPagos.h"

#include "Dialogos.h"
#include "FormAyudaRapida.h"
#include "ReferenciaRepeticion.h"
#include "TvxBoton.h"
#include "TvxDBEditLookup.h"
#include "TvxDBGrid.h"
#include "TvxScan.h"
#include "Varios.h"

#include "ui/DirectoryEdit.h"
#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// A window kind for the table-driven tests: the name the cases use, and a factory that builds a
// new instance on each call, so every case starts from a freshly constructed window.
struct Ventana {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> crear;
};

// Wraps new T in a unique_ptr<QWidget>; T must derive from QWidget and be default-constructible.
template <class T>
Ventana De(const char* nombre)
{
    return {nombre, [] { return std::unique_ptr<QWidget>(new T); }};
}

// The seven transfer windows, built once on first use; tests that loop over it check a rule every
// window must keep, and the names are the keys Crear looks up.
const std::vector<Ventana>& Ventanas()
{
    static const std::vector<Ventana> v = {
        De<TFormTraspasoContableVentas>("Ventas"),
        De<TFormTraspasoContableCompras>("Compras"),
        De<TFormTraspasoContablePagos>("Pagos"),
        De<TFormTraspasoContableCobrosDirectos>("CobrosDirectos"),
        De<TFormTraspasoContableRemesas>("Remesas"),
        De<TFormTraspasoContableRemesasPagos>("RemesasPagos"),
        De<TFormTraspasoContablePartesCobro>("PartesCobro")};
    return v;
}

// Linear search by exact name; an unknown name gives nullptr, so each case must name one of the
// windows listed in Ventanas.
std::unique_ptr<QWidget> Crear(const QString& nombre)
{
    for (const Ventana& v : Ventanas())
        if (nombre == QLatin1String(v.nombre))
            return v.crear();
    return nullptr;
}

// The data module connected to a management database and to a fiscal year of the accounting
// product (journal types "1" DIARIO GENERAL and "9" DIARIO DE CIERRE).
class ControlesVentanasTest : public test::ConDatos {
protected:
    // The base fixture runs first. The transfer datasets are then opened, and a fiscal-year
    // database is created in m_contabilidad and opened on IBDEjercicio, so journal lookups have an
    // accounting database to query.
    void SetUp() override
    {
        ConDatos::SetUp();
        m_datos->AbrirDsTraspasos();
        m_datos->IBDEjercicio.SetDatabaseName(test::createFiscalYearDatabase(m_contabilidad));
        m_datos->IBDEjercicio.SetParams(test::embeddedParams());
        m_datos->IBDEjercicio.Open();
    }

    // Holds the fiscal-year database file; as a member it outlives every window the test builds.
    test::TempFolder m_contabilidad;
};

TEST_F(ControlesVentanasTest, TheJournalLookupListsTheAccountingJournalsAndShowsTheChosenName)
{
    // Every window's journal, and the copies on other pages (the cash windows', the purchases
    // window's expense tab), which choose the journal of the run as well (the run's name edit is
    // the third member).
    std::vector<std::tuple<QString, QString, QString>> casos;
    // Every window's main journal edit, with no separate run-name edit to check.
    for (const Ventana& v : Ventanas())
        casos.emplace_back(QLatin1String(v.nombre), QStringLiteral("EditDiarioTraspaso"), QString());
    casos.emplace_back(QStringLiteral("CobrosDirectos"), QStringLiteral("EditDiarioTraspaso2"),
                       QStringLiteral("EditNombreDiarioventas"));
    casos.emplace_back(QStringLiteral("CobrosDirectos"), QStringLiteral("EditDiarioTraspaso3"),
                       QStringLiteral("EditNombreDiarioventas"));
    casos.emplace_back(QStringLiteral("Pagos"), QStringLiteral("EditDiarioTraspaso2"),
                       QStringLiteral("EditNombreDiarioPagos"));
    casos.emplace_back(QStringLiteral("Compras"), QStringLiteral("EditDiarioTraspaso3"),
                       QStringLiteral("EditNombreDiarioCompras"));
    for (const auto& [nombre, edit, nombreDelRun] : casos) {
        SCOPED_TRACE((nombre + u' ' + edit).toStdString());
        std::unique_ptr<QWidget> ventana = Crear(nombre);
        ventana->show();
        if (auto* anticipos = ventana->findChild<QRadioButton*>(QStringLiteral("RadioButtonAnticipos")))
            anticipos->setChecked(true);
        auto* diario = ventana->findChild<TvxDBEditLookup*>(edit);
        ASSERT_NE(diario, nullptr);
        QStringList listados;
        ui::GuionDialogos guion;
        // When the lookup dialog vxScan appears, the script records code and name for every row.
        // It then moves to row index 1, the second journal, and presses BitBtnAceptar.
        guion.ventana(QStringLiteral("vxScan"))
            .alMostrar([&listados](QDialog& d) {
                TvxDBGrid& rejilla = static_cast<TvxScan&>(d).vxDBGridScan();
                for (int fila = 0; fila < rejilla.model()->rowCount(); ++fila)
                    listados << rejilla.model()->index(fila, 0).data().toString() + QLatin1Char(' ')
                                    + rejilla.model()->index(fila, 1).data().toString();
                rejilla.setCurrentIndex(rejilla.model()->index(1, 0));
            })
            .pulsar(QStringLiteral("BitBtnAceptar"));
        // Cleared first so the value checked afterwards can only have come from the lookup, not
        // from the company's preset.
        diario->clear();
        diario->setFocus();
        // F2 opens the lookup, and the scripted dialog runs within this call, so listados is
        // filled by the time the next line checks it.
        QTest::keyClick(diario, Qt::Key_F2);
        EXPECT_EQ(listados, (QStringList{QStringLiteral("1 DIARIO GENERAL"), QStringLiteral("9 DIARIO DE CIERRE")}));
        EXPECT_EQ(diario->text(), QStringLiteral("9"));
        // Whichever edit was used, the run's own journal edit must end up holding 9.
        EXPECT_EQ(ventana->findChild<QLineEdit*>(QStringLiteral("EditDiarioTraspaso"))->text(), QStringLiteral("9"));
        // The name is searched across all line edits, because each window shows it in a
        // differently named edit.
        bool nombreVisto = false;
        for (const QLineEdit* e : ventana->findChildren<QLineEdit*>())
            nombreVisto = nombreVisto || e->text() == QLatin1String("DIARIO DE CIERRE");
        EXPECT_TRUE(nombreVisto);
        // Copies on other pages must also write the chosen name into the run's name edit.
        if (!nombreDelRun.isEmpty()) {
            EXPECT_EQ(ventana->findChild<QLineEdit*>(nombreDelRun)->text(), QStringLiteral("DIARIO DE CIERRE"));
        }
    }
}

// Brings the tab page holding w to the front, so that w can take the focus.
void MostrarPagina(QWidget* w)
{
    // Walks up from w. A widget whose grandparent is a QTabWidget is a page, because its direct
    // parent is the tab widget's internal stack, so that page is made current. Outer tab widgets
    // are switched too, since the loop runs to the top.
    for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto* pestanas = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
            pestanas->setCurrentWidget(p);
}

// The edit's label: navy (or Reposo), red and bold while the edit has the focus.
void ComprobarEtiquetaResaltada(QWidget& ventana, QWidget* edit, QLabel* etiqueta, const QString& texto,
                                const QColor& reposo = QColor(0, 0, 128))
{
    // Checks the resting look, focuses the edit and expects red bold, then clears the focus and
    // expects the resting look again. A failed ASSERT returns from this helper only, and the
    // calling test goes on.
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_EQ(etiqueta->text(), texto);
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), reposo);
    EXPECT_FALSE(etiqueta->font().bold());
    // The edit's page must be current and the window active before setFocus, or the edit cannot
    // actually take the focus.
    MostrarPagina(edit);
    ventana.activateWindow();
    edit->setFocus(Qt::TabFocusReason);
    // Events are processed so the focus change has been delivered before the label is read.
    QApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(etiqueta->font().bold());
    edit->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), reposo);
    EXPECT_FALSE(etiqueta->font().bold());
}

// The same, for the label whose buddy is the edit.
void ComprobarEtiquetaResaltada(QWidget& ventana, QWidget* edit, const QString& texto)
{
    // The last label whose buddy is the edit wins. When there is none, etiqueta stays nullptr and
    // the other overload's ASSERT reports it.
    QLabel* etiqueta = nullptr;
    for (QLabel* l : ventana.findChildren<QLabel*>())
        if (l->buddy() == edit)
            etiqueta = l;
    ComprobarEtiquetaResaltada(ventana, edit, etiqueta, texto);
}

TEST_F(ControlesVentanasTest, TheJournalCopiesOnAnotherPageChooseTheRunsJournalInStep)
{
    // Company presets: collections journal 7, payments 8, purchases 6, each with its name.
    // AbrirEmpresas reloads the row so windows built afterwards read them.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET DIARIOTRASPASOCOBROS = '7', "
                                  "NOMBREDIARIOCOBROS = 'DIARIO DE COBROS', DIARIOTRASPASOPAGOS = '8', "
                                  "NOMBREDIARIOPAGOS = 'DIARIO DE PAGOS', DIARIOTRASPASOCOMPRAS = '6', "
                                  "NOMBREDIARIOCOMPRAS = 'DIARIO DE COMPRAS'"));
    m_datos->AbrirEmpresas();
    // The purchases window shows its expense tab only with expense invoices enabled.
    Varios::Trabajar_con_Facturas_Gastos = true;
    // Restores the global flag when the test ends, even when an assertion leaves it early.
    const auto sinGastos = qScopeGuard([] { Varios::Trabajar_con_Facturas_Gastos = false; });
    const struct {
        const char* ventana;
        const char* copia;
        const char* nombre;    // the copy's name edit
        const char* delRun;    // the run's name edit
        const char* pagina;    // the page of the copy
        const char* codigo;
        const char* texto;
        const char* etiqueta;
    } casos[] = {{"CobrosDirectos", "EditDiarioTraspaso2", "EditNombreDiario2", "EditNombreDiarioventas",
                  "TabSeleccion", "7", "DIARIO DE COBROS", "Diario"},
                 {"Pagos", "EditDiarioTraspaso2", "EditNombreDiarioPagos2", "EditNombreDiarioPagos",
                  "TabConfiguracion", "8", "DIARIO DE PAGOS", "Diario"},
                 {"Compras", "EditDiarioTraspaso3", "EditNombreDiarioCompras3", "EditNombreDiarioCompras",
                  "TabSheetFacturasGastos", "6", "DIARIO DE COMPRAS", "Diario Traspaso"}};
    // For each window, the copy on another page must start with the company's journal. A code
    // typed in the copy must reach the run's edit, and a name typed in the run's name edit must
    // reach the copy's name edit.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> ventana = Crear(QLatin1String(c.ventana));
        ventana->show();
        auto* copia = ventana->findChild<TvxDBEditLookup*>(QLatin1String(c.copia));
        auto* diario = ventana->findChild<TvxDBEditLookup*>(QStringLiteral("EditDiarioTraspaso"));
        auto* nombreCopia = ventana->findChild<QLineEdit*>(QLatin1String(c.nombre));
        auto* nombreRun = ventana->findChild<QLineEdit*>(QLatin1String(c.delRun));
        ASSERT_TRUE(copia && diario && nombreCopia && nombreRun);
        // The copy sits directly on the named page, and on a different parent from the run's
        // journal edit.
        EXPECT_EQ(copia->parentWidget()->objectName(), QLatin1String(c.pagina));
        EXPECT_NE(diario->parentWidget(), copia->parentWidget());
        EXPECT_EQ(copia->text(), QLatin1String(c.codigo));
        EXPECT_EQ(nombreCopia->text(), QLatin1String(c.texto));
        EXPECT_EQ(diario->text(), QLatin1String(c.codigo));

        // A code typed on either page is the journal of the run, and the other way round.
        copia->setText(QStringLiteral("9"));
        EXPECT_EQ(diario->text(), QStringLiteral("9"));
        nombreRun->setText(QStringLiteral("DIARIO DE CIERRE"));
        EXPECT_EQ(nombreCopia->text(), QStringLiteral("DIARIO DE CIERRE"));
        // The copy's label, found through its buddy, must light while the copy has the focus.
        ComprobarEtiquetaResaltada(*ventana, copia, QString::fromUtf8(c.etiqueta));
    }
    // The advances group's copy follows too.
    TFormTraspasoContableCobrosDirectos cobros;
    // This window is only constructed, never shown: setting one copy still updates the other.
    cobros.EditDiarioTraspaso2->setText(QStringLiteral("9"));
    EXPECT_EQ(cobros.EditDiarioTraspaso3->text(), QStringLiteral("9"));
}

TEST_F(ControlesVentanasTest, TheInvoiceWindowsShowTheirJournalAndConceptCopiesReadOnly)
{
    // Sales presets journal 5 and concept 12; purchases preset journal 6 and concept 13. Each copy
    // below must show these.
    m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET DIARIOTRASPASOVENTAS = '5', "
                                  "NOMBREDIARIOVENTAS = 'DIARIO DE VENTAS', CONCEPTOVENTAS = '12', "
                                  "NOMBRECONCEPTOVENTAS = 'N/FRA.', DIARIOTRASPASOCOMPRAS = '6', "
                                  "NOMBREDIARIOCOMPRAS = 'DIARIO DE COMPRAS', CONCEPTOCOMPRAS = '13', "
                                  "NOMBRECONCEPTOCOMPRAS = 'S/FRA.'"));
    m_datos->AbrirEmpresas();
    const char* configuracion = "cxTabSheetConfiguracion";
    const char* seleccion = "cxTabSheetSeleccionDatos";
    // The configuration page's copies only show the company's setting; the purchase tab's
    // concept copy shows the concept of the run, which the configuration page holds. The sales
    // concept of the run colours its label from either edit.
    const struct {
        const char* ventana;
        const char* copia;
        const char* original;  // the edit the run reads
        const char* valor;
        const char* paginaCopia;
        const char* paginaOriginal;
        bool sigue;            // the copy follows what is typed in the original
        const char* etiqueta;  // the copy's label, for the code copies
        const char* etiquetaOriginal = nullptr;  // the label the original colours, by name
    } casos[] = {
        {"Ventas", "EditDiarioTraspaso2", "EditDiarioTraspaso", "5", configuracion, seleccion, false,
         "Diario Traspaso"},
        {"Ventas", "EditNombreDiarioventas2", "EditNombreDiarioventas", "DIARIO DE VENTAS", configuracion,
         seleccion, false, nullptr},
        {"Ventas", "EditCodigoConceptoVentas2", "EditCodigoConceptoVentas", "12", configuracion, seleccion,
         false, "Código Concepto", "LabelCodConceptoVta"},
        {"Ventas", "EditNombreConceptoVentas2", "EditNombreConceptoVentas", "N/FRA.", configuracion, seleccion,
         false, nullptr, "LabelCodConceptoVta"},
        {"Compras", "EditDiarioTraspaso2", "EditDiarioTraspaso", "6", configuracion, seleccion, false,
         "Diario Traspaso"},
        {"Compras", "EditNombreDiarioCompras2", "EditNombreDiarioCompras", "DIARIO DE COMPRAS", configuracion,
         seleccion, false, nullptr},
        {"Compras", "EditCodigoConceptoCompras2", "EditCodigoConceptoCompras", "13", seleccion, configuracion,
         true, "Código Concepto "},
        {"Compras", "EditNombreConceptoCompras2", "EditNombreConceptoCompras", "S/FRA.", seleccion,
         configuracion, true, nullptr},
    };
    // True when w or any ancestor has the given object name, so an edit nested inside containers
    // on the page still counts.
    const auto enPagina = [](const QWidget* w, const char* pagina) {
        for (; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String(pagina))
                return true;
        return false;
    };
    // For each copy, both edits show the company's value and the copy is read-only. After 99 is
    // typed in the original, the copy either follows it (sigue) or keeps the company's value.
    // Example: the purchases concept-code copy shows 99, while the sales concept-code copy stays
    // at 12.
    for (const auto& c : casos) {
        SCOPED_TRACE((QLatin1String(c.ventana) + u' ' + QLatin1String(c.copia)).toStdString());
        std::unique_ptr<QWidget> ventana = Crear(QLatin1String(c.ventana));
        ventana->show();
        auto* copia = ventana->findChild<QLineEdit*>(QLatin1String(c.copia));
        auto* original = ventana->findChild<QLineEdit*>(QLatin1String(c.original));
        ASSERT_TRUE(copia && original);
        EXPECT_TRUE(enPagina(copia, c.paginaCopia));
        EXPECT_TRUE(enPagina(original, c.paginaOriginal));
        EXPECT_EQ(copia->text(), QLatin1String(c.valor));
        EXPECT_EQ(original->text(), QLatin1String(c.valor));
        EXPECT_TRUE(copia->isReadOnly());
        original->setText(QStringLiteral("99"));
        EXPECT_EQ(copia->text(), c.sigue ? QStringLiteral("99") : QLatin1String(c.valor));
        if (c.etiqueta)
            ComprobarEtiquetaResaltada(*ventana, copia, QString::fromUtf8(c.etiqueta));
        // For the two sales concept cases, the original's label is found by name and must read
        // "Código Concepto" whichever of the two edits has the focus.
        if (c.etiquetaOriginal)
            ComprobarEtiquetaResaltada(*ventana, original,
                                       ventana->findChild<QLabel*>(QLatin1String(c.etiquetaOriginal)),
                                       QStringLiteral("Código Concepto"));
    }
}

TEST_F(ControlesVentanasTest, ConfigurationCaptionsLightWhileAnyOfTheirEditsHasTheFocus)
{
    // The two resting colours the cases expect: navy and black.
    const QColor marino(0, 0, 128);
    const QColor negro(Qt::black);
    // Captions of two edits stay lit while the focus moves from one (`antes`) to the other.
    // `valor`: what the edit shows of the company row. A disabled edit never lights its caption
    // and says why in its hint.
    const struct {
        const char* ventana;
        const char* edit;
        const char* etiqueta;
        const char* texto;
        QColor reposo;
        const char* antes = nullptr;
        const char* valor = nullptr;
        bool desactivado = false;
    } casos[] = {
        {"Ventas", "EditPreClientes", "LabelPreClientes", "Clientes", marino},
        {"Ventas", "EditCtaGastosV", "LabelCtaGastos", "Gastos", marino},
        {"Ventas", "EditPreBancos", "LabelPreBancos", "Bancos", marino, nullptr, "572"},
        {"Ventas", "EditPreAgen", "LabelPreAgentes", "Agentes", marino, nullptr, "410"},
        {"Ventas", "EditCtaContadoVentas", "LabelCtaContadoVentas", "Clientes de Caja", marino, nullptr, "5700000"},
        {"Compras", "EditPreDevolucion", "LabelPreDevolucion", "Cta. Devolución", negro, nullptr, nullptr, true},
        {"Compras", "EditNombreConceptoCompras", "LabelCodConceptoCompra", "Código Concepto ", negro,
         "EditCodigoConceptoCompras"},
        {"Compras", "EditCtaProveedoresVarios", "LabelCtaProveedoresVarios", "Proveed. Varios", negro},
        {"Pagos", "EditNombreConceptoPagos", "LabelConceptoPagos", "Concepto ", marino, "EditCodigoConceptoPagos"},
        {"Pagos", "EditContrapartidaFija", "LabelContrapartidaFija", "Contrapartida ", negro},
        {"CobrosDirectos", "EditFechaFija", "LabelFechaFija", "Fecha Fija", negro},
        {"CobrosDirectos", "EditNombreConceptoAnticipos", "LabelConceptoAnticipos", "Concepto Anticipos", marino},
        {"Remesas", "EditNombreConcepto", "LabelConcepto", "Concepto ", negro, "EditCodigoConcepto"},
        {"PartesCobro", "EditDiarioTraspaso2", "LabelDiario", "Diario", negro},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((QLatin1String(c.ventana) + u' ' + QLatin1String(c.edit)).toStdString());
        std::unique_ptr<QWidget> ventana = Crear(QLatin1String(c.ventana));
        ventana->show();
        auto* edit = ventana->findChild<QLineEdit*>(QLatin1String(c.edit));
        auto* etiqueta = ventana->findChild<QLabel*>(QLatin1String(c.etiqueta));
        ASSERT_TRUE(edit && etiqueta);
        if (c.valor) {
            EXPECT_EQ(edit->text(), QLatin1String(c.valor));
        }
        // A disabled edit gets only its caption's text and resting colour checked; no focus is
        // tried.
        if (c.desactivado) {
            EXPECT_FALSE(edit->isEnabled());
            EXPECT_EQ(edit->toolTip(), QStringLiteral("Esta opción de momento no está implementada."));
            EXPECT_EQ(etiqueta->text(), QString::fromUtf8(c.texto));
            EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), c.reposo);
            continue;
        }
        ComprobarEtiquetaResaltada(*ventana, edit, etiqueta, QString::fromUtf8(c.texto), c.reposo);
        if (!c.antes)
            continue;
        // For cases with antes, the focus goes from antes straight to edit. The caption must then
        // be red and bold, so it stays lit across a move between two edits that share it.
        auto* antes = ventana->findChild<QLineEdit*>(QLatin1String(c.antes));
        ASSERT_NE(antes, nullptr);
        antes->setFocus(Qt::TabFocusReason);
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(etiqueta->font().bold());
    }
}

// What the quick-help window showed: its caption, the title panel's text, its size, its text split
// into lines, and the room available on screen.
struct Ayuda {
    QString caption;
    QString titulo;
    QSize tamano;
    QStringList lineas;
    QSize espacio;   // what the screen has room for, the window's frame taken off
};

// Clicks the window's button and returns what the quick-help window showed (empty when none).
Ayuda PulsarAyuda(QWidget& ventana, const QString& boton)
{
    // Returned with empty fields when the button is missing or no quick-help window appears.
    Ayuda vista;
    auto* b = ventana.findChild<TvxBoton*>(boton);
    if (!b) {
        ADD_FAILURE() << "no button " << boton.toStdString();
        return vista;
    }
    ui::GuionDialogos guion;
    // When FormAyudaRapida shows, the script fills vista and rejects the window, so Click returns.
    // espacio is the screen's available size minus the frame's extra size. Example: a frame 8×31
    // larger than the window on a 1920×1040 available area gives 1912×1009.
    guion.ventana(QStringLiteral("FormAyudaRapida"))
        .alMostrar([&vista](QDialog& d) {
            auto& ayuda = static_cast<TFormAyudaRapida&>(d);
            vista = {ayuda.windowTitle(), ayuda.PanelTitulo->text(), ayuda.size(),
                     ayuda.TextoAyuda->toPlainText().split(QLatin1Char('\n')),
                     ayuda.screen()->availableGeometry().size() - (ayuda.frameGeometry().size() - ayuda.size())};
        })
        .rechazar();
    // The dialog runs under the script within Click, so vista is filled before it is returned.
    b->Click();
    return vista;
}

TEST_F(ControlesVentanasTest, EachHelpButtonShowsItsTextInTheQuickHelpWindow)
{
    const QString apuntes = QStringLiteral("Información de los Apuntes en Contabilidad");
    const QString como = QStringLiteral("¿Cómo se generan los apuntes en contabilidad?");
    const QString contalibidad = QStringLiteral("¿Cómo se generan los apuntes en contalibidad?");
    const struct {
        const char* ventana;
        const char* boton;
        QString caption;
        QString titulo;
        QSize tamano;
        QString linea;
    } casos[] = {
        {"Ventas", "vxBotonBuscar", QStringLiteral("la contabilización del descuento por P. Pago:"),
         QStringLiteral("Nota sobre la contabilización del descuento por P. Pago:"), {640, 460},
         QStringLiteral("         2) Si hubiese Dto. Comercial al Pie, se acumulan ambos descuentos.")},
        {"Ventas", "vxBotonAyudaCtaAbono", apuntes, contalibidad, {605, 338},
         QStringLiteral("            4770000                    63   ")},
        {"Compras", "vxBoton1", QStringLiteral("Información del Traspaso Contable de Compras"), como, {605, 338},
         QStringLiteral("  -  Se traspasan las facturas a la contabilidad definida en el Fichero de Empresa.")},
        {"Compras", "vxBoton2", QStringLiteral("Información del Traspaso Contable de Compras"), como, {605, 338},
         QStringLiteral("  -  Se traspasan las facturas de gastos a la contabilidad definida en el Fichero de Empresa.")},
        {"Compras", "vxBotonInfoMismaFecha", QStringLiteral("Información sobre la Fecha Fija."),
         QStringLiteral("Información sobre la Fecha Fija."), {605, 338},
         QStringLiteral("         que seleccione en fecha contable fija.")},
        {"Pagos", "vxBoton1", QStringLiteral("Información del Traspaso Contable de Pagos"), como, {600, 250},
         QStringLiteral("     modificar para este traspaso.")},
        {"CobrosDirectos", "vxBoton1", apuntes, contalibidad, {600, 640},
         QStringLiteral("Exisnten 4 formas diferentes de generar los apuntes en contabilidad")},
        {"CobrosDirectos", "vxBoton3", QStringLiteral("Información del Traspaso Contable de Cobros"), como,
         {600, 250}, QStringLiteral("  -  Si se cobra más de lo que se debía, el exceso genera un anticipo del cliente.")},
        {"Remesas", "vxBotonInfo", apuntes, como, {600, 800},
         QStringLiteral("1 -  Según la Norma SEPA. El Banco refleja un movimiento por cada uno de los recibos.")},
        {"RemesasPagos", "vxBotonInfo", apuntes, como, {600, 800},
         QStringLiteral("    y al Debe cada uno de los pagarés que componen la remesa.")},
        {"RemesasPagos", "vxBotonAyudaDireccion", apuntes, contalibidad, {600, 338},
         QStringLiteral("             pertenece a un pago agrupado, cuando se genera el apunte contable lo "
                        "desglosa por facturas. Ejemplo:")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.boton);
        std::unique_ptr<QWidget> ventana = Crear(QLatin1String(c.ventana));
        ventana->show();
        const Ayuda vista = PulsarAyuda(*ventana, QLatin1String(c.boton));
        EXPECT_EQ(vista.caption, c.caption);
        EXPECT_EQ(vista.titulo, c.titulo);
        // Its own size, made smaller where the screen has no room for it.
        EXPECT_EQ(vista.tamano, c.tamano.boundedTo(vista.espacio));
        // Lines are split on '\n'; one exact line, leading and trailing spaces included, must be
        // among them.
        EXPECT_TRUE(vista.lineas.contains(c.linea)) << vista.lineas.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ControlesVentanasTest, NoticeHelpsShowTheirTextAndTheCollectionRemittanceOpensWithAnEmptyNotice)
{
    {
        // The payments window's direction help shows a notice titled "   Información", not the
        // quick-help window; its text carries an example invoice number.
        std::unique_ptr<QWidget> pagos = Crear(QStringLiteral("Pagos"));
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        pagos->findChild<TvxBoton*>(QStringLiteral("vxBotonAyudaDireccion"))->Click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas[0].titulo, QStringLiteral("   Información"));
        EXPECT_TRUE(avisos.vistas[0].texto.contains(QStringLiteral("Pago Factura nº 06/1022")));
    }
    {
        std::unique_ptr<QWidget> compras = Crear(QStringLiteral("Compras"));
        ui::GuionDialogos guion;
        // The purchases account help is answered by a message matched on its title; exactly one
        // text must be recorded.
        guion.mensaje(QStringLiteral("Información sobre la Cta de Compras."));
        compras->findChild<TvxBoton*>(QStringLiteral("vxBotonAplicarCuentaCompras"))->Click();
        ASSERT_EQ(guion.textos().size(), 1);
        EXPECT_TRUE(guion.textos()[0].endsWith(QStringLiteral("dependiendo de la politica que lleve la empresa.")));
    }
    {
        std::unique_ptr<QWidget> remesas = Crear(QStringLiteral("Remesas"));
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        QStringList lineas;
        // The collection remittance's button brings up both a notice, of which only the title is
        // checked, and the quick-help window, whose lines the script records before rejecting it.
        guion.ventana(QStringLiteral("FormAyudaRapida"))
            .alMostrar([&lineas](QDialog& d) {
                lineas = static_cast<TFormAyudaRapida&>(d).TextoAyuda->toPlainText().split(QLatin1Char('\n'));
            })
            .rechazar();
        remesas->findChild<TvxBoton*>(QStringLiteral("vxBotonAyudaDireccion"))->Click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas[0].titulo, QStringLiteral("   Información"));
        EXPECT_TRUE(lineas.contains(QStringLiteral("             pertenece a un cobro agrupado, cuando se genera el "
                                                   "apunte contable lo desglosa por facturas. Ejemplo:")));
    }
}

TEST_F(ControlesVentanasTest, TheRepetitionPromptBlinksUntilTheReasonIsTyped)
{
    // Only the five cash and remittance windows are checked; the invoice windows are not in this
    // list.
    for (const char* nombre : {"CobrosDirectos", "Pagos", "Remesas", "RemesasPagos", "PartesCobro"}) {
        SCOPED_TRACE(nombre);
        std::unique_ptr<QWidget> ventana = Crear(QLatin1String(nombre));
        // No name given: the first ParpadeoReferencia found among the window's descendants.
        auto* parpadeo = ventana->findChild<ParpadeoReferencia*>();
        ASSERT_NE(parpadeo, nullptr);
        auto* referencia = ventana->findChild<QLineEdit*>(QStringLiteral("EditReferencia"));
        // The blinking runs from construction, at 500 ms, without the window ever being shown.
        EXPECT_TRUE(parpadeo->Timer1->isActive());
        EXPECT_EQ(parpadeo->Timer1->interval(), 500);
        QStringList textos;
        for (int i = 0; i < 3; ++i) {
            // Timer1Timer is called directly so each tick is deterministic. The label alternates
            // between kDebeTeclear and kReferencia starting with kDebeTeclear, and Rojo stays
            // false while it blinks.
            parpadeo->Timer1Timer();
            textos << parpadeo->Etiqueta()->text();
        }
        EXPECT_EQ(textos, (QStringList{ParpadeoReferencia::kDebeTeclear, ParpadeoReferencia::kReferencia,
                                       ParpadeoReferencia::kDebeTeclear}));
        EXPECT_FALSE(parpadeo->Rojo());

        // Once a reason is typed, the next tick stops the timer, leaves the label at kReferencia
        // and sets Rojo.
        referencia->setText(QStringLiteral("Error en banco"));
        parpadeo->Timer1Timer();
        EXPECT_FALSE(parpadeo->Timer1->isActive());
        EXPECT_TRUE(parpadeo->Rojo());
        EXPECT_EQ(parpadeo->Etiqueta()->text(), ParpadeoReferencia::kReferencia);

        // Clearing the reason restarts the timer at once, without waiting for a tick.
        referencia->clear();
        EXPECT_TRUE(parpadeo->Timer1->isActive());
    }
}

TEST_F(ControlesVentanasTest, AnEmptyReasonKeepsTheFocusAndATypedOneLetsItGo)
{
    TFormTraspasoContablePagos ventana;
    // Set before show, so the window comes up in repeat mode.
    ventana.RepetirTraspaso = true;
    ventana.show();
    ventana.activateWindow();
    // Real keyboard focus needs an active window, so the test waits for activation before sending
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    ventana.PageControl->setCurrentWidget(ventana.TabSeleccion);
    ventana.EditReferencia->setFocus();
    // With the reference still empty, Tab must leave the focus on EditReferencia.
    QTest::keyClick(ventana.EditReferencia, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), ventana.EditReferencia);

    QTest::keyClicks(ventana.EditReferencia, QStringLiteral("Error en banco"));
    // After a reason is typed, the same Tab moves the focus on.
    QTest::keyClick(ventana.EditReferencia, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), ventana.EditReferencia);
}

TEST_F(ControlesVentanasTest, ARepetitionWithoutItsReasonIsRefusedBeforeAnythingIsStored)
{
    // The transfer repeated: the remittance windows repeat only a stored one.
    m_fx->traspaso(test::TraspasoData{});
    m_datos->AbrirDsTraspasos();
    // The baseline is counted after the fixture's transfer is added, so any header a refused run
    // stored would show up as a difference.
    const int cabeceras = Valor("select count(*) from TRASPASOCONTABLE").toInt();
    for (const Ventana& v : Ventanas()) {
        SCOPED_TRACE(v.nombre);
        std::unique_ptr<QWidget> ventana = v.crear();
        // Every window in Ventanas is treated as a TFormTraspasoContable, whose repeat flag and
        // link-folder edits are used below.
        auto* traspaso = static_cast<TFormTraspasoContable*>(ventana.get());
        traspaso->RepetirTraspaso = true;
        ventana->show();
        // Both link folders point at the fixture's folder; the single notice expected is then the
        // missing reason.
        traspaso->DirectoryEditEnlaceGeneral->SetText(m_carpeta.path());
        traspaso->DirectoryEditEnlaceGeneral2->SetText(m_carpeta.path());
        ui::GuionDialogos guion;
        test::Notificaciones avisos(guion);
        traspaso->BitBtnAceptar->click();
        ASSERT_EQ(avisos.vistas.size(), 1);
        EXPECT_EQ(avisos.vistas.front().texto, QStringLiteral("Debe teclear el motivo de la repetición"));
        // No header row was added, so the refusal came before anything was stored.
        EXPECT_EQ(Valor("select count(*) from TRASPASOCONTABLE").toInt(), cabeceras);
    }
}

TEST_F(ControlesVentanasTest, AProgramAWindowHasNoDeliveryForIsToldInTheWindowBeforeAnyRun)
{
    const struct {
        const char* programa;
        const char* otros;
        // The windows that must show LabelSinEntrega; every other window must keep it hidden.
        QStringList sinEntrega;   // windows that show the notice
    } casos[] = {
        {"Gextor", "", {"Pagos", "CobrosDirectos", "Remesas", "RemesasPagos", "PartesCobro"}},
        {"Otros", "Ls-Conta",
         {"Compras", "Pagos", "CobrosDirectos", "Remesas", "RemesasPagos", "PartesCobro"}},
        {"Golden", "", {}},
    };
    // For each program, the company row is rewritten and reloaded, and every window is then built
    // fresh. The second case leaves only the sales notice hidden, the first leaves sales and
    // purchases hidden, and the last shows it nowhere.
    for (const auto& c : casos) {
        m_fx->ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = :P, PROGRAMACONTABLE_OTROS = :O"),
                       {{"P", QString::fromUtf8(c.programa)}, {"O", QString::fromUtf8(c.otros)}});
        m_datos->AbrirEmpresas();
        for (const Ventana& v : Ventanas()) {
            SCOPED_TRACE(std::string(c.programa) + " " + v.nombre);
            std::unique_ptr<QWidget> ventana = v.crear();
            ventana->show();
            auto* aviso = ventana->findChild<QLabel*>(QStringLiteral("LabelSinEntrega"));
            ASSERT_NE(aviso, nullptr);
            const bool sinEntrega = c.sinEntrega.contains(QLatin1String(v.nombre));
            EXPECT_EQ(aviso->isVisible(), sinEntrega);
            if (sinEntrega) {
                // The notice names PROGRAMACONTABLE_OTROS when it is non-empty, else
                // PROGRAMACONTABLE; so for "Otros" it names the program stored in otros.
                EXPECT_EQ(aviso->text(), QStringLiteral("El programa contable \"")
                                             + QString::fromUtf8(*c.otros ? c.otros : c.programa)
                                             + QStringLiteral("\" no recibe fichero de este traspaso: "
                                                              "el traspaso se grabará y quedará "
                                                              "pendiente, sin marcar nada como "
                                                              "contabilizado."));
            }
        }
    }
}

TEST_F(ControlesVentanasTest, PrefixEditsStoreWhatIsTypedInTheCompanyRow)
{
    const struct {
        const char* ventana;
        const char* edit;
        const char* columna;
    } casos[] = {{"Pagos", "vxDBEditPrefijoProveedores", "PREFIJOPROVEEDORES"},
                 {"CobrosDirectos", "vxDBEditPrefijoClientes", "PREFIJOCLIENTES"},
                 {"CobrosDirectos", "vxDBEditPrefijoanticipos", "PREFIJOANTICIPOS"},
                 {"Remesas", "vxDBEditPrefijoClientes", "PREFIJOCLIENTES"},
                 {"RemesasPagos", "vxDBEditPrefijoProveedores", "PREFIJOPROVEEDORES"}};
    // The company row asks before it stores a change.
    ui::GuionDialogos guion;
    // siempre keeps the Si answer for every confirmation across all cases, not only the first.
    guion.mensaje(QStringLiteral("Desea Confirmar los Cambios")).responder(ui::Boton::Si).siempre();
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.edit);
        // Each case types a different value, 491 to 495, so a value left from an earlier case
        // cannot pass the check.
        const QString valor = QStringLiteral("49%1").arg(++n);
        std::unique_ptr<QWidget> ventana = Crear(QLatin1String(c.ventana));
        ventana->show();
        ventana->activateWindow();
        // Typing and Tab need real focus, so the test waits for the window to become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        auto* edit = ventana->findChild<QLineEdit*>(QLatin1String(c.edit));
        ASSERT_NE(edit, nullptr);
        // Reach the edit's page, then type over the company's value and leave the edit.
        for (QWidget* w = edit->parentWidget(); w; w = w->parentWidget())
            if (auto* pestanas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                pestanas->setCurrentWidget(w);
        // Select all and type over the company's value, then Tab out; leaving the edit is what
        // stores the value in EMPRESAS.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, valor);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        // Read back through Valor's own attachment, with the column name put into the query text
        // by arg.
        EXPECT_EQ(Valor(QStringLiteral("SELECT %1 FROM EMPRESAS WHERE IDEMPRESAS = :E").arg(QLatin1String(c.columna)),
                        {{QStringLiteral("E"), m_empresa.empresa}})
                      .toString(),
                  valor);
        // The payments window must also hand the new prefix to its criteria, not only to the
        // company row.
        if (auto* pagos = qobject_cast<TFormTraspasoContablePagos*>(ventana.get())) {
            EXPECT_EQ(pagos->Criterios().PrefijoProveedores, valor);
        }
    }
}

} // namespace
