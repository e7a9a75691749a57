#pragma once

#include "seam/Dialogs.h"
#include "ui/Modal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

class QDialog;

namespace ui {

// Dialog script for tests: answers every modal window (ejecutarModal) and every message
// (mensaje/pregunta) the code under test shows, and records each one in order. The window's
// own code runs unchanged: the window is shown, the step's callback acts on the live window,
// then its button is clicked (its slots run as for a user) or it is accepted, rejected or
// done(code). No nested event loop runs, so nothing waits for a user.
//
//     ui::GuionDialogos guion;                        // installed while it lives
//     guion.ventana("FormDialogoAvisoRepeticion").pulsar("Sí a Todo");
//     guion.ventana("FormConfiguracion")
//         .alMostrar([](QDialog& d) { d.findChild<QLineEdit*>("EditRuta")->setText("/tmp"); })
//         .pulsar("BitBtnAceptar");                   // object name, or text without '&'
//     guion.mensaje("ya está traspasada").responder(ui::Boton::Si).siempre();
//     guion.mensaje("Proceso de traspaso terminado"); // answers the message's default button
//     ... run the code ...
//     EXPECT_EQ(guion.textos(), (QStringList{"Proceso de traspaso terminado"}));
//
// Matching: a window step matches the window's object name (or, when that is empty, its class
// name); a message step matches a fragment of the title or of the text ("" matches all). The
// first step in the order written that matches and is not used up answers; a step answers once
// unless veces(n) or siempre(). When a step leaves the window open (its accept refused), the
// next matching step acts on the same showing; each step acts at most once per showing.
//
// A window or message without an answer is a failure: it is recorded, answered with
// reject() (messages: "Cancelar" when offered, else the default button), listed in fallos()
// and passed to the failure hook, so a test fails instead of hanging. Steps left unused when
// the script ends are failures too. An exception thrown by the window's code while a step acts
// is reported as the event loop would (ui::reportException).
//
// Posted events are not delivered while a step acts (no event loop runs): a window that posts
// itself work on showing needs ui::procesarMensajes() in its alMostrar callback.
//
// Scripts nest: the newest installed answers; the destructor reinstalls the previous one, so
// scripts end in the reverse order of their creation. Callbacks and the failure hook are
// called until the script ends (unused steps are reported from the destructor): what they
// capture must outlive it.
class GuionDialogos final : public MessageHandler, private ModalHandler {
public:
    class PasoVentana {
    public:
        // Runs on the live, shown window before it is closed (fill in controls, check texts).
        PasoVentana& alMostrar(std::function<void(QDialog&)> accion);
        // Closing: click a button (object name, or its text without '&'), or call accept(),
        // reject() or done(resultado). Without one, alMostrar must close the window itself.
        PasoVentana& pulsar(const QString& boton);
        PasoVentana& aceptar();
        PasoVentana& rechazar();
        PasoVentana& terminar(int resultado);
        PasoVentana& veces(int n);
        PasoVentana& siempre();

    private:
        friend class GuionDialogos;
        enum class Cierre { Ninguno, Pulsar, Aceptar, Rechazar, Terminar };
        explicit PasoVentana(const QString& nombre) : m_nombre(nombre) {}
        QString m_nombre;
        std::function<void(QDialog&)> m_accion;
        Cierre m_cierre = Cierre::Ninguno;
        QString m_boton;
        int m_resultado = 0;
        int m_restantes = 1;   // -1: always
    };

    class PasoMensaje {
    public:
        PasoMensaje& responder(Boton boton);   // default: the message's default button
        PasoMensaje& veces(int n);
        PasoMensaje& siempre();

    private:
        friend class GuionDialogos;
        explicit PasoMensaje(const QString& fragmento) : m_fragmento(fragmento) {}
        QString m_fragmento;
        std::optional<Boton> m_boton;
        int m_restantes = 1;
    };

    // One window or message shown, in order.
    struct Mostrado {
        bool esMensaje = false;
        QString ventana;   // object name of the window ("mensaje" for a message)
        QString titulo;    // caption
        QString texto;     // message text (a window's: empty, but a QMessageBox's text)
        bool operator==(const Mostrado&) const = default;
    };

    GuionDialogos();
    ~GuionDialogos() override;
    GuionDialogos(const GuionDialogos&) = delete;
    GuionDialogos& operator=(const GuionDialogos&) = delete;

    PasoVentana& ventana(const QString& nombre);
    PasoMensaje& mensaje(const QString& fragmento);
    // Answers every message offering only "Aceptar" without a step (still recorded).
    void aceptarAvisos();

    const QList<Mostrado>& mostrados() const { return m_mostrados; }
    QStringList titulos() const;   // captions of windows and messages, in order
    QStringList textos() const;    // texts of messages, in order
    const QStringList& fallos() const { return m_fallos; }

    // Where failures go besides fallos(): a test main routes them to its framework
    // (ADD_FAILURE). The instance hook, when set, replaces the default one for this script.
    static void setAlFallarPorDefecto(std::function<void(const QString&)> hook);
    void setAlFallar(std::function<void(const QString&)> hook);

    Boton show(const Mensaje& m) override;

private:
    int run(QDialog& dialog) override;
    void fallo(const QString& texto);
    void aplicar(PasoVentana& paso, QDialog& dialog);

    std::deque<PasoVentana> m_ventanas;   // deque: builders hand out references
    std::deque<PasoMensaje> m_mensajes;
    bool m_aceptarAvisos = false;
    QList<Mostrado> m_mostrados;
    QStringList m_fallos;
    std::function<void(const QString&)> m_alFallar;
    MessageHandler* m_mensajesPrevio;
    ModalHandler* m_modalPrevio;
};

} // namespace ui
