#pragma once

#include <QList>
#include <QString>

namespace ui {

// The one way the system shows a message box or asks a question. Code below the widget layer
// (datasets, core routines) calls mensaje/pregunta; platform/ui installs the Qt message boxes,
// and a test installs a script that answers and records every text shown.

enum class Icono { Ninguno, Informacion, Aviso, Error, Pregunta };
enum class Boton { Ok, Cancelar, Si, No, SiATodo, NoATodo, Abortar, Reintentar, Ignorar };

struct Mensaje {
    QString titulo;
    QString texto;
    Icono icono = Icono::Informacion;
    QList<Boton> botones;       // empty: a single OK
    Boton porDefecto = Boton::Ok;
};

class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    // Shows the box and returns the button pressed (Cancelar when it was closed otherwise).
    virtual Boton show(const Mensaje& m) = 0;
};

// Installs the handler every message goes through (not owned; nullptr restores the default,
// which answers the default button without showing anything: headless tools).
void setMessageHandler(MessageHandler* handler);
MessageHandler* messageHandler();

// A box with one OK button.
void mensaje(const QString& titulo, const QString& texto, Icono icono = Icono::Informacion);
// A question; returns the pressed button.
Boton pregunta(const QString& titulo, const QString& texto, const QList<Boton>& botones,
               Boton porDefecto, Icono icono = Icono::Pregunta);

} // namespace ui
