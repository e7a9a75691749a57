/*
 * Builds a QMessageBox from a Mensaje: maps its icon and buttons to Qt's, turns CR breaks into LF,
 * runs the box through ejecutarModal and maps the clicked button back to a Boton.
 */
#include "ui/MessageBoxHandler.h"

#include "ui/Modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace ui {

namespace {

QMessageBox::Icon qtIcon(Icono icono)
{
    switch (icono) {
    case Icono::Ninguno: return QMessageBox::NoIcon;
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Aviso: return QMessageBox::Warning;
    case Icono::Error: return QMessageBox::Critical;
    case Icono::Pregunta: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The role decides where Qt lays out each button: Reintentar and Ignorar share Ok's accept role,
// and Abortar shares Cancelar's reject role.
QMessageBox::ButtonRole role(Boton boton)
{
    switch (boton) {
    case Boton::Ok:
    case Boton::Reintentar:
    case Boton::Ignorar: return QMessageBox::AcceptRole;
    case Boton::Cancelar:
    case Boton::Abortar: return QMessageBox::RejectRole;
    case Boton::Si:
    case Boton::SiATodo: return QMessageBox::YesRole;
    case Boton::No:
    case Boton::NoATodo: return QMessageBox::NoRole;
    }
    return QMessageBox::AcceptRole;
}

// The system's texts break lines with CR, CR LF or LF; a label breaks only on LF.
QString displayText(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

} // namespace

QString textoBoton(Boton boton)
{
    switch (boton) {
    case Boton::Ok: return QStringLiteral("Aceptar");
    case Boton::Cancelar: return QStringLiteral("Cancelar");
    case Boton::Si: return QStringLiteral("Sí");
    case Boton::No: return QStringLiteral("No");
    case Boton::SiATodo: return QStringLiteral("Sí a todo");
    case Boton::NoATodo: return QStringLiteral("No a todo");
    case Boton::Abortar: return QStringLiteral("Abortar");
    case Boton::Reintentar: return QStringLiteral("Reintentar");
    case Boton::Ignorar: return QStringLiteral("Ignorar");
    }
    return {};
}

Boton MessageBoxHandler::show(const Mensaje& m)
{
    QMessageBox box(qtIcon(m.icono), m.titulo, displayText(m.texto), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("mensaje"));
    // Texts come from data and exceptions: never let "<" turn them into markup.
    box.setTextFormat(Qt::PlainText);

    // A message with no buttons still gets one Aceptar button, so the box can be closed.
    const QList<Boton> botones = m.botones.isEmpty() ? QList<Boton>{Boton::Ok} : m.botones;
    // Only the clicked button's pointer comes back from the box, so each created button is mapped
    // to its Boton here.
    std::map<const QAbstractButton*, Boton> pressed;
    for (const Boton boton : botones) {
        QPushButton* button = box.addButton(textoBoton(boton), role(boton));
        pressed.emplace(button, boton);
        // When porDefecto names none of the offered buttons, no default button is set here.
        if (boton == m.porDefecto)
            box.setDefaultButton(button);
        // Escape goes to Cancelar, or to the only button of a one-button box; with several buttons
        // and no Cancelar, no escape button is set here.
        if (boton == Boton::Cancelar || botones.size() == 1)
            box.setEscapeButton(button);
    }

    ejecutarModal(box);
    // clickedButton is null when the box closed without a click, as when ejecutarModal rejects it
    // unshown; that case answers Cancelar.
    const auto it = pressed.find(box.clickedButton());
    return it == pressed.end() ? Boton::Cancelar : it->second;
}

} // namespace ui
