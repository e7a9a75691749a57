/*
 * ui::GuionDialogos is a script of steps that answers, in place of a user, the modal windows run
 * through ui::ejecutarModal and the notices and questions shown through ui::mensaje and
 * ui::pregunta. Window steps match a dialog by object name; message steps match by title or by
 * part of the text. A window step can act on the shown dialog in alMostrar and then close it by
 * pressing a button (named by its text without '&' or by object name), accepting, rejecting or
 * ending with a code. Everything shown is recorded in order. Unanswered windows and messages,
 * missing or disabled buttons, answers a question lacks and unused steps are all reported as
 * failures, which setAlFallar can redirect. FichaPrueba gives the steps validation, a throwing
 * slot, a nested search window and a disabled button to work against.
 */
#include "ui/GuionDialogos.h"

#include "QtPrinters.h"
#include "seam/Dialogs.h"
#include "ui/Modal.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A small entry window as the system writes them: its accept button checks the entry, tells
// the user what is missing and stays open, or takes the value and closes.
class FichaPrueba : public QDialog {
public:
    FichaPrueba()
    {
        // Window steps find this dialog by this object name.
        setObjectName(QStringLiteral("FichaPrueba"));
        setWindowTitle(QStringLiteral("Ficha"));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("EditNombre"));
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        // A step can press this button either by its text "Aceptar" or by this object name.
        aceptar->setObjectName(QStringLiteral("BotonAceptar"));
        auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        auto* fallar = new QPushButton(QStringLiteral("Fallar"), this);
        auto* buscar = new QPushButton(QStringLiteral("Buscar"), this);
        // Kept disabled so that a step pressing it can be shown to be reported rather than obeyed.
        apagado = new QPushButton(QStringLiteral("Apagado"), this);
        apagado->setEnabled(false);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(aceptar),
                           static_cast<QWidget*>(cancelar), static_cast<QWidget*>(fallar), static_cast<QWidget*>(buscar),
                           static_cast<QWidget*>(apagado)})
            layout->addWidget(w);

        // Counts every press, refused ones included. Tests use it to tell a step that pressed
        // Aceptar from one that closed the window another way.
        connect(aceptar, &QPushButton::clicked, this, [this] {
            ++pulsaciones;
            // An empty name shows a warning and returns without closing, so the dialog stays open
            // for the script's next window step.
            if (edit->text().isEmpty()) {
                ui::mensaje(QStringLiteral("Aviso"), QStringLiteral("Falta el nombre"),
                            ui::Icono::Aviso);
                return;
            }
            nombre = edit->text();
            accept();
        });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        // The exception leaves the dialog open; the tests expect it to be reported as an "Error"
        // message, as the event loop would report it.
        connect(fallar, &QPushButton::clicked, this,
                [] { throw std::runtime_error("No se pudo escribir"); });
        connect(apagado, &QPushButton::clicked, this, &QDialog::accept);
        // A search window opened from the window's own button, as a lookup edit does.
        connect(buscar, &QPushButton::clicked, this, [this] {
            // A nested modal dialog run while FichaPrueba is itself modal; it needs a step of its
            // own, named "Busqueda".
            QDialog busqueda(this);
            busqueda.setObjectName(QStringLiteral("Busqueda"));
            busqueda.setWindowTitle(QStringLiteral("Buscar"));
            auto* codigo = new QLineEdit(&busqueda);
            codigo->setObjectName(QStringLiteral("EditCodigo"));
            // The code is copied into the name only when the search is accepted.
            if (ui::ejecutarModal(busqueda) == QDialog::Accepted)
                edit->setText(codigo->text());
        });
    }

    QLineEdit* edit;
    QPushButton* apagado;
    QString nombre;
    int pulsaciones = 0;
};

// Collects the script's failures where a test expects them, instead of failing the test.
struct Fallos {
    QStringList textos;
    void vigilar(ui::GuionDialogos& guion)
    {
        // Failure texts are collected in the order they are reported, so tests can check them by
        // position.
        guion.setAlFallar([this](const QString& texto) { textos << texto; });
    }
};

TEST(GuionDialogos, AnswersAWindowThroughItsOwnButtonAfterFillingItIn)
{
    ui::GuionDialogos guion;
    bool visibleEnElPaso = false;
    guion.ventana(QStringLiteral("FichaPrueba"))
        .alMostrar([&](QDialog& d) {
            // alMostrar runs while the dialog is already visible; this captures that for the check
            // below.
            visibleEnElPaso = d.isVisible();
            d.findChild<QLineEdit*>(QStringLiteral("EditNombre"))->setText(QStringLiteral("Ana"));
        })
        .pulsar(QStringLiteral("Aceptar"));   // the button's text without its '&'

    FichaPrueba ficha;
    // ejecutarModal returns the dialog's result code, here Accepted because the pressed Aceptar
    // called accept().
    EXPECT_EQ(ui::ejecutarModal(ficha), int(QDialog::Accepted));
    EXPECT_EQ(ficha.nombre, QStringLiteral("Ana"));
    // One press: the step pressed the button once, and the filled name let it close on that press.
    EXPECT_EQ(ficha.pulsaciones, 1);
    EXPECT_EQ(visibleEnElPaso, true);
    // The dialog is hidden again once ejecutarModal returns.
    EXPECT_EQ(ficha.isVisible(), false);
    EXPECT_EQ(guion.fallos(), QStringList());
}

TEST(GuionDialogos, ARefusedAcceptLeavesTheWindowToTheNextStepAndRecordsInOrder)
{
    ui::GuionDialogos guion;
    // Pressed with an empty entry: the warning below answers the resulting message, and the dialog
    // stays open for the third step.
    guion.ventana(QStringLiteral("FichaPrueba")).pulsar(QStringLiteral("BotonAceptar"));
    guion.mensaje(QStringLiteral("Falta el nombre"));
    // The second window step for the same dialog fills in "Eva" and presses Aceptar again; this
    // time it is accepted.
    guion.ventana(QStringLiteral("FichaPrueba"))
        .alMostrar([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditNombre"))->setText(QStringLiteral("Eva"));
        })
        .pulsar(QStringLiteral("BotonAceptar"));
    // Matches the later notice by a piece of its text, "terminado".
    guion.mensaje(QStringLiteral("terminado"));

    FichaPrueba ficha;
    EXPECT_EQ(ui::ejecutarModal(ficha), int(QDialog::Accepted));
    ui::mensaje(QStringLiteral("Traspaso"), QStringLiteral("Proceso de traspaso terminado"));

    EXPECT_EQ(ficha.nombre, QStringLiteral("Eva"));
    // Two presses: the refused one and the accepted one.
    EXPECT_EQ(ficha.pulsaciones, 2);
    using M = ui::GuionDialogos::Mostrado;
    // Only one window record, although two steps answered it, because the dialog was shown once.
    // The first field is false for the window and true for the messages, and the window has no
    // text.
    const QList<M> esperado{
        M{false, QStringLiteral("FichaPrueba"), QStringLiteral("Ficha"), {}},
        M{true, QStringLiteral("mensaje"), QStringLiteral("Aviso"), QStringLiteral("Falta el nombre")},
        M{true, QStringLiteral("mensaje"), QStringLiteral("Traspaso"),
          QStringLiteral("Proceso de traspaso terminado")},
    };
    EXPECT_EQ(guion.mostrados(), esperado);
    EXPECT_EQ(guion.titulos(),
              (QStringList{QStringLiteral("Ficha"), QStringLiteral("Aviso"), QStringLiteral("Traspaso")}));
    // The texts list holds only the messages, since the window record contributes no text.
    EXPECT_EQ(guion.textos(), (QStringList{QStringLiteral("Falta el nombre"),
                                           QStringLiteral("Proceso de traspaso terminado")}));
    EXPECT_EQ(guion.fallos(), QStringList());
}

TEST(GuionDialogos, AWindowOpenedFromAScriptedWindowIsAnsweredByItsOwnStep)
{
    ui::GuionDialogos guion;
    // Pressing Buscar opens the search dialog while this step is still running. The next step
    // answers that dialog, and the third answers FichaPrueba after the search returns.
    guion.ventana(QStringLiteral("FichaPrueba")).pulsar(QStringLiteral("Buscar"));
    guion.ventana(QStringLiteral("Busqueda"))
        .alMostrar([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditCodigo"))->setText(QStringLiteral("430001"));
        })
        .aceptar();
    guion.ventana(QStringLiteral("FichaPrueba")).pulsar(QStringLiteral("Aceptar"));

    FichaPrueba ficha;
    EXPECT_EQ(ui::ejecutarModal(ficha), int(QDialog::Accepted));
    // The accepted search copied its code into the name, and the final Aceptar took it.
    EXPECT_EQ(ficha.nombre, QStringLiteral("430001"));
    // Titles appear in the order the dialogs were shown, outer window first.
    EXPECT_EQ(guion.titulos(), (QStringList{QStringLiteral("Ficha"), QStringLiteral("Buscar")}));
    EXPECT_EQ(guion.fallos(), QStringList());
}

TEST(GuionDialogos, ClosesAWindowTheWayTheStepSays)
{
    struct Caso {
        const char* nombre;
        std::function<void(ui::GuionDialogos::PasoVentana&)> cierre;
        int resultado;
    };
    // One case per way of closing. terminar passes its code straight through as the result, and an
    // alMostrar that closes the dialog needs no closing step after it.
    const Caso casos[] = {
        {"aceptar", [](auto& p) { p.aceptar(); }, QDialog::Accepted},
        {"rechazar", [](auto& p) { p.rechazar(); }, QDialog::Rejected},
        {"terminar", [](auto& p) { p.terminar(7); }, 7},
        {"pulsar Cancelar", [](auto& p) { p.pulsar(QStringLiteral("Cancelar")); }, QDialog::Rejected},
        {"alMostrar closes", [](auto& p) { p.alMostrar([](QDialog& d) { d.done(3); }); }, 3},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh script for each case, so no step left over from one case can answer the next.
        ui::GuionDialogos guion;
        caso.cierre(guion.ventana(QStringLiteral("FichaPrueba")));
        FichaPrueba ficha;
        EXPECT_EQ(ui::ejecutarModal(ficha), caso.resultado);
        // None of these closing ways goes through Aceptar.
        EXPECT_EQ(ficha.pulsaciones, 0);
        EXPECT_EQ(guion.fallos(), QStringList());
    }
}

TEST(GuionDialogos, AnUnansweredWindowOrMessageIsReportedAndCancelledNotHung)
{
    Fallos fallos;
    // No steps at all, so every dialog and message below is unanswered.
    ui::GuionDialogos guion;
    fallos.vigilar(guion);

    FichaPrueba ficha;
    // An unanswered window is cancelled as Rejected rather than left waiting for input.
    EXPECT_EQ(ui::ejecutarModal(ficha), int(QDialog::Rejected));
    EXPECT_EQ(ficha.isVisible(), false);

    ui::mensaje(QStringLiteral("Aviso"), QStringLiteral("Sin respuesta"));
    // An unanswered question that offers Cancelar gets Cancelar.
    EXPECT_EQ(ui::pregunta(QStringLiteral("Salir"), QStringLiteral("¿Guardar?"),
                           {ui::Boton::Si, ui::Boton::No, ui::Boton::Cancelar}, ui::Boton::Si),
              ui::Boton::Cancelar);
    // Without Cancelar among its buttons, this question gets No, which is also the default passed
    // in.
    EXPECT_EQ(ui::pregunta(QStringLiteral("Salir"), QStringLiteral("¿Seguro?"),
                           {ui::Boton::Si, ui::Boton::No}, ui::Boton::No),
              ui::Boton::No);

    // Four failures: the window, the notice and the two questions.
    ASSERT_EQ(fallos.textos.size(), 4);
    // The handler saw exactly what the script records as its own failures.
    EXPECT_EQ(fallos.textos, guion.fallos());
    EXPECT_TRUE(fallos.textos[0].contains(QStringLiteral("FichaPrueba"))) << fallos.textos[0].toStdString();
    EXPECT_TRUE(fallos.textos[1].contains(QStringLiteral("Sin respuesta"))) << fallos.textos[1].toStdString();
    // Unanswered messages are still recorded with their texts; the window adds no text.
    EXPECT_EQ(guion.textos(), (QStringList{QStringLiteral("Sin respuesta"), QStringLiteral("¿Guardar?"),
                                           QStringLiteral("¿Seguro?")}));
}

TEST(GuionDialogos, AWindowLeftOpenByItsStepsIsReportedAndClosed)
{
    Fallos fallos;
    ui::GuionDialogos guion;
    fallos.vigilar(guion);
    // The disabled button is a failure and the dialog stays open. The missing button is a second
    // failure. With no steps left and the dialog still open, a third failure is reported and the
    // dialog is closed as Rejected.
    guion.ventana(QStringLiteral("FichaPrueba")).pulsar(QStringLiteral("Apagado"));
    guion.ventana(QStringLiteral("FichaPrueba")).pulsar(QStringLiteral("NoExiste"));

    FichaPrueba ficha;
    EXPECT_EQ(ui::ejecutarModal(ficha), int(QDialog::Rejected));
    EXPECT_EQ(ficha.isVisible(), false);
    ASSERT_EQ(fallos.textos.size(), 3);
    EXPECT_TRUE(fallos.textos[0].contains(QStringLiteral("disabled"))) << fallos.textos[0].toStdString();
    EXPECT_TRUE(fallos.textos[1].contains(QStringLiteral("NoExiste"))) << fallos.textos[1].toStdString();
    EXPECT_TRUE(fallos.textos[2].contains(QStringLiteral("still open"))) << fallos.textos[2].toStdString();
}

TEST(GuionDialogos, ThrowingSlotIsReportedAsTheEventLoopWouldAndTheWindowStaysOpen)
{
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FichaPrueba")).pulsar(QStringLiteral("Fallar"));
    // The throwing slot's error appears as a message with this text, answered by this step.
    guion.mensaje(QStringLiteral("No se pudo escribir"));
    // The dialog is still visible after the exception, so this step can still reject it.
    guion.ventana(QStringLiteral("FichaPrueba")).alMostrar([](QDialog& d) {
        EXPECT_EQ(d.isVisible(), true);
    }).rechazar();

    FichaPrueba ficha;
    EXPECT_EQ(ui::ejecutarModal(ficha), int(QDialog::Rejected));
    // The error message's title is "Error", shown after the dialog's own "Ficha".
    EXPECT_EQ(guion.titulos(), (QStringList{QStringLiteral("Ficha"), QStringLiteral("Error")}));
    EXPECT_EQ(guion.textos(), QStringList{QStringLiteral("No se pudo escribir")});
}

TEST(GuionDialogos, PreguntaGetsTheScriptedButtonMatchedByTitleOrText)
{
    ui::GuionDialogos guion;
    // Matched by part of the text; responder chooses the button that pregunta returns.
    guion.mensaje(QStringLiteral("ya está traspasada")).responder(ui::Boton::SiATodo);
    // Matched by the title, "Confirmar".
    guion.mensaje(QStringLiteral("Confirmar")).responder(ui::Boton::No);
    // veces(2) lets this step answer two questions before it is used up.
    guion.mensaje(QStringLiteral("¿Repetir?")).responder(ui::Boton::Reintentar).veces(2);
    // A step with no responder gives the question's own default, here No.
    guion.mensaje(QStringLiteral("Salir"));   // the message's default button

    const QList<ui::Boton> siNo{ui::Boton::Si, ui::Boton::No, ui::Boton::SiATodo,
                                ui::Boton::Cancelar};
    EXPECT_EQ(ui::pregunta(QStringLiteral("Aviso"), QStringLiteral("Esta factura ya está traspasada."),
                           siNo, ui::Boton::Si),
              ui::Boton::SiATodo);
    EXPECT_EQ(ui::pregunta(QStringLiteral("Confirmar"), QStringLiteral("¿Borrar?"),
                           {ui::Boton::Si, ui::Boton::No}, ui::Boton::Si),
              ui::Boton::No);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ui::pregunta(QStringLiteral("Disco"), QStringLiteral("¿Repetir?"),
                               {ui::Boton::Abortar, ui::Boton::Reintentar, ui::Boton::Ignorar},
                               ui::Boton::Abortar),
                  ui::Boton::Reintentar);
    EXPECT_EQ(ui::pregunta(QStringLiteral("Salir"), QStringLiteral("¿Cerrar?"),
                           {ui::Boton::Si, ui::Boton::No}, ui::Boton::No),
              ui::Boton::No);
    // An empty fallos list means each step was used the number of times it allows.
    EXPECT_EQ(guion.fallos(), QStringList());
}

TEST(GuionDialogos, StepsLeftUnusedAndAnswersTheMessageLacksAreReported)
{
    Fallos fallos;
    {
        // Scoped so that the script's destruction, which reports the steps left unused, happens
        // before the counts are checked.
        ui::GuionDialogos guion;
        fallos.vigilar(guion);
        guion.ventana(QStringLiteral("FichaPrueba"));
        guion.mensaje(QStringLiteral("Nunca"));
        guion.mensaje(QStringLiteral("Borrar")).responder(ui::Boton::SiATodo);
        guion.mensaje(QStringLiteral("Siempre")).siempre();
        // SiATodo is not among the offered buttons; this is reported as a failure, but SiATodo is
        // still returned.
        EXPECT_EQ(ui::pregunta(QStringLiteral("Borrar"), QStringLiteral("¿Seguro?"),
                               {ui::Boton::Si, ui::Boton::No}, ui::Boton::No),
                  ui::Boton::SiATodo);
    }
    // The missing button is reported during the call. The unused "FichaPrueba" and "Nunca" steps
    // follow in script order when the script is destroyed, and the siempre step is never counted
    // as unused.
    ASSERT_EQ(fallos.textos.size(), 3);
    EXPECT_TRUE(fallos.textos[0].contains(QStringLiteral("Borrar"))) << fallos.textos[0].toStdString();
    EXPECT_TRUE(fallos.textos[1].contains(QStringLiteral("FichaPrueba"))) << fallos.textos[1].toStdString();
    EXPECT_TRUE(fallos.textos[2].contains(QStringLiteral("Nunca"))) << fallos.textos[2].toStdString();
}

TEST(GuionDialogos, AcceptsPlainNoticesOnlyWhenAskedAndNestsWithThePreviousScript)
{
    Fallos fallos;
    ui::GuionDialogos exterior;
    fallos.vigilar(exterior);
    {
        // While the inner script lives, it answers in place of the outer one.
        ui::GuionDialogos interior;
        // aceptarAvisos lets a plain notice pass without a matching step, and without a failure.
        interior.aceptarAvisos();
        ui::mensaje(QStringLiteral("Aviso"), QStringLiteral("Hecho"));
        EXPECT_EQ(interior.textos(), QStringList{QStringLiteral("Hecho")});
        EXPECT_EQ(interior.fallos(), QStringList());
    }
    // With the inner script gone, the outer one answers again; it has no step for this notice, so
    // it reports one failure.
    ui::mensaje(QStringLiteral("Aviso"), QStringLiteral("Otra vez"));
    EXPECT_EQ(exterior.textos(), QStringList{QStringLiteral("Otra vez")});
    // The one failure is "Otra vez"; the notice accepted by the inner script never reached the
    // outer one.
    EXPECT_EQ(fallos.textos.size(), 1);
}

TEST(GuionDialogos, ADeleteOnCloseWindowIsReleasedAfterItClosed)
{
    ui::GuionDialogos guion;
    guion.ventana(QStringLiteral("FichaPrueba")).aceptar();
    auto* ficha = new FichaPrueba;
    ficha->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FichaPrueba> viva(ficha);
    EXPECT_EQ(ui::ejecutarModal(*ficha), int(QDialog::Accepted));
    // The delete-on-close dialog still exists right after ejecutarModal returns, so the caller can
    // read its result and contents.
    EXPECT_FALSE(viva.isNull());
    // Deletion is deferred, so the dialog goes away only once deferred-delete events are
    // processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viva.isNull());
}

} // namespace
