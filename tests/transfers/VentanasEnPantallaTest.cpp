// What a bookkeeper sees of the windows on the smallest screen the program is made for, a
// laptop's 1024x600: every window within it, the buttons on it, the confirmation list answering
// the keyboard. A copy of this program runs the cases with that screen as its only one.

#include "FormFacturasTraspaso.h"
#include "RecorridoDemo.h"
#include "TFormTraspasoContable.h"
#include "TvxDBGrid.h"
#include "TvxFormContainer.h"

#include "CopiaConPantalla.h"

#include "ui/GuionDialogos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using T = TipoVentanaTraspaso;

// The smallest screen the program is made for (README).
constexpr QSize kPantallaMasPequena(1024, 600);

QString texto(const QRect& r)
{
    return QStringLiteral("%1x%2 en (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// What of `ventana` lies beyond the available area of its screen: the window, with its frame,
// and each of its visible buttons. Empty when all of it is on the screen.
QStringList fueraDeLaPantalla(const QWidget& ventana)
{
    const QRect area = ventana.screen()->availableGeometry();
    QStringList fuera;
    if (!area.contains(ventana.frameGeometry()))
        fuera << QStringLiteral("%1: %2, la pantalla %3")
                     .arg(ventana.objectName(), texto(ventana.frameGeometry()), texto(area));
    for (const QPushButton* boton : ventana.findChildren<QPushButton*>()) {
        const QRect donde(boton->mapToGlobal(QPoint(0, 0)), boton->size());
        if (boton->isVisible() && !area.contains(donde))
            fuera << QStringLiteral("%1, \"%2\": %3").arg(ventana.objectName(), boton->text(), texto(donde));
    }
    return fuera;
}

class VentanasEnPantalla : public RecorridoDemoTest {};

// The copy's cases below, on a screen of 1024x600.
TEST(VentanasEnPantallaPequena, EveryWindowIsWithinTheSmallestScreenAndItsListAnswersTheKeyboard)
{
    const test::SalidaCopia copia =
        test::EjecutarConPantalla(kPantallaMasPequena, QStringLiteral("VentanasEnPantalla.DISABLED_*"));
    EXPECT_EQ(copia.codigo, 0) << copia.salida.toStdString();
    EXPECT_TRUE(copia.salida.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << copia.salida.toStdString();
}

// The control that Tab reaches first in `ventana`, given the focus as Tab gives it.
void enfocarPrimero(QWidget& ventana)
{
    for (QWidget* w = ventana.nextInFocusChain(); w && w != &ventana; w = w->nextInFocusChain())
        if (ventana.isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

// The main window, made larger than the screen and centred on it, opens within it, and stays
// within it with each of the seven transfer windows, for each accounting program (each shows
// controls of its own). A window's controls scroll where the screen is too small for them: the
// run button comes into sight, in a window without a grid by Tab from its first control.
TEST_F(VentanasEnPantalla, DISABLED_TheMainWindowWithEachTransferWindow)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), kPantallaMasPequena);
    for (const auto& [programa, otros] : {std::pair{"Tevla5 SQL", ""}, std::pair{"Conta Plus", ""},
                                          std::pair{"Golden", ""}, std::pair{"Otros", "Ls-Conta"}}) {
        SCOPED_TRACE(programa);
        TFormPrincipalTraspasos& p = abrirCon(QString::fromUtf8(programa), QString::fromUtf8(otros));
        const QRect area = p.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(p.frameGeometry())) << texto(p.frameGeometry()).toStdString();
        for (int n = 1; n <= 7; ++n) {
            p.VerTraspasoContable(static_cast<T>(n), 0, false);
            QCoreApplication::processEvents();
            QWidget* ventana = p.FormContainer->ActiveForm();
            ASSERT_NE(ventana, nullptr);
            SCOPED_TRACE(ventana->objectName().toStdString());
            EXPECT_TRUE(area.contains(p.frameGeometry())) << texto(p.frameGeometry()).toStdString();

            auto* boton = ventana->findChild<QPushButton*>(QLatin1String(test::DatosVentana(static_cast<T>(n)).boton));
            ASSERT_NE(boton, nullptr);
            ASSERT_TRUE(boton->isVisible());
            // Tab goes round the window's controls up to the button; in a grid it goes from cell
            // to cell instead, and there the button is scrolled to.
            auto* vista = ventana->findChild<QScrollArea*>(QStringLiteral("ScrollBox"));
            ASSERT_NE(vista, nullptr);
            if (ventana->findChildren<TvxDBGrid*>().isEmpty()) {
                enfocarPrimero(*ventana);
                for (int teclas = 0; p.focusWidget() != boton && teclas < 100; ++teclas)
                    QTest::keyClick(p.focusWidget(), Qt::Key_Tab);
                ASSERT_EQ(p.focusWidget(), boton) << "Tab no llega al botón, se queda en "
                                                  << p.focusWidget()->metaObject()->className() << ' '
                                                  << p.focusWidget()->objectName().toStdString();
            } else {
                vista->ensureWidgetVisible(boton);
            }
            const QRect donde(boton->mapToGlobal(QPoint(0, 0)), boton->size());
            EXPECT_TRUE(area.contains(donde)) << texto(donde).toStdString();
            // In sight: not beyond the part of the window's controls that its scroll view shows.
            const QRect visto(vista->viewport()->mapToGlobal(QPoint(0, 0)), vista->viewport()->size());
            EXPECT_TRUE(visto.contains(donde)) << texto(donde).toStdString() << " / " << texto(visto).toStdString();
        }
    }
}

// The sales confirmation list opens within the screen, its buttons on it, the keyboard on its
// list; there Enter starts its default button ("Iniciar Traspaso a Fichero"), and so do Tab,
// which goes on to that button, and then Space: the run is under way.
TEST_F(VentanasEnPantalla, DISABLED_TheConfirmationListAndItsKeys)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), kPantallaMasPequena);
    const struct {
        const char* nombre;
        std::vector<Qt::Key> teclas;
    } casos[] = {{"Enter", {Qt::Key_Return}}, {"Tab, then Space", {Qt::Key_Tab, Qt::Key_Space}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        cerrar();
        restaurar();
        ejecutar(QStringLiteral("UPDATE EMPRESAS SET PROGRAMACONTABLE = 'Tevla5 SQL'"));
        const int antes = traspasos();
        TFormTraspasoContable* ventana = abrirVentana(T::Ventas, false);
        ASSERT_NE(ventana, nullptr);

        ui::GuionDialogos guion;
        QStringList avisos;
        registrarAvisos(guion, avisos);
        guion.mensaje(QString()).siempre();
        bool mostrada = false;
        guion.ventana(QStringLiteral("FormFacturasTraspasoVentas")).alMostrar([&](QDialog& d) {
            mostrada = true;
            d.activateWindow();
            QCoreApplication::processEvents();
            EXPECT_EQ(fueraDeLaPantalla(d).join(u'\n').toStdString(), "");
            auto& lista = static_cast<TFormFacturasTraspaso&>(d);
            EXPECT_EQ(d.focusWidget(), lista.wwDBGridFacturas);
            const auto* fichero = d.findChild<QPushButton*>(QStringLiteral("ButtonTraspasoFichero"));
            for (const Qt::Key tecla : caso.teclas) {
                if (tecla == Qt::Key_Space) {
                    EXPECT_EQ(d.focusWidget(), fichero);
                }
                QTest::keyClick(d.focusWidget(), tecla);
            }
            EXPECT_FALSE(d.isVisible());
            if (d.isVisible())
                d.reject();
        });
        ventana->findChild<QPushButton*>(QStringLiteral("BitBtnAceptar"))->click();
        EXPECT_TRUE(mostrada);
        EXPECT_TRUE(guion.fallos().isEmpty()) << guion.fallos().join(u'\n').toStdString();
        EXPECT_EQ(traspasos(), antes + 1) << avisos.join(u'\n').toStdString();
        EXPECT_FALSE(ficherosEnlace().isEmpty()) << avisos.join(u'\n').toStdString();
    }
}

} // namespace
