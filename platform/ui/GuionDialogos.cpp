/*
 * Scripts the program's message boxes and modal windows. While an instance lives it replaces the
 * message and modal handlers. Each message (show) and each window (run) is recorded and answered
 * by the first matching step queued with mensaje or ventana. Steps count down their uses: veces
 * sets a count and siempre sets -1. The destructor restores the previous handlers and reports each
 * step with uses left. Every mismatch goes through fallo.
 */
#include "ui/GuionDialogos.h"

#include "ui/ReportException.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QtGlobal>

#include <set>

namespace ui {

namespace {

std::function<void(const QString&)>& defaultHook()
{
    static std::function<void(const QString&)> hook;   // test seam: set once by a test main
    return hook;
}

QString windowName(const QDialog& dialog)
{
    // Steps match on this name: the object name, else the class name.
    return dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                         : dialog.objectName();
}

QString withoutAccelerators(QString text)
{
    // Example: "Save && &Close" becomes "Save \x01 &Close", then "Save \x01 Close", then "Save &
    // Close".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A visible, enabled button wins over a hidden or disabled one of the same name.
QAbstractButton* findButton(QDialog& dialog, const QString& name)
{
    // The first button with the name is kept in case none of them is visible and enabled.
    QAbstractButton* found = nullptr;
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->objectName() != name && withoutAccelerators(button->text()) != name)
            continue;
        if (button->isVisibleTo(&dialog) && button->isEnabled())
            return button;
        if (!found)
            found = button;
    }
    return found;
}

bool matches(const GuionDialogos::Mostrado& shown, const QString& fragment)
{
    return shown.titulo.contains(fragment) || shown.texto.contains(fragment);
}

} // namespace

GuionDialogos::PasoVentana& GuionDialogos::PasoVentana::alMostrar(
    std::function<void(QDialog&)> accion)
{
    m_accion = std::move(accion);
    return *this;
}

GuionDialogos::PasoVentana& GuionDialogos::PasoVentana::pulsar(const QString& boton)
{
    m_cierre = Cierre::Pulsar;
    m_boton = boton;
    return *this;
}

GuionDialogos::PasoVentana& GuionDialogos::PasoVentana::aceptar()
{
    m_cierre = Cierre::Aceptar;
    return *this;
}

GuionDialogos::PasoVentana& GuionDialogos::PasoVentana::rechazar()
{
    m_cierre = Cierre::Rechazar;
    return *this;
}

GuionDialogos::PasoVentana& GuionDialogos::PasoVentana::terminar(int resultado)
{
    m_cierre = Cierre::Terminar;
    m_resultado = resultado;
    return *this;
}

GuionDialogos::PasoVentana& GuionDialogos::PasoVentana::veces(int n)
{
    // A count of 0 means used up; show and run skip such steps.
    m_restantes = n;
    return *this;
}

GuionDialogos::PasoVentana& GuionDialogos::PasoVentana::siempre()
{
    // -1 is never decremented, so the step answers without limit.
    m_restantes = -1;
    return *this;
}

GuionDialogos::PasoMensaje& GuionDialogos::PasoMensaje::responder(Boton boton)
{
    m_boton = boton;
    return *this;
}

GuionDialogos::PasoMensaje& GuionDialogos::PasoMensaje::veces(int n)
{
    m_restantes = n;
    return *this;
}

GuionDialogos::PasoMensaje& GuionDialogos::PasoMensaje::siempre()
{
    m_restantes = -1;
    return *this;
}

// Handlers are restored in the destructor, so nested instances unwind correctly when destroyed in
// reverse order.
GuionDialogos::GuionDialogos()
    : m_mensajesPrevio(messageHandler()), m_modalPrevio(modalHandler())
{
    setMessageHandler(this);
    setModalHandler(this);
}

GuionDialogos::~GuionDialogos()
{
    setMessageHandler(m_mensajesPrevio);
    setModalHandler(m_modalPrevio);
    // Only positive counts are reported; siempre steps and used-up steps are not.
    for (const PasoVentana& paso : m_ventanas)
        if (paso.m_restantes > 0)
            fallo(QStringLiteral("Scripted window never shown: %1").arg(paso.m_nombre));
    for (const PasoMensaje& paso : m_mensajes)
        if (paso.m_restantes > 0)
            fallo(QStringLiteral("Scripted message never shown: \"%1\"").arg(paso.m_fragmento));
}

GuionDialogos::PasoVentana& GuionDialogos::ventana(const QString& nombre)
{
    return m_ventanas.emplace_back(PasoVentana(nombre));
}

GuionDialogos::PasoMensaje& GuionDialogos::mensaje(const QString& fragmento)
{
    return m_mensajes.emplace_back(PasoMensaje(fragmento));
}

void GuionDialogos::aceptarAvisos() { m_aceptarAvisos = true; }

QStringList GuionDialogos::titulos() const
{
    QStringList result;
    for (const Mostrado& shown : m_mostrados)
        result << shown.titulo;
    return result;
}

QStringList GuionDialogos::textos() const
{
    QStringList result;
    for (const Mostrado& shown : m_mostrados)
        if (shown.esMensaje)
            result << shown.texto;
    return result;
}

void GuionDialogos::setAlFallarPorDefecto(std::function<void(const QString&)> hook)
{
    defaultHook() = std::move(hook);
}

void GuionDialogos::setAlFallar(std::function<void(const QString&)> hook)
{
    m_alFallar = std::move(hook);
}

void GuionDialogos::fallo(const QString& texto)
{
    // The failure is always recorded. Only one hook is called: the instance's, else the default,
    // else a warning.
    m_fallos << texto;
    if (m_alFallar)
        m_alFallar(texto);
    else if (defaultHook())
        defaultHook()(texto);
    else
        qWarning("GuionDialogos: %s", qUtf8Printable(texto));
}

namespace {

// A text of the record owns its characters: a loaded library (the posting library) shows texts
// that may point into its own read-only data, and the record outlives the library's unloading.
QString Propio(const QString& texto)
{
    return QString(texto.constData(), texto.size());
}

} // namespace

Boton GuionDialogos::show(const Mensaje& m)
{
    const Mostrado shown{true, QStringLiteral("mensaje"), Propio(m.titulo), Propio(m.texto)};
    m_mostrados << shown;

    // A message with no buttons is treated as offering Ok alone.
    const QList<Boton> botones = m.botones.isEmpty() ? QList<Boton>{Boton::Ok} : m.botones;
    // Steps are tried in the order they were added; the first with uses left whose fragment occurs
    // in the title or text answers.
    for (PasoMensaje& paso : m_mensajes) {
        if (paso.m_restantes == 0 || !matches(shown, paso.m_fragmento))
            continue;
        if (paso.m_restantes > 0)
            --paso.m_restantes;
        // A step without responder answers with the message's default button.
        const Boton boton = paso.m_boton.value_or(m.porDefecto);
        if (!botones.contains(boton))
            fallo(QStringLiteral("Scripted answer is not a button of the message \"%1\": %2")
                      .arg(m.titulo, m.texto));
        return boton;
    }

    // aceptarAvisos answers only notices whose sole button is Ok.
    if (m_aceptarAvisos && botones == QList<Boton>{Boton::Ok})
        return Boton::Ok;
    fallo(QStringLiteral("Message without a scripted answer: \"%1\": %2").arg(m.titulo, m.texto));
    // The failure is recorded first, then Cancelar is returned when offered, else the default
    // button.
    return botones.contains(Boton::Cancelar) ? Boton::Cancelar : m.porDefecto;
}

void GuionDialogos::aplicar(PasoVentana& paso, QDialog& dialog)
{
    // A throwing slot would reach the event loop when a user clicks; report it the same way.
    try {
        if (paso.m_accion)
            paso.m_accion(dialog);
        switch (paso.m_cierre) {
        case PasoVentana::Cierre::Ninguno: break;
        case PasoVentana::Cierre::Pulsar: {
            QAbstractButton* button = findButton(dialog, paso.m_boton);
            if (!button)
                fallo(QStringLiteral("No button \"%1\" in window %2")
                          .arg(paso.m_boton, windowName(dialog)));
            else if (!button->isEnabled())
                fallo(QStringLiteral("Button \"%1\" of window %2 is disabled")
                          .arg(paso.m_boton, windowName(dialog)));
            else
                button->click();
            break;
        }
        case PasoVentana::Cierre::Aceptar: dialog.accept(); break;
        case PasoVentana::Cierre::Rechazar: dialog.reject(); break;
        case PasoVentana::Cierre::Terminar: dialog.done(paso.m_resultado); break;
        }
    } catch (...) {
        reportException(std::current_exception());
    }
}

int GuionDialogos::run(QDialog& dialog)
{
    const QString name = windowName(dialog);
    const auto* box = qobject_cast<const QMessageBox*>(&dialog);
    // Only message boxes record their text; esMensaje is false here, so textos() leaves windows
    // out.
    m_mostrados << Mostrado{false, Propio(name), Propio(dialog.windowTitle()),
                            box ? Propio(box->text()) : QString()};

    // Like exec(): the dialog is released after it closed, not while the script still acts.
    const bool deleteOnClose = dialog.testAttribute(Qt::WA_DeleteOnClose);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    // If a step's action deletes the dialog, this pointer becomes null, the loop ends and run
    // returns Rejected.
    QPointer<QDialog> alive(&dialog);

    // A dialog hidden without accept or reject then reads as result 0.
    dialog.setResult(0);
    dialog.show();
    std::set<const PasoVentana*> used;
    bool answered = false;
    // Each pass applies one matching step not yet used in this run. For example, one step fills a
    // form and, with the window still open, a second step presses its button.
    while (alive && dialog.isVisible()) {
        PasoVentana* next = nullptr;
        for (PasoVentana& paso : m_ventanas) {
            // A step runs at most once per showing, even with siempre, so a step that leaves the
            // window open cannot loop forever.
            if (paso.m_restantes != 0 && !used.contains(&paso) && paso.m_nombre == name) {
                next = &paso;
                break;
            }
        }
        if (!next) {
            // The text tells whether no step matched at all or whether the steps ran out with the
            // window still open.
            fallo(answered ? QStringLiteral("Window %1 still open after its script").arg(name)
                           : QStringLiteral("Window without a scripted answer: %1 (\"%2\")")
                                 .arg(name, dialog.windowTitle()));
            dialog.reject();
            dialog.hide();   // a reject() that refuses to close must not leave it on screen
            break;
        }
        used.insert(next);
        if (next->m_restantes > 0)
            --next->m_restantes;
        answered = true;
        aplicar(*next, dialog);
    }

    if (!alive)
        return QDialog::Rejected;
    const int result = dialog.result();
    // Release is deferred to the event loop, so the caller can still read the dialog after run
    // returns.
    if (deleteOnClose)
        dialog.deleteLater();
    return result;
}

} // namespace ui
