#include "seam/Dialogs.h"

namespace ui {

namespace {
MessageHandler* g_handler = nullptr;   // test seam: installed by platform/ui or a test
}

void setMessageHandler(MessageHandler* handler) { g_handler = handler; }

MessageHandler* messageHandler() { return g_handler; }

void mensaje(const QString& titulo, const QString& texto, Icono icono)
{
    if (g_handler)
        g_handler->show(Mensaje{titulo, texto, icono, {Boton::Ok}, Boton::Ok});
}

Boton pregunta(const QString& titulo, const QString& texto, const QList<Boton>& botones,
               Boton porDefecto, Icono icono)
{
    if (!g_handler)
        return porDefecto;
    return g_handler->show(Mensaje{titulo, texto, icono, botones, porDefecto});
}

} // namespace ui
