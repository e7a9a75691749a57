// A day that does not exist, typed in any date field of the demo's windows: the field keeps the
// text as typed instead of moving the day into the month, a run refuses it with a Spanish
// sentence and the field goes back to the date it showed, so nothing runs on a date nobody typed.

#include "RecorridoDemo.h"

#include "EditFecha.h"
#include "TFormPrincipalTraspasos.h"
#include "TFormTraspasoContable.h"
#include "PanelMenu.h"
#include "cash/TFormTraspasoContablePagos.h"
#include "invoices/TFormTraspasoContableVentas.h"

#include "SecuenciasFecha.h"
#include "Teclado.h"

#include "db/Field.h"
#include "ui/GuionDialogos.h"
#include "ui/MessageBoxHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using T = TipoVentanaTraspaso;

const QDate kAntes(2026, 1, 15);
const QString kRechazo = QStringLiteral(
    "\"31/02/2026\" no es una fecha válida: ese día no existe.\r\nLa fecha sigue siendo 15/01/2026.");

// Selects the field's whole text and types Texto over it, as a bookkeeper types a date anew.
void teclearEncima(QDateEdit& campo, const QString& Texto)
{
    QTest::keyClick(&campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&campo, Texto);
}

// Types 31, 02 and 2026 into the day, month and year of a field that showed 15/01/2026.
void teclearTreintaYUnoDeFebrero(QDateEdit& campo)
{
    campo.setDate(kAntes);
    campo.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&campo, QStringLiteral("31022026"));
}

class FechasTecleadasTest : public RecorridoDemoTest {};

// Every date field of every selection page, with the buttons that run on it.
TEST_F(FechasTecleadasTest, ARunRefusesADayThatDoesNotExistAndTheFieldShowsItsDateAgain)
{
    const struct {
        T ventana;
        bool gastos;
        const char* modo;
        const char* campo;
        const char* habilita;      // the box that enables it
        bool marcar;               // checked (or unchecked) to enable it
        const char* vistaPrevia;
    } casos[] = {
        {T::Ventas, false, "", "DateTimePickerFechaInicial", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::Ventas, false, "", "DateTimePickerFechaFinal", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::Compras, false, "", "DateTimePickerFechaInicial", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::Compras, false, "", "DateTimePickerFechaFinal", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::Compras, false, "", "DateTimePickerMismaFecha", "CheckBoxApuntesMismaFecha", true, "SpeedButtonVistaPrevia"},
        {T::Compras, true, "", "DateTimePickerFechaInicialGastos", "FechasGastosTodas", false,
         "SpeedButtonVistaPreviaGastos"},
        {T::Compras, true, "", "DateTimePickerFechaFinalGastos", "FechasGastosTodas", false,
         "SpeedButtonVistaPreviaGastos"},
        {T::Pagos, false, "", "DateTimePickerFechaInicial", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::Pagos, false, "", "DateTimePickerFechaFinal", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::CobrosDirectos, false, "", "DateTimePickerFechaInicial", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::CobrosDirectos, false, "", "DateTimePickerFechaFinal", "FechasTodas", false, "SpeedButtonVistaPrevia"},
        {T::CobrosDirectos, false, "RadioButtonAnticipos", "DateTimePickerFechaInicialAnticipos",
         "FechasTodasAnticipos", false, "SpeedButtonVistaPreviaAnticipos"},
        {T::CobrosDirectos, false, "RadioButtonAnticipos", "DateTimePickerFechaFinalAnticipos",
         "FechasTodasAnticipos", false, "SpeedButtonVistaPreviaAnticipos"},
    };
    for (const auto& c : casos) {
        TFormTraspasoContable& v = abrirSeleccion(c.ventana, c.gastos, c.modo);
        auto* campo = v.findChild<QDateEdit*>(QLatin1String(c.campo));
        auto* habilita = v.findChild<QCheckBox*>(QLatin1String(c.habilita));
        ASSERT_TRUE(campo && habilita) << c.campo;
        habilita->setChecked(c.marcar);
        ASSERT_TRUE(campo->isEnabled()) << c.campo;
        for (const char* boton : {"", c.vistaPrevia}) {
            SCOPED_TRACE(std::string(c.campo) + (c.gastos ? " (gastos) " : " ") + (*boton ? boton : "Traspasar"));
            teclearTreintaYUnoDeFebrero(*campo);
            EXPECT_EQ(campo->findChild<QLineEdit*>()->text(), QStringLiteral("31/02/2026"));
            const auto [filas, avisos] = pulsar(v, boton);
            EXPECT_EQ(filas, std::nullopt);
            EXPECT_EQ(avisos, QStringList{kRechazo});
            EXPECT_EQ(campo->date(), kAntes);
            EXPECT_EQ(campo->findChild<QLineEdit*>()->text(), QStringLiteral("15/01/2026"));
        }
    }
}

// Leaving the field or pressing Enter ends the typing the same way; a day that exists is taken
// as typed. The main window's working date is such a field too.
TEST_F(FechasTecleadasTest, LeavingTheFieldOrEnterTellsADayThatDoesNotExist)
{
    TFormPrincipalTraspasos& principal = abrirPrincipal();
    auto* campo = principal.findChild<EditFecha*>(QStringLiteral("vxDBDateTimePickerFechaTrabajo"));
    ASSERT_NE(campo, nullptr);
    const std::function<void()> finales[] = {
        [campo] { QTest::keyClick(campo, Qt::Key_Return); },
        [campo] {
            QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(campo, &salida);
        },
    };
    for (const auto& terminar : finales) {
        ui::GuionDialogos guion;
        guion.mensaje(QString()).siempre();
        teclearTreintaYUnoDeFebrero(*campo);
        terminar();
        EXPECT_EQ(guion.textos(), QStringList{kRechazo});
        EXPECT_EQ(campo->date(), kAntes);
    }
    ui::GuionDialogos guion;
    campo->setDate(kAntes);
    campo->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(campo, QStringLiteral("28022026"));
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_EQ(campo->date(), QDate(2026, 2, 28));
    EXPECT_EQ(guion.textos(), QStringList());
}

// A range typed whole over each end, with and without separators: both buttons run over the
// sales invoices of exactly the typed days; a day that does not exist typed the same way is
// refused and the field shows its date again.
TEST_F(FechasTecleadasTest, ARangeTypedWholeSelectsTheInvoicesOfTheTypedDays)
{
    TFormTraspasoContable& v = abrirSeleccion(T::Ventas, false, "");
    auto& ventas = dynamic_cast<TFormTraspasoContableVentas&>(v);
    v.findChild<QCheckBox*>(QStringLiteral("FechasTodas"))->setChecked(false);
    auto* desde = v.findChild<QDateEdit*>(QStringLiteral("DateTimePickerFechaInicial"));
    auto* hasta = v.findChild<QDateEdit*>(QStringLiteral("DateTimePickerFechaFinal"));
    ASSERT_TRUE(desde && hasta);
    const QString facturas = QStringLiteral(
        "FROM FACTURASVENTA F JOIN SERIESFACTURAS S ON S.IDSERIESFACTURAS = F.SERIEFACTURA "
        "JOIN CLIENTES C ON C.IDCLIENTES = F.CLIENTE WHERE F.EMPRESA = 1 AND F.CONTABILIZADO = 0");
    const QList<QVariant> dias =
        columna(QStringLiteral("SELECT DISTINCT CAST(F.FECHAALTAFACTURA AS DATE) %1 ORDER BY 1").arg(facturas));
    ASSERT_GE(dias.size(), 3);
    const QDate primero = dias.at(1).toDate();
    const QDate ultimo = dias.at(dias.size() - 2).toDate();
    const int esperadas =
        columna(QStringLiteral("SELECT COUNT(*) %1 AND F.FECHAALTAFACTURA >= :D AND F.FECHAALTAFACTURA < :H")
                    .arg(facturas),
                {{QStringLiteral("D"), QDateTime(primero, QTime(0, 0))},
                 {QStringLiteral("H"), QDateTime(ultimo.addDays(1), QTime(0, 0))}})
            .value(0)
            .toInt();
    ASSERT_GT(esperadas, 0);
    for (const char* boton : {"", "SpeedButtonVistaPrevia"}) {
        SCOPED_TRACE(*boton ? boton : "Traspasar");
        // Days the typed ones are not, so a date kept from before would show.
        desde->setDate(QDate(2026, 11, 30));
        hasta->setDate(QDate(2026, 11, 30));
        teclearEncima(*desde, primero.toString(QStringLiteral("dd/MM/yyyy")));
        teclearEncima(*hasta, ultimo.toString(QStringLiteral("ddMMyyyy")));
        const auto [filas, avisos] = pulsar(v, boton);
        EXPECT_EQ(desde->date(), primero);
        EXPECT_EQ(hasta->date(), ultimo);
        if (*boton)
            EXPECT_EQ(ventas.Traspaso().Seleccion().RecordCount(), esperadas);
        else
            EXPECT_EQ(filas, esperadas);
        EXPECT_EQ(avisos, QStringList());

        teclearEncima(*desde, QStringLiteral("31/02/2026"));
        const auto [rechazadas, rechazo] = pulsar(v, boton);
        EXPECT_EQ(rechazadas, std::nullopt);
        EXPECT_EQ(rechazo, QStringList{QStringLiteral("\"31/02/2026\" no es una fecha válida: ese día no existe."
                                                      "\r\nLa fecha sigue siendo %1.")
                                           .arg(primero.toString(QStringLiteral("dd/MM/yyyy")))});
        EXPECT_EQ(desde->date(), primero);
    }
}

// The same sequences as on a bare field, on a window's date field, the other one clicked
// as the control elsewhere.
TEST_F(FechasTecleadasTest, DigitsOverAPartOfAWindowsDateGiveTheTypedDateOrTheNotice)
{
    TFormTraspasoContable& v = abrirSeleccion(T::Ventas, false, "");
    v.findChild<QCheckBox*>(QStringLiteral("FechasTodas"))->setChecked(false);
    auto* desde = v.findChild<QDateEdit*>(QStringLiteral("DateTimePickerFechaInicial"));
    auto* hasta = v.findChild<QDateEdit*>(QStringLiteral("DateTimePickerFechaFinal"));
    ASSERT_TRUE(desde && hasta);
    v.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.window()));
    test::ComprobarSecuenciasFecha(*desde, *hasta);
    test::ComprobarSalidasPasajeras(*desde);
}

// The main window's working date ends its edit by Tab and by a click on a menu item, as every
// date field does: the day's name follows. A date refused there ends the click too.
TEST_F(FechasTecleadasTest, TheWorkingDateEndsByTabAndByAClickOnTheMenu)
{
    restaurar();
    TFormPrincipalTraspasos& principal = abrirPrincipal();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    auto* campo = principal.findChild<EditFecha*>(QStringLiteral("vxDBDateTimePickerFechaTrabajo"));
    ASSERT_NE(campo, nullptr);
    const std::pair<const char*, std::function<void()>> finales[] = {
        {"Tab", [campo] { QTest::keyClick(campo, Qt::Key_Tab); }},
        {"a click on a menu item", [&principal] { QTest::mouseClick(principal.PanelPagos, Qt::LeftButton); }},
    };
    for (const auto& [final, terminar] : finales) {
        SCOPED_TRACE(final);
        campo->setDate(QDate(2026, 12, 16));
        campo->setFocus(Qt::TabFocusReason);
        ui::GuionDialogos guion;
        guion.mensaje(QString()).siempre();
        test::TrabajarFecha(*campo, QStringLiteral("^A 15/03/2026"));
        terminar();
        EXPECT_EQ(campo->date(), QDate(2026, 3, 15));
        EXPECT_EQ(principal.PanelFecha->text(), QStringLiteral("   Domingo"));
        EXPECT_EQ(guion.textos(), QStringList());

        // The menu item's sub-items show or hide on a click that goes through, not this one.
        const bool desplegado = principal.PanelDePagos->isVisible();
        campo->setFocus(Qt::TabFocusReason);
        test::TrabajarFecha(*campo, QStringLiteral("^A 31/02/2026"));
        terminar();
        EXPECT_EQ(campo->date(), QDate(2026, 3, 15));
        EXPECT_EQ(campo->findChild<QLineEdit*>()->text(), QStringLiteral("15/03/2026"));
        EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("\"31/02/2026\" no es una fecha válida: ese día no "
                                                             "existe.\r\nLa fecha sigue siendo 15/03/2026.")});
        EXPECT_EQ(principal.PanelDePagos->isVisible(), desplegado);
    }
}

// A prefix retyped in payments and answered No to the question: the focus stays in the window,
// where Tab goes from there, and the company's stored prefix is what the field shows and the run
// reads.
TEST_F(FechasTecleadasTest, AfterTheQuestionTheFocusStaysInTheWindowAndNoPutsTheStoredValueBack)
{
    restaurar();
    auto* pagos = dynamic_cast<TFormTraspasoContablePagos*>(abrirVentana(T::Pagos, false));
    ASSERT_NE(pagos, nullptr);
    QWidget* principal = pagos->window();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
    auto* prefijo = pagos->findChild<QLineEdit*>(QStringLiteral("vxDBEditPrefijoProveedores"));
    ASSERT_NE(prefijo, nullptr);
    const QString guardado = Datos->TEmpresas.FieldByName(QStringLiteral("PREFIJOPROVEEDORES")).AsString();
    ASSERT_FALSE(guardado.isEmpty());
    test::traerAlFrente(prefijo);

    // Where Tab goes from the prefix, the window's last control, when nothing is asked: round
    // to a control of the same window, never out to the main window's working date.
    prefijo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(prefijo, Qt::Key_Tab);
    QWidget* siguiente = QApplication::focusWidget();
    ASSERT_NE(siguiente, nullptr);
    EXPECT_NE(siguiente, prefijo);
    EXPECT_TRUE(pagos->isAncestorOf(siguiente)) << siguiente->objectName().toStdString();

    // The question shown as a real message box, so that it takes the focus as it does for
    // the bookkeeper.
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("mensaje")).pulsar(QStringLiteral("No"));
    ui::MessageBoxHandler cajas;
    ui::setMessageHandler(&cajas);
    prefijo->setFocus(Qt::TabFocusReason);
    prefijo->selectAll();
    test::teclear(prefijo, QStringLiteral("401"));
    QTest::keyClick(prefijo, Qt::Key_Tab);
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
    EXPECT_EQ(QApplication::focusWidget(), siguiente);
    EXPECT_EQ(guion.mostrados().size(), 1);
    EXPECT_EQ(prefijo->text(), guardado);
    EXPECT_EQ(Datos->TEmpresas.FieldByName(QStringLiteral("PREFIJOPROVEEDORES")).AsString(), guardado);
    EXPECT_EQ(pagos->Criterios().PrefijoProveedores, guardado);
    EXPECT_EQ(columna(QStringLiteral("SELECT PREFIJOPROVEEDORES FROM EMPRESAS")).value(0).toString(), guardado);
}

} // namespace
