/*
 * Drives the notice boxes of Varios through ui::GuionDialogos, which acts on a window by its
 * object name when it shows, so Aviso, AvisoError and AvisoRepeticion run modally with no user.
 * Each test sets up the script before calling the function that shows the box, because that call
 * blocks until the box closes. Values read inside the script's callbacks are checked only after
 * the call returns. Table-driven cases walk each way of closing a box, and a fresh script per case
 * keeps one case's rule from answering another case's box.
 */
#include "FormDialogoAviso.h"
#include "FormDialogoAvisoError.h"
#include "FormDialogoAvisoRepeticion.h"
#include "Varios.h"

#include "MensajeLegible.h"

#include "ui/GuionDialogos.h"
#include "ui/Modal.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sends only the key press, straight to the dialog, so the dialog's own key handling decides what
// Enter or Escape does.
void pulsarTecla(QDialog& d, Qt::Key tecla)
{
    QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &evento);
}

// The ways a user closes a window, and what Aviso and AvisoError answer for each.
struct Cierre {
    const char* nombre;
    std::function<void(QDialog&)> cerrar;
    bool respuesta;
};

// Only the title-bar close answers false: Enter and Escape count as accepting, the same as the
// button.
const Cierre Cierres[] = {
    {"Aceptar", [](QDialog& d) { d.findChild<QPushButton*>("BotonAceptar")->click(); }, true},
    {"Enter", [](QDialog& d) { pulsarTecla(d, Qt::Key_Return); }, true},
    {"Escape", [](QDialog& d) { pulsarTecla(d, Qt::Key_Escape); }, true},
    {"title-bar button", [](QDialog& d) { d.close(); }, false},
};

TEST(Aviso, ShowsCaptionAndMessageAndAnswersByTheWayItWasClosed)
{
    for (const Cierre& cierre : Cierres) {
        SCOPED_TRACE(cierre.nombre);
        ui::GuionDialogos guion;
        QString titulo, texto;
        // The caption and label are read before closing, while the window still exists; Aviso
        // below returns only once this callback has closed it.
        guion.ventana("FormDialogoAviso").alMostrar([&](QDialog& d) {
            titulo = d.windowTitle();
            texto = d.findChild<QLabel*>("LabelMensaje")->text();
            cierre.cerrar(d);
        });
        EXPECT_EQ(Varios::Aviso("Traspaso", "Proceso de traspaso terminado\r\nFichero: A.txt"),
                  cierre.respuesta);
        EXPECT_EQ(titulo, "Traspaso");
        EXPECT_EQ(texto, "Proceso de traspaso terminado\r\nFichero: A.txt");
    }
}

TEST(Aviso, WithOneArgumentTheCaptionIsAviso)
{
    ui::GuionDialogos guion;
    // The only argument is the message, so the expected caption must come from Aviso itself.
    guion.ventana("FormDialogoAviso").pulsar("Aceptar");
    EXPECT_TRUE(Varios::Aviso("No hay facturas"));
    EXPECT_EQ(guion.titulos(), (QStringList{"Aviso"}));
}

TEST(AvisoError, AnswersByTheWayItWasClosed)
{
    for (const Cierre& cierre : Cierres) {
        SCOPED_TRACE(cierre.nombre);
        ui::GuionDialogos guion;
        // The close function goes to the script unchanged because nothing in the box is read; the
        // caption is still "Aviso", though neither argument is a caption.
        guion.ventana("FormDialogoAvisoError").alMostrar(cierre.cerrar);
        EXPECT_EQ(Varios::AvisoError("corto", "largo"), cierre.respuesta);
        EXPECT_EQ(guion.titulos(), (QStringList{"Aviso"}));
    }
}

TEST(AvisoError, OpensFoldedEveryTimeAndUnfoldsTheLongText)
{
    // One dialog shown twice, so a fold left open by the first showing would show up in the
    // second.
    TFormDialogoAvisoError dialogo;
    dialogo.fMensajeCorto = "Error de sistema";
    dialogo.fMensajeLargo = "No hay memoria suficiente\r\rstd::bad_alloc";
    struct Vista {
        int altura;
        QString boton;
        bool memoVisible;
        bool operator==(const Vista&) const = default;
    };
    auto vista = [](QDialog& d) {
        auto& e = dynamic_cast<TFormDialogoAvisoError&>(d);
        return Vista{d.height(), e.BotonDetalles->text(), e.MemoMensajeLargo->isVisible()};
    };
    // Folded, the box is 140 high with the memo hidden; the details button unfolds it to 300 and
    // turns its arrows from >> to <<.
    const Vista plegado{140, ">> D&etalles", false};
    const Vista desplegado{300, "<< D&etalles", true};

    ui::GuionDialogos guion;
    QList<Vista> vistas;
    QString corto, largo;
    // At each of the two showings the callback records the folded view, clicks details and records
    // the unfolded view, and then the script presses Aceptar; two showings give the four views
    // checked below.
    guion.ventana("FormDialogoAvisoError")
        .alMostrar([&](QDialog& d) {
            auto& e = dynamic_cast<TFormDialogoAvisoError&>(d);
            corto = e.LabelMensajeCorto->text();
            largo = e.MemoMensajeLargo->toPlainText();
            vistas << vista(d);
            e.BotonDetalles->click();
            vistas << vista(d);
        })
        .pulsar("Aceptar")
        .veces(2);
    ui::ejecutarModal(dialogo);
    ui::ejecutarModal(dialogo);
    EXPECT_EQ(vistas, (QList<Vista>{plegado, desplegado, plegado, desplegado}));
    EXPECT_EQ(corto, "Error de sistema");
    // The \r separators come out as \n in the memo, so "\r\r" becomes an empty line.
    EXPECT_EQ(largo, "No hay memoria suficiente\n\nstd::bad_alloc");
}

// A text longer than the box: the notice, the repetition question and the unfolded error box
// grow to show it whole (the screen has room for it).
TEST(Avisos, ALongTextShowsWholeInEveryBox)
{
    // Thirty lines joined by \r\n, more than the box holds at its starting size.
    QStringList lineas;
    for (int i = 1; i <= 30; ++i)
        lineas << QStringLiteral("Línea %1 del aviso").arg(i);
    const QString texto = lineas.join(QStringLiteral("\r\n"));
    // The view that shows the text in each box.
    const auto vistaEtiqueta = [](QDialog& d) {
        // The label sits in a scroll area's viewport, so two steps up reach the area; qobject_cast
        // gives null when that widget is not a scroll area, and the assertion below catches it.
        return qobject_cast<QAbstractScrollArea*>(d.findChild<QLabel*>("LabelMensaje")->parentWidget()->parentWidget());
    };
    const struct {
        const char* ventana;
        std::function<QAbstractScrollArea*(QDialog&)> vista;
        std::function<void()> mostrar;
    } casos[] = {
        {"FormDialogoAviso", vistaEtiqueta, [&] { Varios::Aviso(texto); }},
        {"FormDialogoAvisoRepeticion", vistaEtiqueta,
         [&] {
             int traspasada = 0, todas = 0;
             Varios::AvisoRepeticion(texto, traspasada, todas);
         }},
        {"FormDialogoAvisoError",
         [](QDialog& d) {
             auto& error = dynamic_cast<TFormDialogoAvisoError&>(d);
             error.BotonDetalles->click();
             // The error box keeps its long text in the memo, which is shown only after unfolding,
             // so details is clicked before measuring.
             return static_cast<QAbstractScrollArea*>(error.MemoMensajeLargo);
         },
         [&] { Varios::AvisoError("Error de sistema", texto); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ventana);
        ui::GuionDialogos guion;
        // Starts as a failure text, so a box that never shows leaves the test failing with it; an
        // empty result means the whole message is in reach.
        QString falta = QStringLiteral("no se mostró");
        bool entero = false;
        guion.ventana(caso.ventana).alMostrar([&](QDialog& d) {
            QAbstractScrollArea* vista = caso.vista(d);
            ASSERT_NE(vista, nullptr);
            falta = test::MensajeFueraDeAlcance(d, *vista);
            entero = test::MensajeALaVista(*vista);
            d.accept();
        });
        caso.mostrar();
        EXPECT_EQ(falta.toStdString(), "");
        EXPECT_TRUE(entero);
    }
}

TEST(AvisoRepeticion, AnswersOfEachWayToCloseIt)
{
    struct Caso {
        const char* nombre;
        std::function<void(QDialog&)> cerrar;
        int traspasada;
        int todas;
    };
    auto boton = [](const char* texto) {
        return [texto](QDialog& d) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(texto))
                    b->click();
        };
    };
    const Caso casos[] = {
        {"Sí", boton("Sí"), 1, 0},
        {"No", boton("No"), 0, 0},
        {"Sí a Todo", boton("Sí a Todo"), 1, 1},
        {"Cancelar", boton("Cancelar"), 2, 2},
        {"title-bar button", [](QDialog& d) { d.close(); }, 0, 0},
        {"Escape", [](QDialog& d) { pulsarTecla(d, Qt::Key_Escape); }, 0, 0},
        {"Enter presses No", [](QDialog& d) { pulsarTecla(d, Qt::Key_Return); }, 0, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ui::GuionDialogos guion;
        QString texto;
        bool cerrada = false;
        guion.ventana("FormDialogoAvisoRepeticion").alMostrar([&](QDialog& d) {
            texto = d.findChild<QLabel*>("LabelMensaje")->text();
            caso.cerrar(d);
            // Read right after closing, while the dialog object still exists, to show that each
            // way hides the window.
            cerrada = !d.isVisible();
        });
        // Both start at 7, so every answer, zeros included, must be written by AvisoRepeticion.
        int traspasada = 7, todas = 7;
        Varios::AvisoRepeticion("La factura A/12 ya está traspasada.", traspasada, todas);
        EXPECT_EQ(traspasada, caso.traspasada);
        EXPECT_EQ(todas, caso.todas);
        EXPECT_TRUE(cerrada);
        EXPECT_EQ(texto, "La factura A/12 ya está traspasada.");
    }
}

} // namespace
